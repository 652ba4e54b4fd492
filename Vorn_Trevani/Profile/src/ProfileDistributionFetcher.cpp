/*
 * Fetches the chart data of a profile's columns in the background and hands each result back on
 * the main thread. A request is keyed by column and kind, recorded as in flight, and run as a work
 * item on a small shared pool; the worker calls the source, then posts its outcome to deliver,
 * which drops outdated results and emits fetched for the rest. The in-flight map has no lock:
 * workers touch only what they captured, so requests and cancels belong on the thread that
 * deliveries run on.
 */
#include "VornTrevani/Profile/ProfileDistributionFetcher.h"

#include "ProfileLogging.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/PerformanceTracker.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <VornCore/Preview/PreviewEngine.h>

#include <QThreadPool>

#include <exception>

namespace vorn {

namespace {

// A few fetches at a time for every profile tab together, so that the
// cards' charts never take the threads the frames' previews need.
QThreadPool& fetchPool()
{
    // Both statics are set up once, on the first call, so the limit is in place before the pool is
    // handed out.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(2);
        pool.setObjectName(QStringLiteral("ProfileDistributionFetches"));
        return true;
    }();
    (void)configured;
    return pool;
}

// Picks the performance signpost of a fetch. Both binned kinds share one; valueCounts leaves the
// switch and takes the final return.
PointOfInterest signpost(ProfileDistributionKind kind)
{
    switch (kind) {
    case ProfileDistributionKind::binned:
    case ProfileDistributionKind::qqBinned: return PointOfInterest::getBinnedDistribution;
    case ProfileDistributionKind::time: return PointOfInterest::getTimeDistribution;
    case ProfileDistributionKind::valueCounts: break;
    }
    return PointOfInterest::getValueCounts;
}

// The source used when none was injected. It shares ownership of the engine, so a fetch still
// running on a worker keeps the engine alive after the fetcher is gone.
class EngineDistributionSource final : public ProfileDistributionSource {
public:
    explicit EngineDistributionSource(std::shared_ptr<PreviewEngine> engine)
        : m_engine(std::move(engine))
    {
    }
    ProfileDistributionResult fetch(const AnalysisFrame& frame, const std::string& column, ProfileDistributionKind kind,
        const ExternalCredentials& credentials) override
    {
        ProfileDistributionResult result;
        result.kind = kind;
        switch (kind) {
        case ProfileDistributionKind::binned:
            result.binned = std::make_shared<const BinnedDistributionColumn>(
                m_engine->getBinnedDistribution(frame, column, credentials));
            break;
        case ProfileDistributionKind::qqBinned:
            // Fills the same field as the binned kind, with a fixed bin count; only result.kind
            // tells the two apart.
            result.binned = std::make_shared<const BinnedDistributionColumn>(m_engine->getBinnedDistributionWithBinCount(
                frame, column, ProfileDistributionFetcher::qqBinCount, credentials));
            break;
        case ProfileDistributionKind::time:
            result.time = std::make_shared<const TimeValueCountsColumn>(
                m_engine->getTimeDistribution(frame, column, TimeBucketGranularity::day, credentials));
            break;
        case ProfileDistributionKind::valueCounts:
            result.valueCounts
                = m_engine->getValueCounts(frame, column, credentials, ProfileDistributionFetcher::valueCountLimit);
            break;
        }
        return result;
    }
    // Cancels by frame, so it has to be given the frame that the fetch was started with.
    void cancel(const AnalysisFrame& frame) override { m_engine->cancelTasks(frame); }

private:
    std::shared_ptr<PreviewEngine> m_engine;
};

} // namespace

const char* fetchName(ProfileDistributionKind kind) noexcept
{
    switch (kind) {
    case ProfileDistributionKind::binned: return "fetchBinnedDistribution";
    case ProfileDistributionKind::qqBinned: return "fetchQQBinnedDistribution";
    case ProfileDistributionKind::time: return "fetchTimeDistribution";
    case ProfileDistributionKind::valueCounts: break;
    }
    return "fetchValueCounts";
}

ProfileDistributionFetcher::ProfileDistributionFetcher(
    std::shared_ptr<DataFrame> frame, std::shared_ptr<ProfileDistributionSource> source, QObject* parent)
    : QObject(parent)
    , m_frame(std::move(frame))
    , m_source(std::move(source))
    , m_alive(std::make_shared<int>(0))
{
}

// The token goes first: deliveries already posted then fail to lock it and never touch the
// destroyed object. Cancelling afterwards spares the workers needless work.
ProfileDistributionFetcher::~ProfileDistributionFetcher()
{
    m_alive.reset();
    cancelAll();
}

// An injected source wins. Otherwise the engine's source is made on first need and kept; while the
// frame has no document or the document no engines this returns null, and the next request tries
// again.
std::shared_ptr<ProfileDistributionSource> ProfileDistributionFetcher::source()
{
    if (!m_source)
        if (Document* document = m_frame->document())
            if (const auto* engines = documentEngines(*document))
                m_source = std::make_shared<EngineDistributionSource>(engines->engine());
    return m_source;
}

// Returns true only if a new fetch was started. False means that the same fetch is already
// running, that there is no source, or that the frame could not be prepared. A running fetch for
// another flow hash is cancelled first, and stays cancelled even if the new one cannot start.
bool ProfileDistributionFetcher::request(const std::string& column, ProfileDistributionKind kind, uint64_t flowHash)
{
    const Key key{column, kind};
    if (const auto running = m_inFlight.find(key); running != m_inFlight.end()) {
        if (running->second.flowHash == flowHash)
            return false;
        // The flow changed under it: its result would be dropped anyway.
        cancel(running->second);
        m_inFlight.erase(running);
    }
    const std::shared_ptr<ProfileDistributionSource> engine = source();
    if (!engine)
        return false;
    // One frame object serves both the fetch and a later cancel, so the source can match the two.
    std::shared_ptr<const AnalysisFrame> call;
    try {
        call = AnalysisFrame(*m_frame->flowDataFrame()).underCallId();
    } catch (const std::exception& error) {
        qCInfo(lcProfile) << fetchName(kind) << ": the frame could not be handed to the engine";
        qCDebug(lcProfile) << fetchName(kind) << QString::fromStdString(column) << error.what();
        return false;
    }
    // Read here, before the work starts, and copied into the work item, so the worker never
    // reaches into the document. Stays default-constructed without a document or engines.
    ExternalCredentials credentials;
    if (Document* document = m_frame->document())
        if (const auto* engines = documentEngines(*document))
            credentials = engines->externalCredentials();

    InFlight fetch;
    // The key alone cannot tell a fetch from its replacement for the same column and kind; the
    // serial can.
    fetch.serial = m_nextSerial++;
    fetch.flowHash = flowHash;
    fetch.call = call;
    const uint64_t serial = fetch.serial;
    // The worker carries the raw this pointer but uses it only in the posted call, after this weak
    // token has been locked.
    const std::weak_ptr<int> alive = m_alive;
    fetch.workItem = WorkItem::create([this, alive, engine, call, key, serial, credentials](const WorkItem& item) {
        std::optional<ProfileDistributionResult> result;
        std::string error;
        // Cancelled while still waiting for a thread: the engine is not called at all.
        if (item.isCancelled())
            return;
        // A failure leaves result empty and is still posted. Without that delivery the entry would
        // stay in flight, and later requests with the same flow hash would be refused.
        try {
            SignpostInterval interval(signpost(key.second));
            result = engine->fetch(*call, key.first, key.second, credentials);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        // Cancelled during the call: nothing is posted, as whoever cancelled also removes the
        // entry.
        if (item.isCancelled())
            return;
        postToMain([this, alive, key, serial, result = std::move(result), error = std::move(error)]() mutable {
            if (alive.lock())
                deliver(key, serial, std::move(result), std::move(error));
        });
    });
    // Kept aside because fetch is moved into the map on the next line. The entry is stored before
    // the start, so it is there by the time a result comes back.
    const std::shared_ptr<WorkItem> item = fetch.workItem;
    m_inFlight[key] = std::move(fetch);
    item->start(&fetchPool());
    return true;
}

// Ends one fetch on the main thread. The serial catches a cancel that came after the result was
// posted: if fetch 4 was replaced by fetch 5 under the same key, the late delivery of 4 sees
// serial 5 and leaves that entry alone.
void ProfileDistributionFetcher::deliver(
    const Key& key, uint64_t serial, std::optional<ProfileDistributionResult> result, std::string error)
{
    const auto found = m_inFlight.find(key);
    if (found == m_inFlight.end() || found->second.serial != serial)
        return; // superseded
    // Copied out because the erase destroys the entry. Erasing before the signal lets a slot see
    // isFetching as false and request the same key again.
    const uint64_t flowHash = found->second.flowHash;
    m_inFlight.erase(found);
    if (!result) {
        // An engine that cannot chart a column is no fault of the tab: the
        // card goes without that chart.
        qCInfo(lcProfile) << fetchName(key.second) << ": FAILED";
        qCDebug(lcProfile) << fetchName(key.second) << ": FAILED" << QString::fromStdString(key.first) << "\u2014"
                           << QString::fromStdString(error);
        return;
    }
    // A result of a flow the frame no longer has would draw the wrong data.
    if (m_frame->flowDataFrame()->contentHash() != flowHash)
        return;
    emit fetched(key.first, *result);
}

// True from a successful request until its delivery or cancellation, so also while the fetch is
// only queued.
bool ProfileDistributionFetcher::isFetching(const std::string& column, ProfileDistributionKind kind) const
{
    return m_inFlight.contains(Key{column, kind});
}

// Flags the work item and tells the source to stop, but leaves the map entry to the caller. Uses
// m_source directly, so that no source is created merely to cancel.
void ProfileDistributionFetcher::cancel(const InFlight& fetch)
{
    fetch.workItem->cancel();
    if (m_source)
        m_source->cancel(*fetch.call);
}

// The entries are cleared after the loop, since erasing while iterating would invalidate the
// position.
void ProfileDistributionFetcher::cancelAll()
{
    for (const auto& [key, fetch] : m_inFlight)
        cancel(fetch);
    m_inFlight.clear();
}

} // namespace vorn

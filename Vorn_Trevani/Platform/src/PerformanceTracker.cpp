/*
 * Marks the beginning and end of intervals, with an id joining the two marks. Both go through
 * emitSignpost, which passes them to the installed recorder and, if debug output is enabled for
 * the category, to the log. SignpostInterval takes a fresh id and begins on construction.
 */
#include "VornTrevani/Platform/PerformanceTracker.h"

#include "VornTrevani/Platform/Logging.h"

#include <atomic>
#include <memory>
#include <mutex>

// Off unless asked for (QT_LOGGING_RULES): intervals are for profiling.
Q_LOGGING_CATEGORY(lcPointsOfInterest, "com.vorntrevani.PointsOfInterest", QtInfoMsg)

namespace vorn {

namespace {

std::atomic<PerformanceTracker::SignpostId> nextSignpostId{1};
std::mutex recorderMutex;
std::shared_ptr<const PerformanceTracker::Recorder> recorder;

void emitSignpost(bool begin, PointOfInterest point, PerformanceTracker::SignpostId id)
{
    // The recorder is copied under the lock but called outside it, so it may itself call
    // setRecorder without deadlock. A recorder replaced meanwhile stays alive until the calls
    // already using it return.
    std::shared_ptr<const PerformanceTracker::Recorder> current;
    {
        std::lock_guard lock(recorderMutex);
        current = recorder;
    }
    // Both tests are needed: setRecorder wraps an empty function too, which leaves a non-null
    // pointer to nothing callable.
    if (current && *current)
        (*current)(begin, point, id);
    if (lcPointsOfInterest().isDebugEnabled()) {
        const std::string_view name = signpostName(point);
        // The length is passed along because a string_view need not end in a null character.
        qCDebug(lcPointsOfInterest, "%s %.*s id=%llu", begin ? "begin" : "end", int(name.size()), name.data(),
            static_cast<unsigned long long>(id));
    }
}

} // namespace

std::string_view signpostName(PointOfInterest point) noexcept
{
    // The value of the point is the index, so this order must match the enumerators of
    // PointOfInterest. An index of 18 or more gives an empty name.
    static constexpr std::array<std::string_view, 18> names = {"computeFrame", "computeSchema", "computePreview",
        "computeShape", "computeDistributions", "computeDistributionCharts", "createDistributionReader",
        "updateDistributionReader", "onchangeDistributionReader", "getValueCounts", "getBinnedDistribution",
        "getTimeDistribution", "deleteColumn", "renameColumn", "reorderColumns", "lightningFilterGenerate",
        "lightningFilterLLMCall", "lightningFilterToolCall"};
    const auto index = static_cast<size_t>(point);
    return index < names.size() ? names[index] : std::string_view();
}

PerformanceTracker::SignpostId PerformanceTracker::makeSignpostId() { return nextSignpostId++; }

void PerformanceTracker::begin(PointOfInterest point, SignpostId id) { emitSignpost(true, point, id); }

void PerformanceTracker::end(PointOfInterest point, SignpostId id) { emitSignpost(false, point, id); }

void PerformanceTracker::setRecorder(Recorder newRecorder)
{
    auto shared = std::make_shared<const Recorder>(std::move(newRecorder));
    std::lock_guard lock(recorderMutex);
    recorder = std::move(shared);
}

SignpostInterval::SignpostInterval(PointOfInterest point)
    : m_point(point)
    , m_id(PerformanceTracker::makeSignpostId())
{
    PerformanceTracker::begin(m_point, m_id);
}

void SignpostInterval::end()
{
    // Only the first call reports an end; repeated calls do nothing.
    if (!m_open)
        return;
    m_open = false;
    PerformanceTracker::end(m_point, m_id);
}

} // namespace vorn

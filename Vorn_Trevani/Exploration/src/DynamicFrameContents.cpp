/*
 * Keeps the computed rows of a document's dynamic frames, builds them on demand and drops them
 * when a definition or a frame it reads changes. ensureContent starts a background read through
 * buildContent; finished gets the outcome on the main thread and stores it or builds again. The
 * maps share the dynamic frame's id as key, so results, failures, source records, frames read and
 * running builds have to be kept in step. A preview run elsewhere can be adopted instead of a new
 * read if it fits the definition. Listeners hear contentDidUpdate and then ask for content or
 * failure again.
 */
#include "VornTrevani/Exploration/DynamicFrameContents.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Json.h>
#include <VornCore/Frame/DynamicFrame.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QLoggingCategory>

namespace vorn {

namespace {
// The engine's texts name the user's columns and values: debug level only.
Q_LOGGING_CATEGORY(lcDynamicFrame, "vorn.exploration.dynamicFrame")
} // namespace

namespace {

// of() finds the store by this name among the document's children, so the constructor must set it.
constexpr const char* contentsObjectName = "vorn.dynamicFrameContents";

// The flow ids of the frames a dynamic frame reads: its base and every frame
// its query names.
std::set<Uuid> framesRead(const DynamicFrameRecord& record)
{
    std::set<Uuid> reads {record.baseFrameId()};
    try {
        for (const Uuid& id : DynamicFrame::fromJson(record.toJson())->queryReferencedIds())
            reads.insert(id);
    } catch (const std::exception&) {
        // An unreadable record builds no flow either; its base is enough.
    }
    return reads;
}

} // namespace

// The first call creates the store as a child of the document, which owns it; later calls return
// the same one.
DynamicFrameContents& DynamicFrameContents::of(Document& document)
{
    if (auto* existing = document.findChild<DynamicFrameContents*>(QLatin1String(contentsObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DynamicFrameContents(document);
}

DynamicFrameContents::DynamicFrameContents(Document& document)
    : QObject(&document)
    , m_document(&document)
{
    setObjectName(QLatin1String(contentsObjectName));
    connect(&document, &Document::dynamicFramesChanged, this, &DynamicFrameContents::dynamicFramesChanged);
    connect(&document, &Document::itemsChanged, this, &DynamicFrameContents::followFrames);
    followFrames();
}

// Null means there is no result. The pointer leads into the store and ends with a drop of that id,
// so fetch it anew after contentDidUpdate.
const DynamicFrameContent* DynamicFrameContents::content(const Uuid& dynamicFrameId) const
{
    const auto found = m_contents.find(dynamicFrameId);
    return found == m_contents.end() ? nullptr : &found->second;
}

// An empty string is still a failure, one that came without a text.
std::optional<QString> DynamicFrameContents::failure(const Uuid& dynamicFrameId) const
{
    const auto found = m_failures.find(dynamicFrameId);
    return found == m_failures.end() ? std::nullopt : std::optional<QString>(found->second);
}

DynamicFrameRecordPtr DynamicFrameContents::record(const Uuid& id) const
{
    if (!m_document)
        return nullptr;
    for (const DynamicFrameRecordPtr& frame : m_document->dynamicFrames())
        if (frame->id() == id)
            return frame;
    return nullptr;
}

// A recorded failure does not stop this: asking again after one starts a new build.
void DynamicFrameContents::ensureContent(const Uuid& dynamicFrameId)
{
    if (m_contents.count(dynamicFrameId) || m_inFlight.count(dynamicFrameId))
        return;
    buildContent(dynamicFrameId);
}

// At most one build runs per id. If record A is running when B replaces it, a call for B only sets
// `again`; finished then ignores A's rows and calls back here with B.
void DynamicFrameContents::buildContent(const Uuid& dynamicFrameId)
{
    const DynamicFrameRecordPtr frame = record(dynamicFrameId);
    if (!frame)
        return;
    if (const auto running = m_inFlight.find(dynamicFrameId); running != m_inFlight.end()) {
        // The running one reads what the frame was when it started; a newer
        // definition is built when it ends (the same one needs no second
        // run).
        if (running->second.record != frame)
            running->second.again = true;
        return;
    }
    DocumentEngines* engines = m_document ? documentEngines(*m_document) : nullptr;
    std::shared_ptr<const AnalysisFrame> snapshot;
    // Comes before the engine check, so a definition that cannot be built reports its failure even
    // without an engine.
    try {
        snapshot = std::make_shared<const AnalysisFrame>(*dynamicFrameFlow(*frame));
    } catch (const VornError& error) {
        qCDebug(lcDynamicFrame).noquote() << "flow build failed:" << QString::fromStdString(error.message());
        m_failures[dynamicFrameId] = QString::fromStdString(error.message());
        emit contentDidUpdate(dynamicFrameId);
        return;
    } catch (const std::exception& error) {
        qCDebug(lcDynamicFrame).noquote() << "flow build failed:" << error.what();
        m_failures[dynamicFrameId] = QString::fromUtf8(error.what());
        emit contentDidUpdate(dynamicFrameId);
        return;
    }
    if (!engines || !engines->engine())
        return;
    // Entered before the read starts, so calls made meanwhile find it. m_reads is filled now too,
    // so frameChanged reaches a build that is still running.
    m_inFlight[dynamicFrameId] = Build {frame, false};
    m_reads[dynamicFrameId] = framesRead(*frame);
    std::shared_ptr<PreviewEngine> engine = engines->engine();
    ExternalCredentials credentials = engines->externalCredentials();
    // The store may be deleted before the read ends; the result is then ignored.
    QPointer<DynamicFrameContents> self(this);
    startCountedPreviewRead(engine, snapshot, [credentials] { return credentials; }, previewLimit,
        [self, dynamicFrameId, frame](std::optional<DynamicFrameContent> content, std::optional<QString> failure) {
            if (self)
                self->finished(dynamicFrameId, frame, std::move(content), std::move(failure));
        });
}

namespace {

// The frames a flow's query reads, by id (each once, however often named).
std::map<Uuid, FlowDataFramePtr> queryFrames(const FlowDataFrame& flow)
{
    std::map<Uuid, FlowDataFramePtr> frames;
    if (const auto* source = flow.source().as<UserProvidedQueryFlowSource>())
        for (const FlowDataFramePtr& frame : source->referencedFrames())
            if (frame)
                frames.emplace(frame->id(), frame);
    return frames;
}

} // namespace

// Decides whether a preview can stand in for a build. It must hold all the rows that were counted,
// within previewLimit (50 held of 80 counted is refused), and come from the same query over equal
// frames.
bool DynamicFrameContents::adoptable(
    const DynamicFrameRecord& frame, const DynamicFrameContent& preview, const FlowDataFrame& ran)
{
    if (!preview.preview || !preview.preview->streamExhausted() || preview.preview->nRows() != preview.rowCount
        || preview.rowCount > previewLimit)
        return false;
    FlowDataFramePtr built;
    try {
        built = dynamicFrameFlow(frame);
    } catch (const std::exception&) {
        return false; // a build says why
    }
    const auto* builtSource = built ? built->source().as<UserProvidedQueryFlowSource>() : nullptr;
    const auto* ranSource = ran.source().as<UserProvidedQueryFlowSource>();
    // A transform would change the rows after the query, so a preview of the query alone would not
    // fit.
    if (!builtSource || !ranSource || !built->transforms().empty()
        || QString::fromStdString(builtSource->query()).trimmed() != QString::fromStdString(ranSource->query()).trimmed())
        return false;
    // The run read copies of the frames as they were then; each must equal
    // the frame the definition reads now.
    const std::map<Uuid, FlowDataFramePtr> now = queryFrames(*built);
    const std::map<Uuid, FlowDataFramePtr> then = queryFrames(ran);
    // Equal sizes plus a match for each current id mean that both flows read the same set of
    // frames.
    if (now.size() != then.size())
        return false;
    for (const auto& [id, current] : now) {
        const auto found = then.find(id);
        if (found == then.end() || !(*found->second == *current))
            return false;
    }
    return true;
}

// m_madeFrom must change together with m_contents: dynamicFramesChanged compares it with the
// document's record to find results of an old definition.
void DynamicFrameContents::store(const Uuid& id, const DynamicFrameRecordPtr& frame, DynamicFrameContent content)
{
    m_contents[id] = std::move(content);
    m_madeFrom[id] = frame;
    m_failures.erase(id);
    m_reads[id] = framesRead(*frame);
}

// Refused while a build of this id runs, since finished could later overwrite the adopted rows.
bool DynamicFrameContents::adoptPreview(const Uuid& dynamicFrameId, const DynamicFrameContent& preview, const FlowDataFrame& ran)
{
    const DynamicFrameRecordPtr frame = record(dynamicFrameId);
    if (!frame || m_inFlight.count(dynamicFrameId) || !adoptable(*frame, preview, ran))
        return false;
    store(dynamicFrameId, frame, preview);
    emit contentDidUpdate(dynamicFrameId);
    return true;
}

// The offer waits for dynamicFramesChanged and stays until withdrawn or replaced; a null argument
// clears it. Adoption does not use it up, so one preview can fill several records.
void DynamicFrameContents::offerPreview(std::shared_ptr<const DynamicFrameContent> preview, FlowDataFramePtr ran)
{
    if (preview && ran)
        m_offer = Offer {std::move(preview), std::move(ran)};
    else
        m_offer.reset();
}

void DynamicFrameContents::withdrawPreview()
{
    m_offer.reset();
}

// `again` covers what comparing records cannot show: a source frame that changed while the record
// stayed the same object.
void DynamicFrameContents::finished(const Uuid& id, const DynamicFrameRecordPtr& builtFrom,
    std::optional<DynamicFrameContent> content, std::optional<QString> failure)
{
    const auto running = m_inFlight.find(id);
    const bool again = running != m_inFlight.end() && running->second.again;
    // Has to happen before buildContent below, which would otherwise find the entry and start
    // nothing.
    m_inFlight.erase(id);
    // A result of a definition the frame no longer has is not stored.
    const bool current = record(id) == builtFrom && !again;
    if (current) {
        if (content) {
            m_contents[id] = std::move(*content);
            m_madeFrom[id] = builtFrom;
            m_failures.erase(id);
        } else {
            if (failure)
                qCDebug(lcDynamicFrame).noquote() << "query failed:" << *failure;
            m_failures[id] = failure.value_or(QString());
        }
        emit contentDidUpdate(id);
        return;
    }
    // The result is stale: a record that still exists is built again as it is now, and for a
    // removed one listeners are only told.
    if (record(id))
        buildContent(id);
    else
        emit contentDidUpdate(id);
}

// A running build is not stopped but marked for a repeat. Its m_reads entry stays, so further
// frame changes still find it.
void DynamicFrameContents::drop(const Uuid& id)
{
    m_contents.erase(id);
    m_failures.erase(id);
    m_madeFrom.erase(id);
    if (auto running = m_inFlight.find(id); running != m_inFlight.end())
        running->second.again = true;
    else
        m_reads.erase(id);
}

// Ids are collected first because drop erases from the maps being walked. Signals go out after the
// last drop and adoption, so a listener that calls ensureContent at once meets no outdated entry.
void DynamicFrameContents::dynamicFramesChanged()
{
    // Records are replaced, never edited: another record under an id is
    // another definition.
    std::set<Uuid> changed;
    for (const auto& [id, madeFrom] : m_madeFrom)
        if (record(id) != madeFrom)
            changed.insert(id);
    for (const auto& [id, failure] : m_failures)
        changed.insert(id);
    for (const auto& [id, build] : m_inFlight)
        if (record(id) != build.record)
            changed.insert(id);
    for (const Uuid& id : changed)
        drop(id);
    // A query being applied with the preview of its run offered: a record
    // it fits takes it now, before any chart bound to the record asks for
    // a computation (the chart takes its binding after this list).
    if (m_offer && m_document) {
        // The list is announced before its records are bound to the
        // document's frames (which a record's flow reads); binding is
        // idempotent and announces nothing.
        m_document->bindDynamicFrames();
        for (const DynamicFrameRecordPtr& frame : m_document->dynamicFrames()) {
            if (m_contents.count(frame->id()) || m_inFlight.count(frame->id())
                || !adoptable(*frame, *m_offer->content, *m_offer->flow))
                continue;
            store(frame->id(), frame, *m_offer->content);
            changed.insert(frame->id());
        }
    }
    for (const Uuid& id : changed)
        emit contentDidUpdate(id);
}

// Example: a dynamic frame with base F whose query names G has {F, G} in m_reads, so a change of
// either drops its result.
void DynamicFrameContents::frameChanged(const Uuid& flowId)
{
    std::vector<Uuid> reading;
    for (const auto& [id, reads] : m_reads)
        if (reads.count(flowId))
            reading.push_back(id);
    for (const Uuid& id : reading)
        drop(id);
    for (const Uuid& id : reading)
        emit contentDidUpdate(id);
}

// Old connections go first; otherwise a frame that stays in the document would report each change
// once more after every itemsChanged.
void DynamicFrameContents::followFrames()
{
    for (const QMetaObject::Connection& connection : m_frameConnections)
        QObject::disconnect(connection);
    m_frameConnections.clear();
    if (!m_document)
        return;
    for (const std::shared_ptr<DataFrame>& frame : m_document->frames()) {
        DataFrame* raw = frame.get();
        QPointer<DataFrame> guard(raw);
        // A frame without a flow gets a random id, which is not expected in m_reads, so the call
        // with `last` finds no reader.
        const Uuid last = raw->flowDataFrame() ? raw->flowDataFrame()->id() : Uuid::random();
        m_frameConnections.push_back(connect(raw, &DataFrame::flowDataFrameChanged, this, [this, guard, last] {
            // If the flow now has another id, readers of the new id and of the old one both lose
            // their results.
            if (guard && guard->flowDataFrame() && guard->flowDataFrame()->id() != last)
                frameChanged(guard->flowDataFrame()->id());
            frameChanged(last);
        }));
    }
}

} // namespace vorn

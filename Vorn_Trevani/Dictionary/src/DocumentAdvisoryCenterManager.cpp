/*
 * Keeps a document's list of advisories: errors, warnings and suggestions about its frames. Column
 * findings are computed on a background thread from a snapshot and merged on the main thread;
 * errors, unread lines and missing descriptions are put in directly. Changes build a new list and
 * hand it to setAdvisories, which stores it and signals; frame errors are then also published to
 * the frame's controller, in that order, because publishing reads the stored list. bind must come
 * first, since without a document nothing is scheduled, observed or fixed.
 */
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Preview/Schema.h>

#include <algorithm>

namespace vorn {

namespace {

// Names the types applyFix has a case for; the two must be changed together, or a fix would be
// offered that does nothing. The switch has no default, so a compiler that checks enum switches
// can point out a new type.
bool hasFix(AdvisoryType type)
{
    switch (type) {
    case AdvisoryType::warningTrailingCharacters:
    case AdvisoryType::warningPotentialNulls:
    case AdvisoryType::suggestionFloatToIntCastPotential:
    case AdvisoryType::suggestionPotentialNumber:
        return true;
    case AdvisoryType::errorCompute:
    case AdvisoryType::errorFilter:
    case AdvisoryType::errorCustomColumn:
    case AdvisoryType::optimizationMissingDescriptions:
    case AdvisoryType::warningUnreadLines:
        break;
    }
    return false;
}

// The column operation a user's menu runs for the advisory: one step.
void applyFix(DataFrame& frame, const Advisory& advisory, UndoManager* undo)
{
    const std::string& column = advisory.columnName();
    std::vector<AnyDatabaseValue> present;
    // Null values are left out: the operations below take actual values only.
    for (const OptionalDatabaseValue& value : advisory.values())
        if (value)
            present.push_back(*value);
    switch (advisory.type()) {
    case AdvisoryType::warningTrailingCharacters: {
        std::vector<std::string> texts;
        for (const AnyDatabaseValue& value : present)
            texts.push_back(value.toString());
        // The trim operation takes texts, hence the conversion above; nullifying takes the values
        // with their types.
        trimValues(frame, {column}, texts, undo);
        return;
    }
    case AdvisoryType::warningPotentialNulls:
        nullifyValues(frame, column, present, undo);
        return;
    case AdvisoryType::suggestionFloatToIntCastPotential:
        castColumns(frame, {column}, CastableType::Integer(), undo);
        return;
    case AdvisoryType::suggestionPotentialNumber:
        castColumns(frame, {column}, CastableType::Float(), undo);
        return;
    default:
        return;
    }
}

// Maps where an error arose to the advisory that records it. A failed export gives nullopt, so it
// never enters the list and callers have nothing to add or remove.
std::optional<AdvisoryType> errorType(ErrorSource source)
{
    switch (source) {
    case ErrorSource::computeFrame: return AdvisoryType::errorCompute;
    case ErrorSource::computeFilters: return AdvisoryType::errorFilter;
    case ErrorSource::computeCustomColumn: return AdvisoryType::errorCustomColumn;
    case ErrorSource::exportToFile: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

DocumentAdvisoryCenterManager::DocumentAdvisoryCenterManager()
{
    // One thread makes the updates run one after another, so two requests for the same column do
    // not compute side by side.
    m_updateQueue.setMaxThreadCount(1);
}

DocumentAdvisoryCenterManager::~DocumentAdvisoryCenterManager()
{
    // Observation ends before the wait, and the wait lets running reads finish while the queue
    // still exists. Results posted but not yet handled find their guarded pointer null.
    QObject::disconnect(m_observer);
    m_updateQueue.waitForDone();
}

DocumentManagerType DocumentAdvisoryCenterManager::managerType()
{
    return {managerKey, [] { return std::make_unique<DocumentAdvisoryCenterManager>(); }, {}};
}

void DocumentAdvisoryCenterManager::setAdvisories(std::vector<Advisory> advisories)
{
    m_advisories = std::move(advisories);
    emit advisoriesChanged();
}

// Records an error, at most one per frame and type: a second filter error of a frame replaces its
// first, while a compute error of the same frame stays beside it. The new one goes to the end of
// the list.
void DocumentAdvisoryCenterManager::reportFrameError(const DataFrame& frame, const VornError& error, ErrorSource source)
{
    const auto type = errorType(source);
    if (!type)
        return;
    std::vector<Advisory> list;
    for (const Advisory& advisory : m_advisories)
        if (advisory.frameId() != frame.id() || advisory.type() != *type)
            list.push_back(advisory);
    const FlowDataFramePtr& flow = frame.flowDataFrame();
    list.emplace_back(frame.id(), flow->name(), flow->source().flowSourceType(), *type, error);
    setAdvisories(std::move(list));
    // Comes after the list is stored, since it picks the error to show from m_advisories.
    publishFrameError(frame.id(), true);
}

// Takes away the frame's errors only; its warnings and suggestions stay. The list is announced in
// any case, but the controller is told only if an error was really there.
void DocumentAdvisoryCenterManager::removeAdvisories(const Uuid& frameId)
{
    const auto isFrameError = [&](const Advisory& advisory) { return advisory.frameId() == frameId && advisory.isError(); };
    const bool found = std::any_of(m_advisories.begin(), m_advisories.end(), isFrameError);
    std::vector<Advisory> list;
    for (const Advisory& advisory : m_advisories)
        if (!isFrameError(advisory))
            list.push_back(advisory);
    setAdvisories(std::move(list));
    if (found)
        publishFrameError(frameId, false);
}

// Takes away the error of one source, as when that computation succeeds. With no such advisory, or
// a source that has no type, it returns without a signal.
void DocumentAdvisoryCenterManager::removeFrameError(const Uuid& frameId, ErrorSource source)
{
    const auto type = errorType(source);
    const auto matches = [&](const Advisory& advisory) {
        return type && advisory.frameId() == frameId && advisory.type() == *type;
    };
    if (!std::any_of(m_advisories.begin(), m_advisories.end(), matches))
        return;
    std::vector<Advisory> list;
    for (const Advisory& advisory : m_advisories)
        if (!matches(advisory))
            list.push_back(advisory);
    setAdvisories(std::move(list));
    publishFrameError(frameId, false);
}

// Looks for findings in one column in the background and replaces those known for the same frame
// and column. Advisories of other columns or frames stay untouched.
void DocumentAdvisoryCenterManager::scheduleUpdate(const DataFrame& frame, const std::string& column)
{
    auto* engines = m_document ? documentEngines(*m_document) : nullptr;
    if (!engines)
        return;
    std::shared_ptr<const AnalysisFrame> snapshot;
    try {
        // Made here, before the thread starts, so the background work reads a fixed copy and never
        // the live frame.
        snapshot = std::make_shared<const AnalysisFrame>(*frame.flowDataFrame());
    } catch (const VornError&) {
        return; // a frame the engine cannot read has no findings; its computation reports why
    }
    QPointer<DocumentAdvisoryCenterManager> self = this;
    // The lambda holds the snapshot and the engine itself, so neither depends on this object
    // during the read. self is only followed back on the main thread.
    m_updateQueue.start([self, snapshot, column, engine = engines->engine()] {
        try {
            std::vector<Advisory> found = engine->getAdvisories(*snapshot, column, advisoryValueLimit);
            postToMain([self, snapshot, column, found = std::move(found)] {
                if (!self)
                    return;
                // Built from the list as it is when the result arrives, not when the read was
                // scheduled, so advisories added in between survive. An empty result clears the
                // column's earlier findings.
                std::vector<Advisory> list;
                for (const Advisory& advisory : self->m_advisories)
                    if (advisory.frameId() != snapshot->id || advisory.columnName() != column)
                        list.push_back(advisory);
                list.insert(list.end(), found.begin(), found.end());
                self->setAdvisories(std::move(list));
            });
        } catch (const VornError& error) {
            // A cancelled read (its frame computed again) is no fault to report.
            if (error.errorCode() == "error.task.cancelled")
                return;
            postToMain([self, message = error.message()] {
                if (self && self->m_document)
                    self->m_document->services().capture(QString::fromStdString(message));
            });
        }
    });
}

// Keeps one warning per frame about lines that were not read, and takes it away when the list is
// empty.
void DocumentAdvisoryCenterManager::reportUnreadLines(const DataFrame& frame, const std::vector<UnreadLines>& lines)
{
    const auto isWarning = [&](const Advisory& advisory) {
        return advisory.frameId() == frame.id() && advisory.type() == AdvisoryType::warningUnreadLines;
    };
    const auto current = std::find_if(m_advisories.begin(), m_advisories.end(), isWarning);
    // Every computation of the frame tells: only a change is announced.
    if (current == m_advisories.end() ? lines.empty() : current->unreadLines() == lines)
        return;
    std::vector<Advisory> list;
    for (const Advisory& advisory : m_advisories)
        if (!isWarning(advisory))
            list.push_back(advisory);
    if (!lines.empty()) {
        const FlowDataFramePtr& flow = frame.flowDataFrame();
        list.emplace_back(frame.id(), flow->name(), flow->source().flowSourceType(), lines);
    }
    setAdvisories(std::move(list));
}

void DocumentAdvisoryCenterManager::dropAdvisoriesOfGoneColumns(const DataFrame& frame)
{
    // A new source or step may leave columns out: what was found in them
    // goes with them (the new columns' findings come with their counts).
    const std::shared_ptr<const Schema>& schema = frame.state()->schema;
    if (!schema)
        return;
    // Errors and advisories without a column name stay, as they do not hang on a column. If the
    // schema is [id, price], a warning on "cost" goes and one on "price" stays.
    const auto isGone = [&](const Advisory& advisory) {
        return advisory.frameId() == frame.id() && !advisory.isError() && !advisory.columnName().empty()
            && std::none_of(schema->columns.begin(), schema->columns.end(),
                [&](const SchemaItem& column) { return column.name == advisory.columnName(); });
    };
    // Checked first so that an update which loses no column sends no signal.
    if (std::none_of(m_advisories.begin(), m_advisories.end(), isGone))
        return;
    std::vector<Advisory> list;
    for (const Advisory& advisory : m_advisories)
        if (!isGone(advisory))
            list.push_back(advisory);
    setAdvisories(std::move(list));
}

// Renames in place and sends no signal. renameFrame announces afterwards; updateFrameName leaves
// the list's readers untold.
void DocumentAdvisoryCenterManager::setFrameName(const Uuid& frameId, const std::string& name)
{
    for (Advisory& advisory : m_advisories)
        if (advisory.frameId() == frameId)
            advisory.setFrameName(name);
}

void DocumentAdvisoryCenterManager::updateFrameName(const DataFrame& frame)
{
    setFrameName(frame.id(), frame.flowDataFrame()->name());
}

void DocumentAdvisoryCenterManager::renameFrame(const Uuid& frameId, const std::string& name)
{
    setFrameName(frameId, name);
    // The list is moved out and straight back in through the by-value parameter, so nothing is
    // copied and the signal is sent.
    setAdvisories(std::move(m_advisories)); // announces the renamed list
}

// Waits for the background reads alone. What they posted to the main thread is merged only when
// that thread gets to it.
void DocumentAdvisoryCenterManager::waitForUpdates()
{
    m_updateQueue.waitForDone();
}

void DocumentAdvisoryCenterManager::publishFrameError(const Uuid& frameId, bool recorded)
{
    // Only a controller that already exists is told; none is created for the sake of an error.
    FrameController* controller = m_document ? m_document->existingFrameController(frameId).get() : nullptr;
    if (!controller)
        return;
    // What the frame's views show: its first error advisory once one is
    // recorded (the newest error may stand behind an older one), nothing once
    // one is removed.
    std::optional<VornError> shown;
    // With a warning, a filter error and a newer compute error in the list, the filter error is
    // shown: the first one that carries an error.
    if (recorded)
        for (const Advisory& advisory : m_advisories)
            if (advisory.frameId() == frameId && advisory.isError() && advisory.error()) {
                shown = advisory.error();
                break;
            }
    controller->update(FrameChange::error, [&shown](FrameState& state) { state.error = std::move(shown); });
}

// Keeps at most one advisory per frame that descriptions are missing, however many there are.
void DocumentAdvisoryCenterManager::refreshDescriptionAdvisory(const DataFrame& frame)
{
    const bool missing = missingDescriptions(frame).any();
    const auto isDescriptionAdvisory = [&](const Advisory& advisory) {
        return advisory.frameId() == frame.id() && advisory.type() == AdvisoryType::optimizationMissingDescriptions;
    };
    const bool existing = std::any_of(m_advisories.begin(), m_advisories.end(), isDescriptionAdvisory);
    // Either it is needed and present or neither: the list is right and no signal is sent. Past
    // this line it is added if missing is true and dropped otherwise.
    if (missing == existing)
        return;
    std::vector<Advisory> list;
    for (const Advisory& advisory : m_advisories)
        if (!isDescriptionAdvisory(advisory))
            list.push_back(advisory);
    if (missing) {
        const FlowDataFramePtr& flow = frame.flowDataFrame();
        list.emplace_back(frame.id(), flow->name(), flow->source().flowSourceType(),
            AdvisoryType::optimizationMissingDescriptions);
    }
    setAdvisories(std::move(list));
}

bool DocumentAdvisoryCenterManager::canResolve(const Advisory& advisory)
{
    return hasFix(advisory.type());
}

// Applies the fixes one by one. Frames that are gone and types without a fix are passed over
// silently; columns that are gone are collected and told in one alert at the end.
void DocumentAdvisoryCenterManager::resolveAdvisories(const std::vector<Advisory>& advisories)
{
    Document* document = m_document.data();
    if (!document)
        return;
    QStringList refused;
    for (const Advisory& advisory : advisories) {
        const auto frame = std::dynamic_pointer_cast<DataFrame>(document->item(advisory.frameId()));
        if (!frame || !hasFix(advisory.type()))
            continue;
        // The column the advisory names, as the frame has it now (it may have
        // been moved; a rename or removal leaves nothing to fix).
        const std::shared_ptr<const Schema>& schema = frame->state()->schema;
        // Looked up anew for each advisory, because a fix applied just before may have changed the
        // frame.
        const bool hasColumn = schema
            && std::any_of(schema->columns.begin(), schema->columns.end(),
                [&](const SchemaItem& column) { return column.name == advisory.columnName(); });
        if (!hasColumn) {
            refused.append(tr("“%1” has no column “%2” any more.")
                               .arg(QString::fromStdString(frame->name()), QString::fromStdString(advisory.columnName())));
            continue;
        }
        applyFix(*frame, advisory, &document->undoManager());
    }
    if (!refused.isEmpty())
        document->sheetsManager()->request(SheetAlertItem(
            tr("The fix cannot be applied").toStdString(), refused.join(QLatin1Char('\n')).toStdString()));
}

void DocumentAdvisoryCenterManager::startObserving()
{
    // A live connection or a missing document stops it here, so calling twice does not connect
    // twice.
    if (m_observer || !m_document)
        return;
    QPointer<DocumentAdvisoryCenterManager> self(this);
    QPointer<Document> document = m_document;
    m_observer = QObject::connect(document, &Document::frameStateChanged, this, [self, document](const Uuid& frameId, FrameChanges changes) {
        if (!self || !document || !(changes & (FrameChange::dictionary | FrameChangeSets::previewDidUpdate)))
            return;
        if (const auto frame = std::dynamic_pointer_cast<DataFrame>(document->item(frameId))) {
            // Gone columns go first, then the missing descriptions are counted against the present
            // schema. Any dictionary or preview change leads to the second step.
            if (changes & FrameChange::schema)
                self->dropAdvisoriesOfGoneColumns(*frame);
            self->refreshDescriptionAdvisory(*frame);
        }
    });
}

void DocumentAdvisoryCenterManager::bind(Document& document)
{
    QObject::disconnect(m_observer);
    m_observer = {};
    // Set before startObserving, which does nothing without a document. The former document's
    // connection is already cut, so its frames no longer reach this list.
    m_document = &document;
    startObserving();
}

Json DocumentAdvisoryCenterManager::write(SaveFindings&) const
{
    VORN_CHECK(false); // never stored: its registration has no reader
    return Json();
}

} // namespace vorn

/*
 * Holds an open project: its items, a controller for each frame, the managers, the selection and
 * the undo history, and moves them between memory and a file. Reading decodes the whole file
 * first, then takes over the state, binds the managers, adopts the items and only then binds the
 * frame controllers. Edits reach the change count through undo manager signals, and each change
 * restarts a timer that saves once the project has a file. Closing, deleting and duplicating are
 * decided here too, with questions to the user going through the alert services.
 */
#include "VornTrevani/Document/Document.h"

#include "DocumentLogging.h"
#include "ProjectCoder.h"
#include "RemovedFrameSettings.h"

#include "VornTrevani/Document/AtomicFileWriter.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DistributionColumnWidths.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Document/DocumentTabBar.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Document/ProjectReading.h"
#include "VornTrevani/Document/SaveFindings.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>
#include <utility>

namespace vorn {

namespace {

// A controller for documents whose owner makes none: it computes nothing,
// and what others write through it is the frame's state.
class IdleFrameController final : public FrameController {
public:
    explicit IdleFrameController(DataFrame& frame)
        : FrameController(frame)
    {
    }
    // Nothing is computed here, so a request for a page of column data is ignored.
    void loadCustomColumnPage(int64_t, int64_t) override {}
};

// The document's own item kinds: frames, then folders.
std::vector<DocumentItemKind> ownItemKinds()
{
    // These come first in the kind list, so a feature that registers the same key or type later is
    // turned away.
    return {
        {DocumentItemType::Frame, "frames", {},
            [](const Json& top) {
                return readProjectArray<DocumentItemPtr>(top, "frames", [](const Json& v) { return DataFrame::fromProjectRecord(v); });
            }},
        {DocumentItemType::Folder, "folders", {},
            [](const Json& top) {
                return readProjectArray<DocumentItemPtr>(top, "folders", [](const Json& v) { return DataFolder::fromJson(v); });
            }},
    };
}

// A registration whose key or item type is taken already is a programming
// error; the first one stays.
template <class Registration, class Same>
void appendUnique(std::vector<Registration>& list, std::vector<Registration> more, Same same)
{
    for (Registration& added : more) {
        // The list grows during the loop, so two equal entries within the added batch are caught
        // as well as clashes with earlier ones.
        const bool taken = std::any_of(list.begin(), list.end(), [&](const Registration& r) { return same(r, added); });
        if (VORN_CHECK(!taken))
            list.push_back(std::move(added));
    }
}

} // namespace

// --- Document

Document::Document(DocumentServices services, DocumentFeatures features, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_itemKinds(ownItemKinds())
    , m_managerTypes{DocumentLayoutManager::managerType(), DocumentSourcesManager::managerType()}
    , m_id(Uuid::random())
    , m_itemsManager(std::make_unique<DocumentItemsManager>(m_services))
    , m_sheetsManager(std::make_unique<DocumentSheetsManager>())
    , m_undoManager(ObservableUndoManager::forScope(this))
    , m_unreadMembers(Json::object())
{
    // For item kinds a clash in either the key or the type is enough, while managers are compared
    // by key alone.
    appendUnique(m_itemKinds, std::move(features.itemKinds), [](const DocumentItemKind& a, const DocumentItemKind& b) {
        return a.key == b.key || a.type == b.type;
    });
    appendUnique(m_managerTypes, std::move(features.managers),
        [](const DocumentManagerType& a, const DocumentManagerType& b) { return a.key == b.key; });
    // The managers are made only after the type list is complete, and bindManagers() below needs
    // them to exist.
    for (const DocumentManagerType& type : m_managerTypes)
        m_managers.push_back(type.make());
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(2000);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] { save(); });
    // Every editing operation records its undo here: that is what makes the
    // project edited, so that closing and quitting save or ask.
    connect(m_undoManager, &ObservableUndoManager::actionRecorded, this, [this] { updateChangeCount(ChangeKind::done); });
    connect(m_undoManager, &ObservableUndoManager::didUndo, this, [this] { updateChangeCount(ChangeKind::undone); });
    connect(m_undoManager, &ObservableUndoManager::didRedo, this, [this] { updateChangeCount(ChangeKind::redone); });
    // Once a save without them succeeds, what the settings keep for removed
    // frames goes too.
    forgetSettingsOfRemovedFramesOnSave(*this);
    bindManagers();
    adoptItems();
}

Document::~Document() = default;

DocumentTabBar* Document::tabBar() const
{
    return manager<DocumentTabBar>();
}

UndoManager& Document::undoManager() noexcept
{
    return m_undoManager->core();
}

void Document::setItems(std::vector<DocumentItemPtr> items)
{
    assignAndNotifyAlways(this, m_items, std::move(items), &Document::itemsChanged);
}

// A linear search; an unknown id gives null.
DocumentItemPtr Document::item(const Uuid& id) const
{
    for (const DocumentItemPtr& item : m_items)
        if (item->id() == id)
            return item;
    return nullptr;
}

// The pointers are borrowed. Reading a project replaces the managers, so a list obtained earlier
// must not be kept across it.
std::vector<DocumentManager*> Document::managers() const
{
    std::vector<DocumentManager*> out;
    out.reserve(m_managers.size());
    for (const DocumentManagerPtr& manager : m_managers)
        out.push_back(manager.get());
    return out;
}

std::vector<std::shared_ptr<DataFrame>> Document::frames() const
{
    std::vector<std::shared_ptr<DataFrame>> out;
    for (const DocumentItemPtr& item : m_items)
        if (auto frame = std::dynamic_pointer_cast<DataFrame>(item))
            out.push_back(std::move(frame));
    return out;
}

void Document::setHoveredElement(std::optional<Uuid> id)
{
    assignAndNotify(this, m_hoveredElement, id, &Document::hoveredElementChanged);
}

void Document::setDynamicFrames(std::vector<DynamicFrameRecordPtr> frames)
{
    assignAndNotifyAlways(this, m_dynamicFrames, std::move(frames), &Document::dynamicFramesChanged);
}

void Document::setSelectionManager(DocumentSelectionManager manager)
{
    // The incoming manager has to be linked to this document before the signal, because listeners
    // may use it at once.
    m_selectionManager = std::move(manager);
    m_selectionManager.setDocument(this);
    emit selectionManagerChanged();
}

// Several edits made inside one callback produce a single signal, which is sent even if the
// callback changed nothing.
void Document::updateSelectionManager(const std::function<void(DocumentSelectionManager&)>& change)
{
    change(m_selectionManager);
    emit selectionManagerChanged();
}

DocumentCanvas* Document::canvas() const
{
    return m_canvas.data();
}

void Document::setCanvas(DocumentCanvas* canvas)
{
    assignAndNotify(this, m_canvas, canvas, &Document::canvasChanged);
}

// Returns the frame's existing controller or makes and registers one, so repeated calls with the
// same frame id share it. A missing factory, or one that returns null, leads to the idle
// controller.
FrameControllerPtr Document::frameController(DataFrame& frame)
{
    if (auto existing = existingFrameController(frame.id()))
        return existing;
    FrameControllerPtr controller = m_services.makeFrameController ? m_services.makeFrameController(frame, *this) : nullptr;
    if (!controller)
        controller = std::make_shared<IdleFrameController>(frame);
    // Registered before any signal goes out, so a listener that asks for this frame's controller
    // finds it instead of making a second one.
    m_controllers[frame.id()] = controller;
    // Observers of every frame hear this one's changes, naming it.
    connect(controller.get(), &FrameController::stateChanged, this,
        [this, id = frame.id()](FrameChanges changes) { emit frameStateChanged(id, changes); });
    // The controller observes the frame once whoever makes the frame has
    // finished setting it up (bindFrameController).
    emit localSourcesChanged();
    return controller;
}

// Creates the controller if there is none yet. Call it when the frame's setup is finished, as
// readDataFile() and readProject() do at the end of theirs.
void Document::bindFrameController(DataFrame& frame)
{
    frameController(frame)->bind();
}

void Document::bindFrameControllers()
{
    for (const auto& frame : frames())
        bindFrameController(*frame);
}

FrameControllerPtr Document::existingFrameController(const Uuid& frameId) const
{
    const auto it = m_controllers.find(frameId);
    return it == m_controllers.end() ? nullptr : it->second;
}

// Drops only the document's reference; anyone else holding the shared pointer keeps the controller
// alive.
void Document::removeFrameController(const Uuid& frameId)
{
    m_controllers.erase(frameId);
}

// Runs in the constructor and again after takeState(), which brings in managers, a sheets manager
// and a selection that do not know this document yet.
void Document::bindManagers()
{
    m_itemsManager->setDocument(this);
    for (const DocumentManagerPtr& manager : m_managers)
        manager->bind(*this);
    m_selectionManager.setDocument(this);
    m_sheetsManager->setDocument(this);
}

void Document::adoptItems()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The local copy keeps the item alive, and the index is checked against the current size
        // on each pass, because listeners of the signal below may change the list.
        DocumentItemPtr item = m_items[i];
        item->setDocument(this);
        emit itemsChanged();
        // Only creates the controller. Binding waits until the other parts of the project are in
        // place.
        if (auto* frame = dynamic_cast<DataFrame*>(item.get()))
            frameController(*frame);
    }
    // Once, not per item: a project of many items would otherwise rebuild the
    // visible list quadratically while it opens.
    refreshVisibleItems();
    emit localSourcesChanged();
}

// Rebuilds the visible list from scratch in item order, so it has to be called after items are
// added or replaced.
void Document::refreshVisibleItems()
{
    std::vector<AnyDocumentItem> visible;
    for (const DocumentItemPtr& item : m_items)
        if (!item->isHidden())
            visible.emplace_back(item);
    m_itemsManager->setVisibleItems(std::move(visible));
}

void Document::bindDynamicFrames()
{
    // The resolver is stored in the dynamic frame records, which may outlive the document, so it
    // holds a guarded pointer and answers null once the document is gone.
    QPointer<Document> self(this);
    auto resolve = [self](const Uuid& id) -> FlowDataFramePtr {
        if (!self)
            return nullptr;
        for (const DocumentItemPtr& item : self->m_items)
            if (const auto* frame = dynamic_cast<const DataFrame*>(item.get()))
                if (frame->flowDataFrame()->id() == id)
                    return frame->flowDataFrame();
        return nullptr;
    };
    for (const DynamicFrameRecordPtr& dynamic : m_dynamicFrames) {
        // A base that cannot be found now is left unset, but the record still receives the
        // resolver and can look it up later.
        if (FlowDataFramePtr base = resolve(dynamic->baseFrameId()))
            dynamic->setBaseFrame(base);
        dynamic->frameResolver = resolve;
    }
}

void Document::recordSourceUsage()
{
    // Both hooks are needed: one names a source, the other records it. Without either, nothing is
    // collected.
    if (!m_services.sourceUsageIdentityKey || !m_services.recordSourceUse)
        return;
    QStringList keys;
    for (const auto& frame : frames())
        if (auto key = m_services.sourceUsageIdentityKey(frame->flowDataFrame()->source()))
            keys.append(*key);
    if (!keys.isEmpty())
        m_services.recordSourceUse(keys, 0.25);
}

// Removes from the selection whatever the loaded items no longer contain. It runs before the
// selection is bound, and it sends no signal of its own.
void Document::sanitizeSelection()
{
    std::unordered_set<Uuid> itemIds, frameIds;
    for (const DocumentItemPtr& item : m_items) {
        itemIds.insert(item->id());
        if (item->type() == DocumentItemType::Frame)
            frameIds.insert(item->id());
    }
    SelectionData& selection = m_selectionManager.selection;
    if (auto* canvasItems = std::get_if<CanvasItemsSelection>(&selection)) {
        // A canvas selection may hold items of any type, so it is checked against all ids. If
        // every id goes, it stays a canvas selection that is empty.
        std::erase_if(canvasItems->ids, [&](const Uuid& id) { return !itemIds.count(id); });
    } else if (const Uuid* frameId = selectionFrameId(selection)) {
        // A selection that refers to a frame is valid only for a real frame: the id of a folder
        // counts as missing and resets the selection.
        if (!frameIds.count(*frameId))
            selection = UnsetSelection{};
    }
}

// --- Reading

OpenableFileKind Document::openableFileKind(const QString& path)
{
    return vorn::openableFileKind(path);
}

// Handles project files and plain data files. Every other kind, even a recognised one such as a
// connection file or a spreadsheet, ends in the error at the bottom.
void Document::readURL(const QString& path, const QString& typeName)
{
    switch (openableFileKind(path)) {
    case OpenableFileKind::project: {
        QFile file(path);
        // The error for a project file that could not be opened or read, with the system's reason.
        const auto fileError = [&](const QString& message) {
            return DocumentError(DocumentError::frameworkDomain, 256,
                message.arg(QFileInfo(path).fileName(), file.errorString()).toStdString());
        };
        if (!file.open(QIODevice::ReadOnly))
            throw fileError(tr("The file \u201C%1\u201D couldn\u2019t be opened: %2"));
        const QByteArray data = file.readAll();
        // readAll() returns whatever it got without reporting failure, so the file's error state
        // must be checked before the bytes are parsed.
        if (file.error() != QFileDevice::NoError)
            throw fileError(tr("The file \u201C%1\u201D couldn\u2019t be read: %2"));
        readProject(data);
        return;
    }
    case OpenableFileKind::dataFile:
        readDataFile(path);
        return;
    case OpenableFileKind::connectionFile:
    case OpenableFileKind::excel:
    case OpenableFileKind::unsupported:
        break;
    }
    throw DocumentError(DocumentError::applicationDomain, 0, "Unsupported file type: " + typeName.toStdString());
}

// Adds one frame for the file to the current items. The order matters: the frame is listed and has
// its controller before the dictionary defaults run, and binding comes last so that the controller
// starts from a finished frame.
void Document::readDataFile(const QString& path)
{
    AnyFlowSource source(LocalFlowSource(FileUrl(QFileInfo(path).absoluteFilePath().toStdString())));
    FlowDataFramePtr flow = FlowDataFrame::make(Uuid::random(), source.title(), source);
    auto frame = DataFrame::make(this, flow, std::nullopt);
    auto items = m_items;
    items.push_back(frame);
    setItems(std::move(items));
    refreshVisibleItems();
    frameController(*frame);
    if (m_services.applyDictionaryDefaults)
        m_services.applyDictionaryDefaults(*frame);
    sourcesManager()->addUsedSource(source);
    bindFrameController(*frame);
    // Announced in a posted call, after the frame is listed and bound. The captured shared pointer
    // keeps the frame alive until then.
    postToMain(this, [this, frame] {
        pendingOpenItems = {frame};
        emit pendingOpenItemsReady();
    });
    // The new frame is not part of any saved project, so the document counts as changed.
    updateChangeCount(ChangeKind::done);
}

// Parses the whole project text but decodes no items and needs no document state.
int Document::probeFormatVersion(const QByteArray& data)
{
    return ProjectCoder::versionShown(ProjectCoder::declaredVersion(parseProjectJson(std::string_view(data.constData(), size_t(data.size())))));
}

Alert Document::unsupportedVersionAlert(int version)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = tr("This project cannot be opened.");
    alert.informativeText = tr("The document uses format version %1, but this version of Vorn Trevani only "
                               "supports up to version %2. Please update to the latest version.")
                                .arg(version)
                                .arg(currentFormatVersion);
    // The order is part of the contract: readProject() takes answer 0 as the wish to check for
    // updates.
    alert.buttons = {tr("Check for Updates\u2026"), Alert::cancelTitle()};
    return alert;
}

void Document::readProject(const QByteArray& data)
{
    const Json top = parseProjectJson(std::string_view(data.constData(), size_t(data.size())));
    const long long version = ProjectCoder::declaredVersion(top);
    // Versions from 1 to the current one are accepted. For anything else the user is told first,
    // and the error then thrown is the cancelled kind, whichever button was chosen.
    if (version < 1 || version > currentFormatVersion) {
        if (m_services.alert(unsupportedVersionAlert(ProjectCoder::versionShown(version))) == 0 && m_services.checkForUpdates)
            m_services.checkForUpdates();
        throw DocumentError(DocumentError::frameworkDomain, DocumentError::userCancelled, "The operation was cancelled.");
    }
    // Decoding comes before any change to this document, so an exception here leaves the open
    // state as it was.
    DecodedProject decoded = ProjectCoder(*this).decode(top);
    const std::vector<DocumentIntegrityViolation> renewedIds = decoded.renewedIds;
    takeState(decoded);
    sanitizeSelection();
    // Managers are bound before the items are adopted, because adopting sends signals and updates
    // the visible list.
    bindManagers();
    adoptItems();
    // Needs the new items in place, since base frames are looked up among them.
    bindDynamicFrames();
    auditDocumentIntegrity(*this, QStringLiteral("decode"), renewedIds);
    recordSourceUsage();
    // Every frame of the file is set up: its controller starts computing.
    bindFrameControllers();
}

void Document::takeState(DecodedProject& decoded)
{
    // Nothing of the decoded project is bound or adopted until it is all
    // here: a file that fails to read never reaches this document. The
    // managers being replaced are destroyed when `decoded` goes; they hold
    // only guarded links to this document and no connections to it.
    m_id = decoded.id;
    m_items = std::move(decoded.items);
    emit itemsChanged();
    refreshVisibleItems();
    m_dynamicFrames = std::move(decoded.dynamicFrames);
    emit dynamicFramesChanged();
    std::swap(m_managers, decoded.managers);
    m_sheetsManager = std::make_unique<DocumentSheetsManager>();
    // Sent once both the manager list and the sheets manager are new, so listeners do not pick up
    // a mix of old and new.
    emit managersReplaced();
    m_selectionManager = std::move(decoded.selection);
    emit selectionManagerChanged();
    m_unreadMembers = std::move(decoded.unreadMembers);
}

// --- Writing

QByteArray Document::encodedProject(SaveFindings& findings)
{
    return QByteArray::fromStdString(dumpProjectJson(ProjectCoder(*this).encode(*this, findings)));
}

QByteArray Document::projectData()
{
    SaveFindings findings;
    QByteArray data = encodedProject(findings);
    // Overwritten on every call, so an encode without substitutions empties the list left by the
    // one before.
    m_lastSaveFindings = findings.list();
    if (!findings.isEmpty()) {
        const QString message = QStringLiteral("Document save substituted values at encode: ") + findings.list().join(QStringLiteral("; "));
        qCInfo(lcDocument).noquote() << message;
        m_services.capture(message);
    }
    return data;
}

// Encodes like projectData() but drops the findings: nothing is logged or reported, and the
// findings of the last save stay as they are.
QByteArray Document::projectDataForTransfer()
{
    SaveFindings findings;
    return encodedProject(findings);
}

bool Document::writeToFile(const QString& path, QString* error)
{
    return writeFileAtomically(path, projectData(), error);
}

void Document::setFileName(const QString& path)
{
    // Setting the same path again sends no signals.
    if (path == m_fileName)
        return;
    m_fileName = path;
    emit fileNameChanged();
    emit displayNameChanged();
}

QString Document::displayName() const
{
    // Only the last suffix is removed, so "sales.v2.abc" shows as "sales.v2".
    if (!m_fileName.isEmpty())
        return QFileInfo(m_fileName).completeBaseName();
    // The first untitled document carries no number; the second is "Untitled 2".
    return m_untitledNumber > 1 ? tr("Untitled %1").arg(m_untitledNumber) : tr("Untitled");
}

void Document::setUntitledNumber(int number)
{
    // Zero and negative numbers count as 1.
    number = std::max(number, 1);
    if (number == m_untitledNumber)
        return;
    m_untitledNumber = number;
    // With a file the name comes from the path, so a new number changes nothing that is shown.
    if (m_fileName.isEmpty())
        emit displayNameChanged();
}

// Writes the project to its own file and resets the change count. It returns false both without a
// file and on a failed write, but only the failed write is logged, captured and signalled.
bool Document::save(QString* error)
{
    // Stopped first, so that a pending autosave does not repeat this save a moment later.
    m_autosaveTimer.stop();
    if (m_fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("The project has no file yet.");
        return false;
    }
    QString reason;
    // On failure the change count is left alone, so the project still counts as edited. The timer
    // is not restarted here; the next change does that.
    if (!writeToFile(m_fileName, &reason)) {
        if (error)
            *error = reason;
        qCInfo(lcDocument).noquote() << reason;
        m_services.capture(reason);
        emit saveFailed(reason);
        return false;
    }
    // Read before the count is reset, because the signal is due only if the edited state really
    // changes.
    const bool wasEdited = isEdited();
    m_changeCount = 0;
    if (wasEdited)
        emit editedChanged();
    emit saved();
    return true;
}

void Document::updateChangeCount(ChangeKind kind)
{
    const bool wasEdited = isEdited();
    switch (kind) {
    case ChangeKind::done:
    case ChangeKind::redone: ++m_changeCount; break;
    // The count can fall below zero: after a save sets it to 0, undoing an older step gives -1,
    // which differs from what the file holds.
    case ChangeKind::undone: --m_changeCount; break;
    case ChangeKind::cleared: m_changeCount = 0; break;
    }
    // Signals only when the edited state flips, not for each step from 1 to 2 and so on.
    if (wasEdited != isEdited())
        emit editedChanged();
    if (kind != ChangeKind::cleared)
        scheduleAutosave();
}

// For changes that arrive without a known direction: the undo manager's current state decides
// whether the count goes up or down.
void Document::noteUndoableChange()
{
    updateChangeCount(m_undoManager->isUndoing() ? ChangeKind::undone
            : m_undoManager->isRedoing()         ? ChangeKind::redone
                                                : ChangeKind::done);
}

void Document::setAutosaveDelay(int milliseconds)
{
    m_autosaveTimer.setInterval(std::max(milliseconds, 0));
}

void Document::scheduleAutosave()
{
    // Starting a running timer restarts it, so a burst of edits is saved once. With the 2000 ms
    // delay, edits at 0 and 1500 ms lead to one save at 3500 ms.
    if (!m_fileName.isEmpty())
        m_autosaveTimer.start();
}

// --- Closing

bool confirmDiscardUnsavedChanges(AlertPresenter* presenter)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = Document::tr("Unsaved Changes");
    alert.informativeText = Document::tr("Are you sure you want to discard your changes? This action cannot be undone.");
    alert.buttons = {Document::tr("Discard Changes"), Alert::cancelTitle()};
    // Without a presenter nobody can agree, so the answer is no and the changes are kept.
    return presenter && presenter->runModal(alert) == 0;
}

// Asks up to three questions in turn, and the first refusal keeps the project open. In each alert
// button 0 is the one that lets closing go on.
bool Document::confirmClose(const CloseState& state)
{
    if ((state.hasOpenTimelineEdit || pageHasUnsavedEdits()) && !confirmDiscardUnsavedChanges())
        return false;
    if (state.isUploadingFeedback) {
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = tr("Feedback is being uploaded.");
        alert.informativeText = tr("Closing this project will cancel the feedback upload.");
        alert.buttons = {tr("Cancel Upload"), tr("Keep Open")};
        if (m_services.alert(alert) != 0)
            return false;
    }
    if (state.hasRunningTasks && state.hasWindow) {
        const QString name = state.displayName.isEmpty() ? tr("Untitled") : state.displayName;
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = tr("Are you sure you want to close the Project \"%1\"?").arg(name);
        alert.informativeText = tr("Closing this project will stop all tasks.");
        alert.buttons = {tr("Stop Tasks"), Alert::cancelTitle()};
        if (m_services.alert(alert) != 0)
            return false;
        // Tasks are stopped only after the last question is accepted, so a refusal at any point
        // leaves them running.
        if (state.cancelAllTasks)
            state.cancelAllTasks();
    }
    return true;
}

// Asks only about charts the caller did not choose itself, since those would vanish unexpectedly.
// With none of them there is no alert and the answer is yes.
bool Document::confirmDeletingLinkedCharts(const std::vector<DocumentItemPtr>& items)
{
    std::set<Uuid> chosen;
    for (const DocumentItemPtr& item : items)
        chosen.insert(item->id());
    std::set<std::string> names; // unique, in ascending order
    for (const DocumentItemPtr& item : DocumentItemsManager::linkedCharts(items, m_items))
        if (!chosen.count(item->id()))
            names.insert(item->name());
    if (names.empty())
        return true;
    QStringList listed;
    for (const std::string& name : names)
        listed.append(QString::fromStdString(name));
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = tr("Delete Linked Charts?");
    alert.informativeText = tr("Charts built on this data will also be deleted: %1").arg(listed.join(QStringLiteral(", ")));
    alert.buttons = {tr("Delete"), Alert::cancelTitle()};
    return m_services.alert(alert) == 0;
}

// Starts from 0 and ignores non-finite values: orders 2, 5 and infinity give 6, while an empty
// document or only negative orders give 1.
double Document::nextZOrder() const
{
    double largest = 0;
    for (const DocumentItemPtr& item : m_items)
        if (std::isfinite(item->zOrder()))
            largest = std::max(largest, item->zOrder());
    return largest + 1;
}

// Copies the chosen frames, then the other chosen items that can be copied, and adds them in one
// undo group. The result lists only the copied frames, so it can be empty although charts were
// copied.
std::vector<std::shared_ptr<DataFrame>> Document::duplicateItems(const std::set<Uuid>& ids, bool autoFocus)
{
    std::vector<std::shared_ptr<DataFrame>> copies;
    std::vector<DocumentItemPtr> chartCopies;
    // Copies made together stack in the order of their originals, above
    // everything made before.
    double zOrder = nextZOrder();
    const DocumentCanvas* canvas = this->canvas();
    for (const DocumentItemPtr& item : m_items) {
        if (!ids.count(item->id()))
            continue;
        if (const auto frame = std::dynamic_pointer_cast<DataFrame>(item)) {
            auto copy = DataFrame::copying(*frame, this);
            copy->setName(m_itemsManager->uniqueName(frame->name()));
            QRectF base;
            if (canvas)
                base = canvas->elementRect(frame->id()).value_or(canvas->visibleContentRect());
            copy->setRect(base.translated(50, 50));
            copy->setZOrder(zOrder);
            zOrder += 1;
            // The copy's distribution cards keep the widths the user gave.
            QSettings settings;
            distributioncolumnwidths::copy(settings, frame->id(), copy->id());
            copies.push_back(copy);
        }
    }
    // Charts are copied only where they are on the canvas; frames come first
    // so that every copied frame is stacked below the copied charts.
    for (const DocumentItemPtr& item : m_items) {
        if (!ids.count(item->id()) || std::dynamic_pointer_cast<DataFrame>(item))
            continue;
        DocumentItemPtr copy = item->canvasCopy();
        // An item that offers no canvas copy is skipped without a message.
        if (!copy)
            continue;
        copy->setName(m_itemsManager->uniqueName(item->name()));
        const QRectF base = canvas ? canvas->elementRect(item->id()).value_or(item->rect()) : item->rect();
        copy->setRect(base.translated(50, 50));
        copy->setZOrder(zOrder);
        zOrder += 1;
        chartCopies.push_back(copy);
    }
    // Returns before the undo group is opened, so a call that copies nothing leaves no empty undo
    // step and is not tracked.
    if (copies.empty() && chartCopies.empty())
        return copies;
    // One Undo removes every copy.
    undoManager().beginUndoGrouping();
    if (!copies.empty())
        m_itemsManager->addItem(std::vector<DocumentItemPtr>(copies.begin(), copies.end()), autoFocus);
    if (!chartCopies.empty())
        m_itemsManager->addItem(chartCopies, autoFocus);
    undoManager().endUndoGrouping();
    m_services.track(QStringLiteral("Duplicate Frame"));
    return copies;
}

// Ids that do not belong to frames are ignored. False means that no frame matched or that the user
// declined, and in both cases nothing was deleted.
bool Document::deleteFrames(const std::set<Uuid>& ids)
{
    std::vector<DocumentItemPtr> frames;
    for (const DocumentItemPtr& item : m_items)
        if (ids.count(item->id()) && std::dynamic_pointer_cast<DataFrame>(item))
            frames.push_back(item);
    if (frames.empty() || !confirmDeletingLinkedCharts(frames))
        return false;
    m_itemsManager->deleteItems(frames, true);
    m_services.track(QStringLiteral("Delete Frame"));
    return true;
}

void Document::setShownPageWork(PageWork work) { m_shownPageWork = std::move(work); }

void Document::setHeldPageWork(PageWork work) { m_heldPageWork = std::move(work); }

// The shown page is asked before the held one. A page that is gone, has no callback or answers
// null passes the question on to the next.
ObservableUndoManager* Document::pageUndoManager() const
{
    for (const PageWork* work : {&m_shownPageWork, &m_heldPageWork})
        if (work->page && work->undoManager)
            if (ObservableUndoManager* manager = work->undoManager())
                return manager;
    return nullptr;
}

// Follows the same order as pageUndoManager(), but each looks separately, so the two answers may
// come from different pages.
DataFramePtr Document::pageWorkingFrame() const
{
    for (const PageWork* work : {&m_shownPageWork, &m_heldPageWork})
        if (work->page && work->workingFrame)
            if (DataFramePtr frame = work->workingFrame())
                return frame;
    return nullptr;
}

// Either page is enough to make confirmClose() ask before edits are discarded.
bool Document::pageHasUnsavedEdits() const
{
    return m_shownPageWork.holdsUnsavedEdits() || m_heldPageWork.holdsUnsavedEdits();
}

bool Document::confirmDiscardUnsavedChanges()
{
    return vorn::confirmDiscardUnsavedChanges(m_services.alertPresenter);
}

// Only announces the closing. It asks nothing and saves nothing, so confirmClose() has to be
// called before it where the user should have a say.
void Document::close()
{
    emit closing();
}

} // namespace vorn

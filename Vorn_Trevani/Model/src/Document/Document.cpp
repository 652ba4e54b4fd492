/*
 * Turns a project's JSON into live items and managers and back, and carries the edit count,
 * autosave and close questions around that. A read decodes into a separate shell Document first;
 * takeState then moves the result into the real one, which binds its managers, adopts its items
 * and rebinds its dynamic frames, in that order. A save encodes the document into one JSON tree,
 * collects findings on the way and hands the bytes to the atomic writer. Edits reach the file
 * through updateChangeCount, which restarts the autosave timer, which calls save. The tab bar and
 * frame controller factories are shared by the whole process.
 */
#include "VornTrevani/Document/Document.h"

#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Canvas/CanvasNotifications.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/DocumentCanvas.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/AtomicFileWriter.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentEnvironment.h"
#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Platform/PropertyAssignment.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

Q_LOGGING_CATEGORY(lcDocument, "vorn.document")

namespace vorn {

namespace {

// A controller for documents whose application installed none.
class IdleFrameController final : public FrameController {
public:
    void bind() override {}
    void loadCustomColumnPage(int64_t, int64_t) override {}
};

// The one slot for the installed factory. As a function-local static it is built on first use, so
// it can be set or read during static initialisation too.
DocumentTabBarFactory& tabBarFactory()
{
    static DocumentTabBarFactory factory;
    return factory;
}

Document::FrameControllerFactory& frameControllerFactory()
{
    static Document::FrameControllerFactory factory;
    return factory;
}

// A null `stored` asks for a new document's tab state. Reading a project that has a
// "tabBarManager" member comes here twice: once with null from the shell's constructor, then with
// the stored record, whose result replaces the first.
std::unique_ptr<DocumentTabBar> makeTabBar(const Json* stored)
{
    if (tabBarFactory())
        return tabBarFactory()(stored);
    if (stored)
        return DocumentTabBarAdapter::fromJson(*stored);
    return DocumentTabBarAdapter::make();
}

} // namespace

// The project file's top level: reading (with the legacy chart conversion and
// defaults for missing members) and writing (in the writer's order, with the
// substitutions that keep a save from failing on a value JSON cannot hold).
class ProjectCoder {
public:
    // The fourteen members of the document, in the order of its coding keys.
    static constexpr std::array<const char*, 14> memberNames{"formatVersion", "id", "frames", "folders",
        "explorations", "canvasCharts", "connections", "dynamicFrames", "layoutManager", "tabBarManager",
        "selectionManager", "sourcesManager", "assets", "canvasManager"};

    // Builds a complete Document from the parsed top level or throws. The result is a shell: its
    // items are not adopted and the managers read from the file are not bound, since readProject
    // does both after taking the state over.
    static std::unique_ptr<Document> decode(const Json& top);
    static Json encode(Document& document, QStringList& findings);

private:
    // Runs one read, naming where it failed in the error it throws.
    template <class Read>
    static auto at(const std::string& where, Read&& read) -> decltype(read())
    {
        // The prefix tells which record failed: a bad third frame gives an error starting
        // "frames[2]: ". The kind of a DecodingError is kept, and other exceptions become
        // dataCorrupted, so callers have one type to catch for bad content. Running out of memory
        // says nothing about the file and passes through unchanged.
        try {
            return read();
        } catch (const DecodingError& error) {
            throw DecodingError(error.kind(), where + ": " + error.what());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            // A reader below reported bad content in its own way.
            throw DecodingError(DecodingError::Kind::dataCorrupted, where + ": " + error.what());
        }
    }

    template <class Record, class Read>
    static std::vector<Record> list(const Json& top, const char* key, Read&& read)
    {
        // A missing member gives an empty list, while a member that is not an array throws.
        // Records keep the order of the file, which decode relies on when it pairs frames with
        // their stored records by index.
        std::vector<Record> out;
        const Json* stored = json::optionalMember(top, key);
        if (!stored)
            return out;
        at(key, [&] { json::requireArray(*stored, std::string("\"") + key + "\""); });
        out.reserve(stored->size());
        for (size_t i = 0; i < stored->size(); ++i)
            out.push_back(at(std::string(key) + "[" + std::to_string(i) + "]", [&] { return read((*stored)[i]); }));
        return out;
    }

    static Json encodeFrame(Document& document, const DataFrame& frame, QStringList& findings, bool& keep);
};

namespace {

// Replaces every non-finite number in the tree with 0 and reports its path.
// `path` names `value` on entry; it is one buffer for the whole walk, grown
// before each step down and cut back after, and is left as it was found.
void replaceNonFinite(Json& value, std::string& path, QStringList& findings)
{
    // Just floating-point numbers can be NaN or infinite; integers, strings, booleans and nulls
    // pass through untouched. The path in the finding reads like "project.frames[2].width".
    if (value.is_number_float()) {
        if (!std::isfinite(value.get<double>())) {
            findings.append(QString::fromStdString(path + ": a number that is not finite was written as 0"));
            value = 0;
        }
        return;
    }
    const size_t length = path.size();
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            path += '[';
            path += std::to_string(i);
            path += ']';
            replaceNonFinite(value[i], path, findings);
            // Cutting back to the saved length removes exactly what this step added, so the next
            // sibling starts from the parent's path.
            path.resize(length);
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            path += '.';
            path += it.key();
            replaceNonFinite(it.value(), path, findings);
            path.resize(length);
        }
    }
}

// Where a numbers substitution happened, for the findings list.
NonFiniteReporter reporterFor(QStringList& findings, const std::string& where)
{
    // The reporter holds `findings` by reference and `where` by value, so it must not outlive the
    // list it was made for.
    return [&findings, where](const std::string& field) {
        findings.append(QString::fromStdString(where + "." + field + ": a number that is not finite was written as its default"));
    };
}

} // namespace

std::unique_ptr<Document> ProjectCoder::decode(const Json& top)
{
    if (!top.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch,
            std::string("Expected an object for the project but found ") + top.type_name() + ".");
    // The constructor fills in default managers, a random id and an empty asset store. Members
    // missing from the file simply leave those defaults in place; the id is the exception, as it
    // is read with json::member and not as an optional one.
    auto document = std::make_unique<Document>();
    document->m_id = at("id", [&] { return uuidFromJson(json::member(top, "id"), "\"id\""); });

    auto frames = list<DataFramePtr>(top, "frames", [](const Json& v) { return DataFrame::fromJson(v); });
    auto folders = list<DataFolderPtr>(top, "folders", [](const Json& v) { return DataFolder::fromJson(v); });
    auto explorations = list<DataChartPtr>(top, "explorations", [](const Json& v) { return DataChart::fromJson(v); });
    // Older chart records, merged below with the explorations. The encoder writes no
    // "canvasCharts", so after the next save the converted charts are found under "explorations".
    auto legacy = list<LegacyCanvasChart>(top, "canvasCharts", [](const Json& v) { return LegacyCanvasChart::fromJson(v); });

    // Items come back grouped by kind: frames, then folders, then charts. A list held as chart,
    // frame, folder is therefore reopened as frame, folder, chart; within a kind the file's order
    // is kept.
    std::vector<DocumentItemPtr> items;
    items.reserve(frames.size() + folders.size() + explorations.size());
    // The shared pointers are copied, not moved, because `frames` is indexed again below to match
    // each frame with its stored record.
    for (auto& frame : frames)
        items.push_back(frame);
    for (auto& folder : folders)
        items.push_back(folder);
    for (auto& chart : convertLegacyCanvasCharts(explorations, legacy))
        items.push_back(chart);
    document->m_items = std::move(items);
    // Remember each frame's record as read, to fall back on when a later save
    // cannot encode the frame.
    if (const Json* stored = json::optionalMember(top, "frames"))
        for (size_t i = 0; i < stored->size() && i < frames.size(); ++i)
            document->m_lastFrameRecords[frames[i]->id()] = (*stored)[i];

    document->m_connections = list<CanvasConnection>(top, "connections", [](const Json& v) { return CanvasConnection::fromJson(v); });
    document->m_dynamicFrames = list<DynamicFrameRecordPtr>(top, "dynamicFrames", [](const Json& v) { return DynamicFrameRecord::fromJson(v); });

    if (const Json* stored = json::optionalMember(top, "layoutManager"))
        document->m_layoutManager = at("layoutManager", [&] { return DocumentLayoutManager::fromJson(*stored); });
    if (const Json* stored = json::optionalMember(top, "tabBarManager"))
        document->m_tabBar = at("tabBarManager", [&] { return makeTabBar(stored); });
    if (const Json* stored = json::optionalMember(top, "canvasManager"))
        document->m_zoomController = at("canvasManager", [&] { return CanvasZoomController::fromJson(*stored); });
    if (const Json* stored = json::optionalMember(top, "selectionManager"))
        document->m_selectionManager = DocumentSelectionManager::fromJson(*stored);
    if (const Json* stored = json::optionalMember(top, "sourcesManager"))
        document->m_sourcesManager = at("sourcesManager", [&] { return DocumentSourcesManager::fromJson(*stored); });
    if (const Json* stored = json::optionalMember(top, "assets"))
        document->m_assetStore = at("assets", [&] { return DocumentAssetStore::fromJson(*stored); });

    // Collects the members that encode must carry over. "formatVersion" and "canvasCharts" count
    // as known, so neither an old version number nor charts that were already converted can return
    // through this path.
    for (auto it = top.begin(); it != top.end(); ++it) {
        const bool known = std::any_of(memberNames.begin(), memberNames.end(), [&](const char* name) { return it.key() == name; });
        if (!known)
            document->m_unknownMembers[it.key()] = it.value();
    }

    // Needs the items and the selection both in place, since it checks one against the other.
    document->sanitizeSelection();
    // The claims are made under the id read above. takeState copies that id to the real document,
    // whose close() can then release them.
    document->registerAssets();
    // Binds the base frames within the shell. The resolver set here is tied to the shell and finds
    // nothing once that is destroyed, so readProject binds again on the document that stays.
    document->bindDynamicFrames();
    auditDocumentIntegrity(*document, QStringLiteral("decode"));
    return document;
}

// Encodes one frame, falling back in steps: the whole flow, then the flow without the steps that
// cannot be written, then the frame's last known record, then nothing. `keep` is false just in the
// last case, and the caller must then ignore the returned value. Exceptions other than
// EncodingError are not handled here and end the save.
Json ProjectCoder::encodeFrame(Document& document, const DataFrame& frame, QStringList& findings, bool& keep)
{
    const std::string where = "frame " + frame.id().toString();
    keep = true;
    Json flow;
    try {
        flow = frame.flowDataFrame()->toJson();
    } catch (const EncodingError&) {
        // Write what can be written: the steps one by one, leaving out those
        // that hold a value JSON cannot hold.
        try {
            // Each step has its own try, so one bad step costs only itself: of steps A, B and C
            // with a bad B, A and C are written in their order. A failure in the source is caught
            // further out, because a flow without its source cannot be written at all.
            const FlowDataFrame& definition = *frame.flowDataFrame();
            Json steps = Json::array();
            for (const AnyTransform& step : definition.transforms()) {
                try {
                    steps.push_back(step.toJson());
                } catch (const EncodingError& error) {
                    findings.append(QString::fromStdString(where + ": a step was left out: " + error.what()));
                }
            }
            // Built by hand in place of the flow's own toJson, so these four keys must stay in
            // line with the form a flow is read from.
            flow = Json::object();
            flow["id"] = toJson(definition.id());
            flow["source"] = definition.source().toJson();
            flow["transforms"] = std::move(steps);
            flow["name"] = definition.name();
        } catch (const EncodingError& error) {
            const auto last = document.m_lastFrameRecords.find(frame.id());
            if (last != document.m_lastFrameRecords.end() && !last->second.is_null()) {
                findings.append(QString::fromStdString(where + ": its source cannot be written (" + error.what()
                    + "); the frame was written as it was last saved"));
                // The whole record is put back, not just its source, so other changes made to this
                // frame since that record are not in this save either.
                return last->second;
            }
            findings.append(QString::fromStdString(where + ": its source cannot be written (" + error.what()
                + "); the frame was left out of this save"));
            keep = false;
            return {};
        }
    }
    Json record = frame.toJson(std::move(flow), reporterFor(findings, where));
    // Later fallbacks start from this record. If steps were left out above, it is the shortened
    // form that is remembered.
    document.m_lastFrameRecords[frame.id()] = record;
    return record;
}

// Builds the complete top level. It takes the document by non-const reference because it reloads
// the canvas and updates the remembered frame records. `findings` is appended to, so the caller
// passes an empty list for a new save.
Json ProjectCoder::encode(Document& document, QStringList& findings)
{
    // Comes before the audit and before anything is read, so that both see the document as the
    // reload leaves it.
    if (DocumentCanvas* canvas = document.canvas())
        canvas->reloadCanvas();
    auditDocumentIntegrity(document, QStringLiteral("encode"));

    Json frames = Json::array(), folders = Json::array(), explorations = Json::array();
    // Splits the single item list into the three stored arrays by the item's actual class. An item
    // of another class would be written nowhere, so a new kind of item needs a branch here, a
    // member name above and a reader in decode.
    for (const DocumentItemPtr& item : document.m_items) {
        if (const auto* frame = dynamic_cast<const DataFrame*>(item.get())) {
            bool keep = true;
            Json record = encodeFrame(document, *frame, findings, keep);
            if (keep)
                frames.push_back(std::move(record));
        } else if (const auto* folder = dynamic_cast<const DataFolder*>(item.get())) {
            folders.push_back(folder->toJson());
        } else if (const auto* chart = dynamic_cast<const DataChart*>(item.get())) {
            explorations.push_back(chart->toJson(reporterFor(findings, "chart " + chart->id().toString())));
        }
    }
    Json connections = Json::array();
    for (const CanvasConnection& connection : document.m_connections)
        connections.push_back(connection.toJson());
    Json dynamicFrames = Json::array();
    for (const DynamicFrameRecordPtr& frame : document.m_dynamicFrames)
        dynamicFrames.push_back(frame->toJson());

    Json top = Json::object();
    // The current version is written whatever the file declared: a project read as version 2 is
    // saved as version 3.
    top["formatVersion"] = Document::currentFormatVersion;
    top["id"] = toJson(document.m_id);
    top["frames"] = std::move(frames);
    top["folders"] = std::move(folders);
    top["explorations"] = std::move(explorations);
    top["connections"] = std::move(connections);
    top["dynamicFrames"] = std::move(dynamicFrames);
    top["layoutManager"] = document.m_layoutManager->toJson();
    top["tabBarManager"] = document.m_tabBar->toJson();
    top["canvasManager"] = document.m_zoomController->toJson(reporterFor(findings, "canvasManager"));
    top["selectionManager"] = document.m_selectionManager.toJson();
    top["sourcesManager"] = document.m_sourcesManager->toJson();
    top["assets"] = document.m_assetStore->toJson();
    // These keys were filtered against memberNames when read, so none can overwrite a member set
    // above. A newly added top-level member must be put in memberNames too; otherwise its stored
    // value would be kept as unknown and would replace the new one here.
    for (auto it = document.m_unknownMembers.begin(); it != document.m_unknownMembers.end(); ++it)
        top[it.key()] = it.value();
    // Whatever a nested encoder let through.
    std::string path = "project";
    // Runs last, over the finished tree, so the unknown members and the encoders that take no
    // reporter are covered as well.
    replaceNonFinite(top, path, findings);
    return top;
}

// --- Document

Document::Document(QObject* parent)
    : QObject(parent)
    , m_id(Uuid::random())
    , m_zoomController(std::make_unique<CanvasZoomController>())
    , m_itemsManager(std::make_unique<DocumentItemsManager>())
    , m_layoutManager(std::make_unique<DocumentLayoutManager>())
    , m_tabBar(makeTabBar(nullptr))
    , m_sourcesManager(std::make_unique<DocumentSourcesManager>())
    , m_sheetsManager(std::make_unique<DocumentSheetsManager>())
    , m_assetStore(std::make_unique<DocumentAssetStore>())
    , m_undoManager(ObservableUndoManager::forScope(this))
{
    // Single shot, started again by each change: the interval counts from the latest change, and a
    // save that fails is not repeated until there is another one.
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(2000);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] { save(); });
    // The managers are made without a document link, so they are bound here once they all exist.
    bindManagers();
    adoptItems();
}

Document::~Document() = default;

UndoManager& Document::undoManager() noexcept
{
    return m_undoManager->core();
}

void Document::setItems(std::vector<DocumentItemPtr> items)
{
    assignAndNotifyAlways(this, m_items, std::move(items), &Document::itemsChanged);
}

// A linear search; with duplicate ids the earlier item wins, and an unknown id gives null.
DocumentItemPtr Document::item(const Uuid& id) const
{
    for (const DocumentItemPtr& item : m_items)
        if (item->id() == id)
            return item;
    return nullptr;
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

void Document::setConnections(std::vector<CanvasConnection> connections)
{
    assignAndNotifyAlways(this, m_connections, std::move(connections), &Document::connectionsChanged);
}

// Appends without looking for an equal connection. The Qt signal goes out before the notification,
// and both come after the list has changed.
void Document::addConnection(const CanvasConnection& connection)
{
    m_connections.push_back(connection);
    emit connectionsChanged();
    NotificationCenter::shared().post(NotificationNames::canvasConnectionDidChange(), this,
        QVariantMap{{NotificationKeys::connection(), QString::fromStdString(connection.id.toString())}});
}

void Document::removeConnections(const Uuid& elementId)
{
    bool removed = false;
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it->dataFrameId == elementId || it->dataChartId == elementId) {
            it = m_connections.erase(it);
            removed = true;
            // Sent per removed connection, while the canvas is refreshed once at the end: three
            // matches give three signals and one refresh, and no match gives neither.
            emit connectionsChanged();
        } else {
            ++it;
        }
    }
    if (removed)
        if (DocumentCanvas* canvas = this->canvas())
            canvas->refreshConnections();
}

void Document::setDynamicFrames(std::vector<DynamicFrameRecordPtr> frames)
{
    assignAndNotifyAlways(this, m_dynamicFrames, std::move(frames), &Document::dynamicFramesChanged);
}

void Document::setSelectionManager(DocumentSelectionManager manager)
{
    m_selectionManager = std::move(manager);
    // A selection passed in may be unbound or bound to another document, so the link is set again
    // before listeners read it.
    m_selectionManager.setDocument(this);
    emit selectionManagerChanged();
}

void Document::updateSelectionManager(const std::function<void(DocumentSelectionManager&)>& change)
{
    // `change` must hold a function, because calling an empty std::function throws. The signal
    // follows even when the function leaves the selection as it was.
    change(m_selectionManager);
    emit selectionManagerChanged();
}

void Document::setTabBarFactory(DocumentTabBarFactory factory)
{
    tabBarFactory() = std::move(factory);
}

std::shared_ptr<DataChart> Document::selectedExplorationChart() const
{
    const auto tab = m_tabBar->selectedTab();
    if (!tab || tab->itemType() != DocumentItemType::Exploration)
        return nullptr;
    // A tab whose id names no item, or an item that is not a chart, gives null here as well.
    return std::dynamic_pointer_cast<DataChart>(item(tab->id()));
}

DocumentCanvas* Document::canvas() const
{
    return m_canvas.data();
}

void Document::setCanvas(DocumentCanvas* canvas)
{
    assignAndNotify(this, m_canvas, canvas, &Document::canvasChanged);
}

void Document::setFrameControllerFactory(FrameControllerFactory factory)
{
    frameControllerFactory() = std::move(factory);
}

// Returns the frame's controller, making and storing it on the first call. The result is not null,
// because an installed factory that returns null also ends with the idle controller. Controllers
// are keyed by frame id, so two frames with the same id would share one.
FrameControllerPtr Document::frameController(DataFrame& frame)
{
    if (auto existing = existingFrameController(frame.id()))
        return existing;
    FrameControllerPtr controller = frameControllerFactory() ? frameControllerFactory()(frame, *this) : nullptr;
    if (!controller)
        controller = std::make_shared<IdleFrameController>();
    m_controllers[frame.id()] = controller;
    // The caller finishes setting the frame up before the controller observes it.
    std::weak_ptr<FrameController> weak = controller;
    // Binding is put off by 10 ms. The weak pointer makes it a no-op if the controller is gone by
    // then, for example after removeFrameController, and using the document as context cancels it
    // when the document is destroyed.
    QTimer::singleShot(10, this, [weak] {
        if (auto bound = weak.lock())
            bound->bind();
    });
    emit localSourcesChanged();
    return controller;
}

FrameControllerPtr Document::existingFrameController(const Uuid& frameId) const
{
    const auto it = m_controllers.find(frameId);
    return it == m_controllers.end() ? nullptr : it->second;
}

void Document::removeFrameController(const Uuid& frameId)
{
    // Drops the document's reference; the controller lives on while someone else holds it. A later
    // frameController call for this id makes a new one.
    m_controllers.erase(frameId);
}

// Must run again whenever managers are replaced, as after takeState, because the incoming ones
// have no link to this document. The zoom controller and the asset store are not given one.
void Document::bindManagers()
{
    m_itemsManager->setDocument(this);
    m_layoutManager->setDocument(this);
    m_tabBar->setDocument(this);
    m_sourcesManager->setDocument(this);
    m_selectionManager.setDocument(this);
    m_sheetsManager->setDocument(this);
}

void Document::adoptItems()
{
    // Goes by index with the size read again on each round, and holds the item by its own shared
    // pointer, because the signal and the controller factory run outside code that may change the
    // list.
    for (size_t i = 0; i < m_items.size(); ++i) {
        DocumentItemPtr item = m_items[i];
        item->setDocument(this);
        emit itemsChanged();
        if (auto* frame = dynamic_cast<DataFrame*>(item.get()))
            frameController(*frame);
    }
    // Once, not per item: a project of many items would otherwise rebuild the
    // visible list quadratically while it opens.
    refreshVisibleItems();
    emit localSourcesChanged();
}

// Rebuilds the visible list from scratch, in item order. Code that changes the items or their
// hidden state has to call it for the items manager to follow.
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
    // The resolver is stored in the dynamic frames and may be called after the document is gone,
    // hence the guarded pointer. It searches the items at the time of the call, so frames added
    // later are found too.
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
        // When no frame matches, the base is left as it is; the resolver is set either way, so the
        // lookup can be made again later.
        if (FlowDataFramePtr base = resolve(dynamic->baseFrameId()))
            dynamic->setBaseFrame(base);
        dynamic->frameResolver = resolve;
    }
}

void Document::registerAssets()
{
    const DocumentEnvironment& environment = DocumentEnvironment::current();
    if (!environment.registerChartAsset)
        return;
    // Offered under the document's id, which must therefore be final before this runs.
    for (const auto& [id, asset] : m_assetStore->assets)
        environment.registerChartAsset(asset.data, QString::fromStdString(asset.mimeType), QString::fromStdString(id), m_id);
}

void Document::recordSourceUsage()
{
    const DocumentEnvironment& environment = DocumentEnvironment::current();
    if (!environment.sourceUsageIdentityKey || !environment.recordSourceUse)
        return;
    QStringList keys;
    // Keys are not made unique: two frames on the same source add its key twice, and so report two
    // uses.
    for (const auto& frame : frames())
        if (auto key = environment.sourceUsageIdentityKey(frame->flowDataFrame()->source()))
            keys.append(*key);
    if (!keys.isEmpty())
        environment.recordSourceUse(keys, 0.25);
}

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
        // Unknown ids are dropped and the rest stay selected in their order. If none is left, the
        // selection is still a canvas selection, just an empty one.
        std::erase_if(canvasItems->ids, [&](const Uuid& id) { return !itemIds.count(id); });
    } else if (const Uuid* frameId = selectionFrameId(selection)) {
        // `frameId` points into `selection`, so it must not be used after the assignment below.
        if (!frameIds.count(*frameId))
            selection = UnsetSelection{};
    }
}

// --- Reading

OpenableFileKind Document::openableFileKind(const QString& path)
{
    // The qualifier picks the free function; without it this member would call itself.
    return vorn::openableFileKind(path);
}

void Document::readURL(const QString& path, const QString& typeName)
{
    switch (openableFileKind(path)) {
    case OpenableFileKind::project: {
        QFile file(path);
        // The error for a project file that could not be opened or read, with the system's reason.
        const auto fileError = [&](const char* failed) {
            return DocumentError(DocumentError::frameworkDomain, 256,
                "The file \u201C" + QFileInfo(path).fileName().toStdString() + "\u201D couldn\u2019t be " + failed + ": "
                    + file.errorString().toStdString());
        };
        if (!file.open(QIODevice::ReadOnly))
            throw fileError("opened");
        const QByteArray data = file.readAll();
        // readAll returns whatever it got and does not report failure itself, so the error has to
        // be checked before a partly read file is parsed as a project.
        if (file.error() != QFileDevice::NoError)
            throw fileError("read");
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

// Turns one data file into a frame of this document, doing for it what adoptItems does for a whole
// project, and leaves the document marked as edited.
void Document::readDataFile(const QString& path)
{
    // The absolute path keeps the source independent of the current working directory.
    AnyFlowSource source(LocalFlowSource(FileUrl(QFileInfo(path).absoluteFilePath().toStdString())));
    FlowDataFramePtr flow = FlowDataFrame::make(Uuid::random(), source.title(), source);
    auto frame = DataFrame::make(this, flow, std::nullopt);
    auto items = m_items;
    items.push_back(frame);
    setItems(std::move(items));
    refreshVisibleItems();
    frameController(*frame);
    if (const auto& apply = DocumentEnvironment::current().applyDictionaryDefaults)
        apply(*frame);
    m_sourcesManager->addUsedSource(source);
    // Put off so that listeners hear of the pending items after reading has finished. The lambda
    // holds the frame by shared pointer, so it is still alive when this runs.
    postToMain(this, [this, frame] {
        pendingOpenItems = {frame};
        emit pendingOpenItemsReady();
    });
    // Marks the document as edited. While it has no project file name, no autosave is started by
    // this.
    updateChangeCount(ChangeKind::done);
}

namespace {

// The declared version: an integer "formatVersion" of an object, else 1.
long long formatVersionOf(const Json& top)
{
    if (!top.is_object())
        return 1;
    const auto it = top.find("formatVersion");
    if (it == top.end())
        return 1;
    if (it->is_number_integer()) {
        // The JSON library counts unsigned values as integers too; one above the long long range
        // would change its value in the conversion, so it is treated as undeclared.
        if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<long long>::max()))
            return 1;
        return it->get<long long>();
    }
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // Accepts whole numbers written as floats: 3.0 gives 3, while 2.5 falls through to 1. The
        // bound lies just below the largest long long, about 9.22e18, because converting a float
        // outside that range is undefined.
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.2e18)
            return static_cast<long long>(value);
    }
    return 1;
}

// A declared version as the int the alert shows, saturated at int's bounds.
int clampedVersion(long long version)
{
    // For example 5000000000 becomes 2147483647, which still shows as a version that is too new.
    return int(std::clamp<long long>(version, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int Document::probeFormatVersion(const QByteArray& data)
{
    return clampedVersion(formatVersionOf(parseProjectJson(std::string_view(data.constData(), size_t(data.size())))));
}

Alert Document::unsupportedVersionAlert(int version)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = QStringLiteral("This project cannot be opened.");
    alert.informativeText = QStringLiteral("The document uses format version %1, but this version of Vorn Trevani only "
                                           "supports up to version %2. Please update to the latest version.")
                                .arg(version)
                                .arg(currentFormatVersion);
    alert.buttons = {QStringLiteral("Check for Updates\u2026"), QStringLiteral("Cancel")};
    return alert;
}

void Document::readProject(const QByteArray& data)
{
    const Json top = parseProjectJson(std::string_view(data.constData(), size_t(data.size())));
    const long long version = formatVersionOf(top);
    // A missing version counts as 1 and passes. A declared 0 or a negative number is refused just
    // like 4, before any of the content is decoded.
    if (version < 1 || version > currentFormatVersion) {
        const DocumentEnvironment& environment = DocumentEnvironment::current();
        // Button 0 is "Check for Updates…". Whatever the answer, the read ends with a cancellation
        // error, which is distinct from the errors for bad content.
        if (environment.alert(unsupportedVersionAlert(clampedVersion(version))) == 0 && environment.checkForUpdates)
            environment.checkForUpdates();
        throw DocumentError(DocumentError::frameworkDomain, DocumentError::userCancelled, "The operation was cancelled.");
    }
    // Everything that can reject the content happens in decode, on a separate object. This
    // document is first touched in takeState, after decoding has succeeded.
    std::unique_ptr<Document> decoded = ProjectCoder::decode(top);
    takeState(*decoded);
    // The order matters: the managers need their link before adoptItems hands the visible items to
    // one of them and makes controllers that may use the others.
    bindManagers();
    adoptItems();
    // Replaces the resolvers decode installed, which look in the shell that is destroyed when this
    // method returns.
    bindDynamicFrames();
    recordSourceUsage();
}

void Document::takeState(Document& decoded)
{
    // The managers are swapped rather than moved: the decoded shell takes this
    // document's former ones and destroys them with itself, so it never runs
    // without them. They hold only a guarded back-reference to this document
    // and no connections or parents, so nothing reaches them once swapped out.
    m_id = decoded.m_id;
    // The signals go out between the steps, so a listener here sees the new items beside the old
    // connections and managers. The incoming managers are also still unbound while their signals
    // are sent. What is not mentioned in this method stays as it was, including the items manager,
    // the undo stack, the file name and the edit count.
    m_items = std::move(decoded.m_items);
    emit itemsChanged();
    refreshVisibleItems();
    m_connections = std::move(decoded.m_connections);
    emit connectionsChanged();
    m_dynamicFrames = std::move(decoded.m_dynamicFrames);
    emit dynamicFramesChanged();
    std::swap(m_layoutManager, decoded.m_layoutManager);
    emit layoutManagerChanged();
    std::swap(m_tabBar, decoded.m_tabBar);
    emit tabBarChanged();
    std::swap(m_zoomController, decoded.m_zoomController);
    emit zoomControllerChanged();
    std::swap(m_sourcesManager, decoded.m_sourcesManager);
    emit sourcesManagerChanged();
    m_selectionManager = std::move(decoded.m_selectionManager);
    emit selectionManagerChanged();
    std::swap(m_sheetsManager, decoded.m_sheetsManager);
    emit sheetsManagerChanged();
    std::swap(m_assetStore, decoded.m_assetStore);
    emit assetStoreChanged();
    // Without these two the next save would lose the unknown members and have no earlier record to
    // fall back on.
    m_unknownMembers = std::move(decoded.m_unknownMembers);
    m_lastFrameRecords = std::move(decoded.m_lastFrameRecords);
}

// --- Writing

QByteArray Document::projectData()
{
    QStringList findings;
    const Json top = ProjectCoder::encode(*this, findings);
    // Replaced on each call, so after a save without substitutions the list is empty.
    m_lastSaveFindings = findings;
    if (!findings.isEmpty()) {
        const QString message = QStringLiteral("Document save substituted values at encode: ") + findings.join(QStringLiteral("; "));
        qCInfo(lcDocument).noquote() << message;
        DocumentEnvironment::current().capture(message);
    }
    return QByteArray::fromStdString(dumpProjectJson(top));
}

bool Document::writeToFile(const QString& path, QString* error)
{
    // The bytes are complete before the writer is called, so an exception while encoding leaves
    // the file untouched.
    return writeFileAtomically(path, projectData(), error);
}

void Document::setFileName(const QString& path)
{
    assignAndNotify(this, m_fileName, path, &Document::fileNameChanged);
}

// Used both by direct saves and by the autosave timer. Having no file name is a plain false with a
// reason; a failed write is also logged, captured and signalled, and leaves the edit count alone
// so that the document still shows as edited.
bool Document::save(QString* error)
{
    // A pending autosave is dropped, since this save covers the same changes.
    m_autosaveTimer.stop();
    if (m_fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("The project has no file yet.");
        return false;
    }
    QString reason;
    if (!writeToFile(m_fileName, &reason)) {
        if (error)
            *error = reason;
        qCInfo(lcDocument).noquote() << reason;
        DocumentEnvironment::current().capture(reason);
        emit saveFailed(reason);
        return false;
    }
    const bool wasEdited = isEdited();
    // Reset before the signals, so that listeners already read the document as unedited.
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
    // The count is a distance from the last save and may go below zero. Undoing one change after a
    // save gives -1, which is edited; redoing it gives 0 again, which matches the file.
    case ChangeKind::undone: --m_changeCount; break;
    case ChangeKind::cleared: m_changeCount = 0; break;
    }
    // Signalled when the state flips, not on each change: going from 1 to 2 is silent, going from
    // 1 to 0 is not.
    if (wasEdited != isEdited())
        emit editedChanged();
    if (kind != ChangeKind::cleared)
        scheduleAutosave();
}

void Document::noteUndoableChange()
{
    // Must be called while the undo or redo is still running, because the direction is read from
    // the undo manager at that moment.
    updateChangeCount(m_undoManager->isUndoing() ? ChangeKind::undone
            : m_undoManager->isRedoing()         ? ChangeKind::redone
                                                : ChangeKind::done);
}

void Document::setAutosaveDelay(int milliseconds)
{
    // A negative delay becomes 0, which saves at the next pass of the event loop.
    m_autosaveTimer.setInterval(std::max(milliseconds, 0));
}

void Document::scheduleAutosave()
{
    // start() restarts a running timer. With the default 2000 ms, changes at 0 and 1.5 seconds
    // lead to one save at 3.5 seconds.
    if (!m_fileName.isEmpty())
        m_autosaveTimer.start();
}

// --- Closing

bool confirmDiscardUnsavedChanges()
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = QStringLiteral("Unsaved Changes");
    alert.informativeText = QStringLiteral("Are you sure you want to discard your changes? This action cannot be undone.");
    alert.buttons = {QStringLiteral("Discard Changes"), QStringLiteral("Cancel")};
    // Button 0 discards. A dismissed alert, or one with no presenter to show it, answers -1 and so
    // keeps the changes.
    return DocumentEnvironment::current().alert(alert) == 0;
}

bool Document::confirmClose(const CloseState& state)
{
    const DocumentEnvironment& environment = DocumentEnvironment::current();
    // The alert is shown just when there is something to discard. The first refusal ends the
    // method, so later questions are not asked and no task has been stopped by then.
    if ((state.hasOpenTimelineEdit || changeHistoryHasUnsavedEdits()) && !vorn::confirmDiscardUnsavedChanges())
        return false;
    if (state.isUploadingFeedback) {
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = QStringLiteral("Feedback is being uploaded.");
        alert.informativeText = QStringLiteral("Closing this project will cancel the feedback upload.");
        alert.buttons = {QStringLiteral("Cancel Upload"), QStringLiteral("Keep Open")};
        if (environment.alert(alert) != 0)
            return false;
    }
    // Without a window this question is skipped, and so is the cancelling of tasks below it.
    if (state.hasRunningTasks && state.hasWindow) {
        const QString name = state.displayName.isEmpty() ? QStringLiteral("Untitled") : state.displayName;
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = QStringLiteral("Are you sure you want to close the Project \"%1\"?").arg(name);
        alert.informativeText = QStringLiteral("Closing this project will stop all tasks.");
        alert.buttons = {QStringLiteral("Stop Tasks"), QStringLiteral("Cancel")};
        if (environment.alert(alert) != 0)
            return false;
        // Reached after the last question has been answered, so tasks are not stopped for a close
        // that is then refused.
        if (state.cancelAllTasks)
            state.cancelAllTasks();
    }
    return true;
}

bool Document::changeHistoryHasUnsavedEdits() const
{
    // The page is held weakly; once it is destroyed the pointer is null and there is nothing
    // unsaved to ask about.
    const ChangeHistoryPage* page = m_changeHistoryPage.data();
    return page && page->hasUnsavedEdits();
}

bool Document::confirmDiscardUnsavedChanges()
{
    // The namespace is needed: inside the class the bare name means this method, which would call
    // itself without end.
    return vorn::confirmDiscardUnsavedChanges();
}

void Document::close()
{
    // Uses the same id that registerAssets claimed the assets under; without an installed hook
    // nothing happens.
    if (const auto& release = DocumentEnvironment::current().releaseChartAssetClaims)
        release(m_id);
}

} // namespace vorn

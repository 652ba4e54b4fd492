/*
 * Carries out changes to a document's items: creating, adding, hiding, removing, renaming,
 * replacing and ordering them in folders. insertItem and removeItems do the shared work on the
 * item list, canvas, selection and tabs and announce it, but register no undo; addItem,
 * deleteItems and replaceItem wrap them and do. Undo actions call back into the same methods, and
 * what they register while running serves as the redo. The manager needs setDocument first:
 * without a document, the methods that edit items leave them as they are.
 */
#include "VornTrevani/Document/DocumentItemsManager.h"

#include "DocumentLogging.h"

#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentTabBar.h"
#include "VornTrevani/Document/FrameAdvisories.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/ItemReferences.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QString>

#include <algorithm>
#include <set>

namespace vorn {

namespace {

// The document's managers whose records refer to items.
std::vector<ItemReferences*> referenceHolders(const Document& document)
{
    std::vector<ItemReferences*> holders;
    // A manager takes part simply by also deriving from ItemReferences, which the cast discovers
    // at run time. The pointers are borrowed from the document.
    for (DocumentManager* manager : document.managers())
        if (auto* references = dynamic_cast<ItemReferences*>(manager))
            holders.push_back(references);
    return holders;
}

} // namespace

DocumentItemsManager::DocumentItemsManager(DocumentServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

Document* DocumentItemsManager::document() const
{
    return static_cast<Document*>(m_document.data());
}

void DocumentItemsManager::setDocument(Document* document)
{
    m_document = document;
}

void DocumentItemsManager::setVisibleItems(std::vector<AnyDocumentItem> items)
{
    assignAndNotifyAlways(this, m_visibleItems, std::move(items), &DocumentItemsManager::visibleItemsChanged);
}

std::string DocumentItemsManager::normalizedName(const std::string& name)
{
    // Composed form makes "é" as a single character equal to "e" followed by a combining accent.
    // Case still counts, so "Sales" and "sales" are different names.
    return QString::fromStdString(name).normalized(QString::NormalizationForm_C).toStdString();
}

void DocumentItemsManager::writeBack()
{
    // Hands the same list back after an item was changed in place, so that the document takes note
    // and the visible items are rebuilt. There is no null check: callers must have made sure of
    // the document.
    Document* doc = document();
    doc->setItems(doc->items());
    doc->refreshVisibleItems();
}

void DocumentItemsManager::registerUndo(const std::function<void(DocumentItemsManager&)>& action)
{
    Document* doc = document();
    if (!doc)
        return;
    // The undo manager may keep the action longer than this object lives, so the action holds a
    // guarded pointer and does nothing once the manager is gone.
    QPointer<DocumentItemsManager> self(this);
    doc->undoManager().registerUndo(this, [self, action] {
        if (self)
            action(*self);
    });
}

void DocumentItemsManager::setRootOrder(std::vector<Uuid> order)
{
    rootOrder = std::move(order);
    // The order is stored even without a document; just the announcement is left out.
    if (Document* doc = document())
        emit doc->itemChange(DocumentItemChange::rootOrderChanged());
}

// --- Naming

std::string DocumentItemsManager::uniqueName(const std::string& baseName) const
{
    const Document* doc = document();
    if (!doc) {
        qCInfo(lcDocument) << "WARNING: Create item without a document.";
        return baseName;
    }
    // Hidden items are still in the document's list, so their names count as taken and showing
    // them again brings no clash.
    std::set<std::string> taken;
    for (const DocumentItemPtr& item : doc->items())
        taken.insert(normalizedName(item->name()));
    if (!taken.count(normalizedName(baseName)))
        return baseName;
    // With "Sales" and "Sales_1" taken, the base name "Sales" gives "Sales_2". The set of taken
    // names is finite, so the loop ends.
    for (unsigned long long n = 1;; ++n) {
        std::string candidate = baseName + "_" + std::to_string(n);
        if (!taken.count(normalizedName(candidate)))
            return candidate;
    }
}

std::optional<std::string> DocumentItemsManager::checkNameAvailability(const DocumentItem* item, const std::string& name) const
{
    // A returned text is the message for the user; nullopt means the name is free.
    if (name.empty())
        return tr("New name cannot be empty.").toStdString();
    const Document* doc = document();
    if (!doc)
        return tr("Unable to check new name.").toStdString();
    const std::string wanted = normalizedName(name);
    // The item itself is skipped, so giving it its present name is allowed. With a null item the
    // name is compared with every item's.
    for (const DocumentItemPtr& other : doc->items())
        if ((!item || other->id() != item->id()) && normalizedName(other->name()) == wanted)
            return tr("\"%1\" is already taken. Please choose a different name.").arg(QString::fromStdString(name)).toStdString();
    return std::nullopt;
}

// --- Creating and adding

std::shared_ptr<DataFrame> DocumentItemsManager::createFrame(const AnyFlowSource& source, std::optional<QRectF> rect)
{
    // The frame is built for the document but not put in its list; the caller does that, for
    // example through addItem. Without a canvas, a missing rect stays missing.
    Document* doc = document();
    if (!doc)
        return nullptr;
    const std::string name = uniqueName(source.title());
    if (!rect)
        if (DocumentCanvas* canvas = doc->canvas())
            rect = canvas->visibleContentRect();
    auto frame = DataFrame::make(doc, FlowDataFrame::make(Uuid::random(), name, source), rect);
    // Sets up the controller ahead of time. It is bound in insertItem, once the frame is in the
    // list.
    doc->frameController(*frame);
    if (m_services.applyDictionaryDefaults)
        m_services.applyDictionaryDefaults(*frame);
    return frame;
}

void DocumentItemsManager::addItem(const std::vector<DocumentItemPtr>& items, bool autoFocus)
{
    if (!document()) {
        m_services.capture(QStringLiteral("AddItem: document should not be nil"));
        return;
    }
    insertItem(items, autoFocus);
    // The action holds shared pointers, so the items stay alive after they leave the document.
    // Undoing goes through deleteItems, which registers its own way back.
    registerUndo([items](DocumentItemsManager& manager) { manager.deleteItems(items, true); });
}

void DocumentItemsManager::insertItem(const std::vector<DocumentItemPtr>& items, bool autoFocus)
{
    Document* doc = document();
    if (!doc)
        return;
    // Serves new items and hidden ones alike. If A is in the list but hidden and B is new, A is
    // shown again and only B is appended.
    for (const DocumentItemPtr& item : items)
        item->setHidden(false);
    std::vector<Uuid> ids;
    for (const DocumentItemPtr& item : items)
        ids.push_back(item->id());
    const std::set<Uuid> idSet(ids.begin(), ids.end());

    std::vector<DocumentItemPtr> toAppend = items;
    // Walks a copy, because writeBack sets the document's list inside the loop and could
    // invalidate iterators into it.
    for (const DocumentItemPtr& existing : std::vector<DocumentItemPtr>(doc->items())) {
        if (!idSet.count(existing->id()))
            continue;
        // Matching is by id, so the object in the list is shown even if the caller passed a
        // different one with the same id.
        existing->setHidden(false);
        writeBack();
        std::erase_if(toAppend, [&](const DocumentItemPtr& item) { return item->id() == existing->id(); });
    }
    auto list = doc->items();
    list.insert(list.end(), toAppend.begin(), toAppend.end());
    doc->setItems(std::move(list));
    doc->refreshVisibleItems();
    for (const DocumentItemPtr& item : toAppend) {
        item->setDocument(doc);
        // In the document and set up: the frame's controller starts.
        if (auto* frame = dynamic_cast<DataFrame*>(item.get()))
            doc->bindFrameController(*frame);
    }
    // The canvas gets all items, not just the appended ones, since hiding took the elements of
    // hidden items off it as well.
    if (DocumentCanvas* canvas = doc->canvas())
        canvas->addElements(items, autoFocus);
    emit doc->itemChange(DocumentItemChange::itemsAdded(ids));
    doc->noteUndoableChange();
}

// --- Hiding and deleting

std::vector<DocumentItemPtr> DocumentItemsManager::linkedCharts(const std::vector<DocumentItemPtr>& items,
    const std::vector<DocumentItemPtr>& allItems)
{
    // Adds the items whose dataset is one of the given frames: with chart C built on frame F, [F]
    // becomes [F, C]. It makes one pass and looks only at frames in the original list.
    std::set<Uuid> frameIds;
    for (const DocumentItemPtr& item : items)
        if (item->type() == DocumentItemType::Frame)
            frameIds.insert(item->id());
    if (frameIds.empty())
        return items;
    std::vector<DocumentItemPtr> result = items;
    for (const DocumentItemPtr& item : allItems) {
        const std::optional<Uuid> dataset = item->datasetFrameId();
        if (!dataset || !frameIds.count(*dataset))
            continue;
        // A chart may have been chosen along with its frame, and must not be listed twice.
        const bool listed = std::any_of(result.begin(), result.end(), [&](const DocumentItemPtr& r) { return r->id() == item->id(); });
        if (!listed)
            result.push_back(item);
    }
    return result;
}

void DocumentItemsManager::deleteItems(const std::vector<DocumentItemPtr>& items, bool remove)
{
    Document* doc = document();
    if (!doc) {
        m_services.capture(QStringLiteral("DeleteItems: document should not be nil"));
        return;
    }
    std::vector<DocumentItemPtr> acting = items;
    // What puts back the records that refer to removed items (the canvas's
    // connections), taken before they go.
    std::vector<std::function<void(Document&)>> restorers;
    // Hiding leaves linked charts and records alone, so only a removal needs the wider list and
    // the restorers.
    if (remove) {
        acting = linkedCharts(items, doc->items());
        std::vector<Uuid> ids;
        for (const DocumentItemPtr& item : acting)
            ids.push_back(item->id());
        for (ItemReferences* references : referenceHolders(*doc))
            restorers.push_back(references->restorer(ids));
    }
    // The tabs the items showed in, taken before they close: the undo opens
    // them again, as the user had them.
    std::function<void()> reopenTabs;
    if (DocumentTabBar* tabBar = doc->tabBar())
        reopenTabs = tabBar->tabsReopener(acting);
    removeItems(acting, remove, true);
    // Undoing shows or re-adds the items. The redo of a hide hides again; the
    // redo of a removal removes again.
    registerUndo([acting, restorers, remove, reopenTabs](DocumentItemsManager& manager) {
        if (!manager.document())
            return;
        // The items go back first, since the restored records and reopened tabs refer to them.
        manager.insertItem(acting, true);
        // The redo runs the whole of deleteItems again, so it takes fresh restorers and registers
        // the next undo.
        manager.registerUndo([acting, remove](DocumentItemsManager& again) { again.deleteItems(acting, remove); });
        for (const auto& restore : restorers)
            if (Document* owner = manager.document())
                restore(*owner);
        if (reopenTabs && manager.document())
            reopenTabs();
    });
}

void DocumentItemsManager::removeItems(const std::vector<DocumentItemPtr>& items, bool remove, bool closeTabs)
{
    Document* doc = document();
    if (!doc)
        return;
    std::vector<Uuid> ids;
    for (const DocumentItemPtr& item : items)
        ids.push_back(item->id());
    const std::set<Uuid> idSet(ids.begin(), ids.end());

    // A removal takes the items out of the list and then drops their controllers and the records
    // that refer to them. Hiding keeps all of that and only sets a flag, which is what lets
    // insertItem show them again.
    if (remove) {
        auto kept = doc->items();
        std::erase_if(kept, [&](const DocumentItemPtr& item) { return idSet.count(item->id()) > 0; });
        doc->setItems(std::move(kept));
        doc->refreshVisibleItems();
        for (const Uuid& id : ids) {
            doc->removeFrameController(id);
            emit doc->localSourcesChanged();
            for (ItemReferences* references : referenceHolders(*doc))
                references->dropReferencesTo(id);
        }
    } else {
        // A copy again, as writeBack sets the list during the loop.
        for (const DocumentItemPtr& item : std::vector<DocumentItemPtr>(doc->items())) {
            if (!idSet.count(item->id()))
                continue;
            item->setHidden(true);
            writeBack();
        }
    }
    if (DocumentCanvas* canvas = doc->canvas())
        canvas->removeElements(ids);
    // replaceItem passes false, having already handed the old item's tab to the new one. Folders
    // are left out, and a list of folders alone closes nothing.
    if (closeTabs) {
        std::vector<DocumentItemPtr> tabbed;
        for (const DocumentItemPtr& item : items)
            if (item->type() != DocumentItemType::Folder)
                tabbed.push_back(item);
        if (!tabbed.empty())
            if (DocumentTabBar* tabBar = doc->tabBar())
                tabBar->closeTabs(tabbed);
    }
    // Clears the whole selection, including items that were not removed.
    doc->updateSelectionManager([](DocumentSelectionManager& selection) { selection.select({}); });
    emit doc->itemChange(DocumentItemChange::itemsRemoved(ids));
    doc->noteUndoableChange();
}

// --- Renaming

std::optional<std::string> DocumentItemsManager::renameItem(const Uuid& id, const std::string& name, UndoManager* undoManager)
{
    Document* doc = document();
    if (!doc)
        return tr("Item not found.").toStdString();
    DocumentItemPtr item = doc->item(id);
    if (!item)
        return tr("Item not found.").toStdString();
    if (auto message = checkNameAvailability(item.get(), name))
        return message;
    // Registered only after the checks pass, so a refused name leaves no undo step. The action
    // keeps the id and looks the item up when it runs; renaming back through the same undo manager
    // registers the redo.
    if (undoManager) {
        const std::string oldName = item->name();
        QPointer<DocumentItemsManager> self(this);
        undoManager->registerUndo(this, [self, id, oldName, undoManager] {
            if (self)
                (void)self->renameItem(id, oldName, undoManager);
        });
    }
    item->setName(name);
    writeBack();
    if (DocumentTabBar* tabBar = doc->tabBar())
        tabBar->renameTabs(id, name);
    if (auto* advisories = doc->manager<FrameAdvisories>())
        advisories->renameFrame(id, name);
    emit itemRenamed(id, QString::fromStdString(name));
    emit doc->itemChange(DocumentItemChange::itemRenamed(id));
    // A rename on the document's own undo manager counts as an undoable change. With another
    // manager or none, the document's change count is raised directly.
    if (undoManager == &doc->undoManager())
        doc->noteUndoableChange();
    else
        doc->updateChangeCount(Document::ChangeKind::done);
    return std::nullopt;
}

// --- Replacing

void DocumentItemsManager::replaceItem(const DocumentItemPtr& oldItem, const DocumentItemPtr& newItem)
{
    Document* doc = document();
    if (!doc)
        return;
    UndoManager& undo = doc->undoManager();
    // Groups what is registered up to endUndoGrouping into a single undo step.
    undo.beginUndoGrouping();
    QRectF rect;
    // Must be read before removeItems takes the old element off the canvas. An old item without an
    // element gives the visible area, and without a canvas the rect stays empty.
    if (DocumentCanvas* canvas = doc->canvas())
        rect = canvas->elementRect(oldItem->id()).value_or(canvas->visibleContentRect());
    newItem->setRect(rect);
    newItem->setName(oldItem->name());
    if (DocumentTabBar* tabBar = doc->tabBar())
        tabBar->replaceTab(oldItem->id(), *newItem);
    // Calls removeItems rather than deleteItems, so charts built on the old item stay and no
    // separate undo is registered. The one below swaps the two items back.
    removeItems({oldItem}, true, false);
    insertItem({newItem}, true);
    registerUndo([oldItem, newItem](DocumentItemsManager& manager) { manager.replaceItem(newItem, oldItem); });
    undo.endUndoGrouping();
}

// --- Folders

void DocumentItemsManager::removeFromFolder(const Uuid& folderId, const Uuid& itemId)
{
    Document* doc = document();
    if (!doc)
        return;
    auto folder = std::dynamic_pointer_cast<DataFolder>(doc->item(folderId));
    if (!folder)
        return;
    auto children = folder->childrenIds();
    // Only the folder's list of children changes; the item itself stays in the document.
    std::erase(children, itemId);
    folder->setChildrenIds(std::move(children));
    writeBack();
    emit doc->itemChange(DocumentItemChange::folderChildrenChanged(folderId));
    doc->updateChangeCount(Document::ChangeKind::done);
}

void DocumentItemsManager::moveItems(const Uuid& folderId, const Uuid& itemId, long index)
{
    Document* doc = document();
    if (!doc)
        return;
    auto folder = std::dynamic_pointer_cast<DataFolder>(doc->item(folderId));
    if (!folder)
        return;
    auto children = folder->childrenIds();
    // The index counts positions after the item is taken out. In [A, B, C], moving A to 1 gives
    // [B, A, C] and to 2 gives [B, C, A]. A negative index or one past the end appends. An item
    // not yet in the folder is simply added.
    std::erase(children, itemId);
    if (index < 0 || size_t(index) > children.size())
        children.push_back(itemId);
    else
        children.insert(children.begin() + index, itemId);
    folder->setChildrenIds(std::move(children));
    writeBack();
    emit doc->itemChange(DocumentItemChange::folderChildrenChanged(folderId));
    doc->updateChangeCount(Document::ChangeKind::done);
}

std::shared_ptr<DataFolder> DocumentItemsManager::parentFolder(const Uuid& itemId) const
{
    const Document* doc = document();
    if (!doc)
        return nullptr;
    // Looks at direct children only and returns the first folder in list order that holds the id.
    for (const DocumentItemPtr& item : doc->items())
        if (auto folder = std::dynamic_pointer_cast<DataFolder>(item))
            if (std::find(folder->childrenIds().begin(), folder->childrenIds().end(), itemId) != folder->childrenIds().end())
                return folder;
    return nullptr;
}

void DocumentItemsManager::showInFinder(const std::vector<Uuid>& ids)
{
    Document* doc = document();
    if (!doc)
        return;
    // Ids that are not frames, and frames whose source is not a local file, are passed over
    // silently.
    for (const Uuid& id : ids) {
        const auto frame = std::dynamic_pointer_cast<DataFrame>(doc->item(id));
        if (!frame)
            continue;
        const auto* local = frame->flowDataFrame()->source().as<LocalFlowSource>();
        if (!local)
            continue;
        const QString path = QString::fromStdString(local->url().path());
        // The path is captured by value because the posted call may run after this method has
        // returned.
        postToMain(this, [this, path] {
            m_services.track(QStringLiteral("Show File In Finder"));
            if (m_services.revealFile)
                m_services.revealFile(path);
        });
    }
}

Json DocumentItemsManager::toJson() const
{
    Json order = Json::array();
    // The qualified name is needed because the member toJson hides the free functions of that
    // name.
    for (const Uuid& id : rootOrder)
        order.push_back(vorn::toJson(id));
    Json out = Json::object();
    out["rootOrder"] = std::move(order);
    return out;
}

std::unique_ptr<DocumentItemsManager> DocumentItemsManager::fromJson(const Json& value)
{
    json::requireObject(value, "the items manager");
    // The new manager has no document and default services, so setDocument must follow before it
    // can edit items. A missing "rootOrder" leaves the order empty, and the ids are not compared
    // with any items here.
    auto manager = std::make_unique<DocumentItemsManager>();
    if (const Json* order = json::optionalMember(value, "rootOrder")) {
        json::requireArray(*order, "\"rootOrder\"");
        for (const Json& id : *order)
            manager->rootOrder.push_back(uuidFromJson(id, "a root order id"));
    }
    return manager;
}

} // namespace vorn

/*
 * Keeps the outline's rows in step with the document and turns commands on those rows into
 * document changes. Changes made elsewhere arrive in handleItemChange, which patches rows or
 * rebuilds the tree. Commands raise m_isPerformingLocalUpdate while they work, so their own
 * changes are not handled there, and then bring the rows up to date themselves. Those that move
 * rows capture the placement before and after and register the two as an undo pair. Open rows are
 * remembered by id, since a rebuild replaces the nodes, and the open folders are mirrored into the
 * items manager.
 */
#include "VornTrevani/Sidebar/ProjectOutline.h"

#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/SheetRequests.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>

namespace vorn {

namespace {

// Everything a command registers is one undo step.
class UndoGroup {
public:
    // The manager may be null, as undoManager() gives when the document is gone; the group then
    // does nothing at either end.
    explicit UndoGroup(UndoManager* undo)
        : m_undo(undo)
    {
        if (m_undo)
            m_undo->beginUndoGrouping();
    }
    ~UndoGroup()
    {
        if (m_undo)
            m_undo->endUndoGrouping();
    }
    // A copy would end the same group a second time.
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    UndoManager* m_undo;
};

// The placement's undo: applies `before` and registers the one that applies
// `after`. Through the outline when it is still there (one reload), else on
// the document alone.
void registerPlacementUndo(Document& document, QPointer<ProjectOutline> outline, const NavigationPlacement& before,
    const NavigationPlacement& after, const QString& actionName)
{
    // A QPointer turns null when its object is destroyed, so an action that outlives the document
    // returns early, and one that outlives the outline still works on the document.
    QPointer<Document> owner(&document);
    UndoManager& undo = document.undoManager();
    undo.registerUndo(document.itemsManager(), [owner, outline, before, after, actionName] {
        if (!owner)
            return;
        if (outline)
            outline->applyPlacement(before);
        else
            applyNavigationPlacement(*owner, before);
        // Registered while the undo runs, with the two placements swapped, this becomes the redo;
        // running that swaps them back, so the pair serves any number of steps in both directions.
        registerPlacementUndo(*owner, outline, after, before, actionName);
    });
    undo.setActionName(actionName.toStdString());
}

// Sets the flag for the scope of a command.
class LocalUpdate {
public:
    // The earlier value is kept and put back, rather than false, so an inner scope leaves the flag
    // raised for the outer one.
    explicit LocalUpdate(bool& flag)
        : m_flag(flag)
        , m_was(std::exchange(flag, true))
    {
    }
    ~LocalUpdate() { m_flag = m_was; }
    LocalUpdate(const LocalUpdate&) = delete;
    LocalUpdate& operator=(const LocalUpdate&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

ProjectOutline::ProjectOutline(Document& document, AddFiles addFiles, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_addFiles(std::move(addFiles))
{
    // An empty handler is replaced here, so acceptDrop can call m_addFiles without a check.
    if (!m_addFiles)
        m_addFiles = [](Document& owner, const QStringList& paths) { addLocalFileSources(owner, paths); };
    m_model = new ProjectOutlineModel(this);
    m_selection = new QItemSelectionModel(m_model, this);
    m_menu = new SidebarNavigationMenu(document, *this, this);
    // The model is a child object and is deleted only in the QObject base destructor, when this
    // class's own members are already gone; the handlers therefore go through a guarded pointer.
    QPointer<ProjectOutline> self(this);
    m_model->setHandlers({
        [self](const Uuid& id, const QString& name) { return self && self->commitRename(id, name); },
        [self](const QModelIndexList& indexes) -> QMimeData* {
            if (!self)
                return nullptr;
            std::vector<ProjectNavigationNode*> dragged;
            for (const QModelIndex& index : indexes)
                if (ProjectNavigationNode* node = ProjectOutlineModel::nodeOf(index))
                    dragged.push_back(node);
            // In row order, as the rows are dragged.
            const std::vector<ProjectNavigationNode*> shown = self->displayedNodes();
            // A node inside a closed folder is not among the displayed rows and gets the end
            // position, so it sorts after the others.
            const auto rowOf = [&](const ProjectNavigationNode* node) {
                return std::find(shown.begin(), shown.end(), node) - shown.begin();
            };
            std::stable_sort(dragged.begin(), dragged.end(), [&](auto* a, auto* b) { return rowOf(a) < rowOf(b); });
            std::vector<Uuid> ids;
            for (const ProjectNavigationNode* node : dragged)
                ids.push_back(node->id());
            return self->mimeData(ids);
        },
        [self](const QMimeData* data, ProjectNavigationNode* target, int row, bool perform) {
            if (!self)
                return Qt::IgnoreAction;
            // With perform false only the answer is worked out and nothing changes. On a real
            // drop, a refusal by acceptDrop turns the answer into IgnoreAction.
            const Qt::DropAction action = self->validateDrop(data, target, row);
            if (perform && action != Qt::IgnoreAction && !self->acceptDrop(data, target, row))
                return Qt::IgnoreAction;
            return action;
        },
    });
    connect(&document, &Document::itemChange, this, &ProjectOutline::handleItemChange);
    // The folders open when the project was saved.
    m_expanded = document.itemsManager()->expandedFolderIds;
    // The saved open folders must be read before this call: reloadTree prunes m_expanded and
    // writes it back over expandedFolderIds, so an empty set here would wipe what was saved.
    reloadTree();
    // The highlight follows the tab shown (a read project brings its own tabs).
    connect(&document, &Document::managersReplaced, this, &ProjectOutline::bindTabs);
    bindTabs();
}

void ProjectOutline::bindTabs()
{
    // Called again whenever the managers are replaced; dropping the old connection first keeps a
    // single tab manager in charge of the highlight. On the first call the connection is empty and
    // this does nothing.
    disconnect(m_tabsConnection);
    if (DocumentTabBarManager* tabs = m_document ? tabBarManager(*m_document) : nullptr)
        m_tabsConnection = connect(tabs, &DocumentTabBarManager::selectedTabChanged, this, &ProjectOutline::followSelectedTab);
}

std::optional<Uuid> ProjectOutline::itemOfSelectedTab() const
{
    const Document* document = m_document.data();
    const DocumentTabBarManager* tabs = document ? tabBarManager(*document) : nullptr;
    const DocumentTabBarItemPtr tab = tabs ? tabs->selectedTab() : nullptr;
    if (!tab)
        return std::nullopt;
    if (document->item(tab->id()))
        return tab->id();
    // A page of a frame (its change history, profile, dictionary) stands
    // for the frame, its id derived from the frame's with the page's kind.
    const std::string kind(tab->itemType().name());
    // The page id is not taken apart: each frame's id for this kind is derived anew and compared
    // with the tab's.
    for (const auto& frame : document->frames())
        if (derivedUuid(frame->id(), kind) == tab->id())
            return frame->id();
    return std::nullopt;
}

void ProjectOutline::followSelectedTab()
{
    // The row of the item the tab shows, alone; none for a tab of no item
    // (the canvas) or an item inside a closed folder, so that the highlight
    // never names another item than the one shown.
    const std::optional<Uuid> shown = itemOfSelectedTab();
    // nodes() looks at displayed rows only, which is what rules out an item inside a closed
    // folder.
    if (shown && !nodes({*shown}).empty()) {
        // Left alone when it is already the only selection, because selectNode would also scroll
        // the view.
        if (selectedIds() != std::vector<Uuid>{*shown})
            selectNode(*shown);
        return;
    }
    m_selection->clearSelection();
}

ProjectOutline::~ProjectOutline() = default;

Document* ProjectOutline::document() const
{
    return m_document.data();
}

UndoManager* ProjectOutline::undoManager() const
{
    return m_document ? &m_document->undoManager() : nullptr;
}

// Searches the whole tree, closed folders included, while nodes() sees displayed rows only. A
// rebuild replaces the nodes, so the pointer must not be kept across reloadTree.
ProjectNavigationNode* ProjectOutline::node(const Uuid& id) const
{
    return ProjectNavigationNode::find(m_model->rootNodes(), id);
}

std::vector<Uuid> ProjectOutline::rootIds() const
{
    std::vector<Uuid> ids;
    for (const ProjectNavigationNodePtr& node : m_model->rootNodes())
        ids.push_back(node->id());
    return ids;
}

// --- Following the document

void ProjectOutline::reloadTree()
{
    if (!m_document)
        return;
    // A rebuild would replace the row whose name is being typed, so it is noted and made up for in
    // setEditing.
    if (m_isEditing) {
        m_needsReloadAfterEditing = true;
        return;
    }
    // Taken as ids before the reset, since the selected indexes refer to nodes that are about to
    // be replaced.
    const std::vector<Uuid> selected = selectedIds();
    DocumentItemsManager& items = *m_document->itemsManager();
    m_model->resetRootNodes(ProjectNavigationNode::buildTree(items.visibleItems(), items.rootOrder));
    // Only the ids still in the tree are remembered.
    std::set<Uuid> expanded;
    for (const Uuid& id : m_expanded)
        if (node(id))
            expanded.insert(id);
    // An id dropped here is forgotten: a folder that leaves the tree and is restored later comes
    // back closed.
    m_expanded = std::move(expanded);
    storeExpansion();
    // The new rows carry no open state of their own, so the view is asked again for each
    // remembered one, parents before their children.
    for (const ProjectNavigationNodePtr& root : m_model->rootNodes())
        restoreExpansion(*root);
    std::vector<Uuid> shown;
    for (const ProjectNavigationNode* each : nodes(std::set<Uuid>(selected.begin(), selected.end())))
        shown.push_back(each->id());
    if (!shown.empty())
        selectNodes(shown);
}

void ProjectOutline::restoreExpansion(const ProjectNavigationNode& node)
{
    if (m_expanded.count(node.id()))
        emit expansionRequested(m_model->indexOf(&node), true);
    for (const ProjectNavigationNodePtr& child : node.children())
        restoreExpansion(*child);
}

void ProjectOutline::handleItemChange(const DocumentItemChange& change)
{
    if (m_isPerformingLocalUpdate)
        return;
    // Even a rename or a removal is not patched in while a name is edited; one full reload
    // afterwards covers however many changes came in.
    if (m_isEditing) {
        m_needsReloadAfterEditing = true;
        return;
    }
    switch (change.kind) {
    case DocumentItemChange::Kind::itemRenamed:
        for (const Uuid& id : change.ids)
            refreshNode(id);
        return;
    case DocumentItemChange::Kind::itemsAdded:
        insertNodes(change.ids);
        return;
    case DocumentItemChange::Kind::itemsRemoved:
        removeNodes(change.ids);
        return;
    // A move can touch the old parent, the new one and the order in both, so the tree is rebuilt
    // instead of patched.
    case DocumentItemChange::Kind::itemMoved:
    case DocumentItemChange::Kind::folderChildrenChanged:
        reloadTree();
        return;
    }
}

void ProjectOutline::refreshNode(const Uuid& id)
{
    ProjectNavigationNode* found = node(id);
    const auto& visible = m_document->itemsManager()->visibleItems();
    const auto item = std::find_if(visible.begin(), visible.end(), [&](const AnyDocumentItem& each) { return each.id == id; });
    // A row without a visible item, or an item without a row, means that tree and document have
    // drifted apart, which patching one row cannot mend.
    if (!found || item == visible.end()) {
        reloadTree();
        return;
    }
    found->item = *item;
    m_model->nodeChanged(*found);
}

void ProjectOutline::insertNodes(const std::vector<Uuid>& ids)
{
    if (!m_document)
        return;
    std::map<Uuid, AnyDocumentItem> byId;
    for (const AnyDocumentItem& item : m_document->itemsManager()->visibleItems())
        byId.emplace(item.id, item);
    std::vector<ProjectNavigationNodePtr> added;
    // node(id) does not see the rows gathered in this loop until they are appended, so an id given
    // twice is caught by this set.
    std::set<Uuid> taken;
    for (const Uuid& id : ids) {
        const auto item = byId.find(id);
        // An item that already has a row (shown again) keeps it.
        if (item == byId.end() || node(id) || !taken.insert(id).second)
            continue;
        added.push_back(std::make_shared<ProjectNavigationNode>(item->second));
    }
    m_model->appendRootNodes(added);
    // New rows go to the end of the top level. Their ids are stored at once, as the next buildTree
    // would otherwise rank them as unlisted.
    storeRootOrder();
    if (!added.empty())
        selectNode(added.back()->id());
}

void ProjectOutline::removeNodes(const std::vector<Uuid>& ids)
{
    // Row numbers are taken from this list as it was before the first removal. Its raw pointers
    // may refer to nodes freed in the loop, so they are only compared, never followed.
    const std::vector<ProjectNavigationNode*> shownBefore = displayedNodes();
    long smallestRow = -1;
    bool removed = false;
    for (const Uuid& id : ids) {
        ProjectNavigationNode* found = node(id);
        if (!found)
            continue;
        if (const auto row = std::find(shownBefore.begin(), shownBefore.end(), found); row != shownBefore.end()) {
            const long index = long(row - shownBefore.begin());
            smallestRow = smallestRow < 0 ? index : std::min(smallestRow, index);
        }
        m_model->removeNode(*found);
        removed = true;
    }
    if (!removed)
        return;
    storeRootOrder();
    const std::vector<ProjectNavigationNode*> shown = displayedNodes();
    if (shown.empty())
        return;
    // Selects the row above the topmost removed one: with rows 3 and 5 removed, row 2. Removing
    // row 0 gives -1, clamped to the new first row. If no removed row was displayed, the last row
    // is taken.
    const long row = smallestRow < 0 ? long(shown.size()) - 1 : std::clamp(smallestRow - 1, 0L, long(shown.size()) - 1);
    selectNode(shown[size_t(row)]->id());
}

void ProjectOutline::storeRootOrder()
{
    if (!m_document)
        return;
    // Any change notice that setRootOrder causes would otherwise reach handleItemChange and
    // rebuild a tree that is already right.
    const LocalUpdate local(m_isPerformingLocalUpdate);
    m_document->itemsManager()->setRootOrder(rootIds());
}

// --- Expansion and selection

void ProjectOutline::setExpanded(const Uuid& id, bool expanded)
{
    // Only records the state; expand() is the one that also asks the view to open the row.
    if (expanded)
        m_expanded.insert(id);
    else
        m_expanded.erase(id);
    storeExpansion(id, expanded);
}

void ProjectOutline::storeExpansion()
{
    // Folders only: what the project stores is which folders are open.
    if (!m_document)
        return;
    // Built anew from the tree and then swapped in, so ids without a folder row disappear from the
    // stored set.
    std::set<Uuid> folders;
    // Held in a std::function because the walk calls itself, which a lambda stored in an auto
    // variable cannot do by name.
    const std::function<void(const std::vector<ProjectNavigationNodePtr>&)> walk
        = [&](const std::vector<ProjectNavigationNodePtr>& level) {
              for (const ProjectNavigationNodePtr& each : level) {
                  if (each->isFolder() && m_expanded.count(each->id()))
                      folders.insert(each->id());
                  walk(each->children());
              }
          };
    walk(m_model->rootNodes());
    m_document->itemsManager()->expandedFolderIds = std::move(folders);
}

void ProjectOutline::storeExpansion(const Uuid& id, bool expanded)
{
    if (!m_document)
        return;
    std::set<Uuid>& folders = m_document->itemsManager()->expandedFolderIds;
    // Closing needs no lookup, so an id whose row is gone can still be erased. Opening something
    // that is not a folder ends in the erase as well.
    const ProjectNavigationNode* found = expanded ? node(id) : nullptr;
    if (found && found->isFolder())
        folders.insert(id);
    else
        folders.erase(id);
}

void ProjectOutline::expand(const Uuid& id)
{
    // Remembered even if there is no row yet; the next reloadTree opens it, provided the id is in
    // the tree by then.
    m_expanded.insert(id);
    storeExpansion(id, true);
    if (ProjectNavigationNode* found = node(id))
        emit expansionRequested(m_model->indexOf(found), true);
}

// Flattens the tree into the rows from top to bottom, going by m_expanded and not by asking the
// view. An open A with a1 and a2, followed by B, gives [A, a1, a2, B]; with A closed it is [A, B].
// Positions in this list are the row numbers used for ordering and for choosing the next
// selection.
std::vector<ProjectNavigationNode*> ProjectOutline::displayedNodes() const
{
    std::vector<ProjectNavigationNode*> shown;
    const std::function<void(const std::vector<ProjectNavigationNodePtr>&)> walk = [&](const auto& level) {
        for (const ProjectNavigationNodePtr& each : level) {
            shown.push_back(each.get());
            if (m_expanded.count(each->id()))
                walk(each->children());
        }
    };
    walk(m_model->rootNodes());
    return shown;
}

std::vector<ProjectNavigationNode*> ProjectOutline::selectedNodes() const
{
    // Used for membership only; the order comes from the displayed rows, since selection models
    // promise none. A selected row inside a closed folder is thereby left out.
    std::set<const ProjectNavigationNode*> selected;
    for (const QModelIndex& index : m_selection->selectedIndexes())
        selected.insert(ProjectOutlineModel::nodeOf(index));
    std::vector<ProjectNavigationNode*> inOrder;
    for (ProjectNavigationNode* shown : displayedNodes())
        if (selected.count(shown))
            inOrder.push_back(shown);
    return inOrder;
}

std::vector<Uuid> ProjectOutline::selectedIds() const
{
    std::vector<Uuid> ids;
    for (const ProjectNavigationNode* each : selectedNodes())
        ids.push_back(each->id());
    return ids;
}

// The result is in row order whatever order the ids had, and leaves out ids that are unknown or
// inside a closed folder.
std::vector<ProjectNavigationNode*> ProjectOutline::nodes(const std::set<Uuid>& ids) const
{
    std::vector<ProjectNavigationNode*> found;
    for (ProjectNavigationNode* shown : displayedNodes())
        if (ids.count(shown->id()))
            found.push_back(shown);
    return found;
}

void ProjectOutline::selectNode(const Uuid& id)
{
    selectNodes({id});
}

void ProjectOutline::selectNodes(const std::vector<Uuid>& ids)
{
    const std::vector<ProjectNavigationNode*> shown = nodes(std::set<Uuid>(ids.begin(), ids.end()));
    // If none of the ids is displayed, the present selection stays as it is.
    if (shown.empty())
        return;
    QItemSelection selection;
    for (const ProjectNavigationNode* each : shown) {
        const QModelIndex index = m_model->indexOf(each);
        selection.select(index, index);
    }
    const QModelIndex last = m_model->indexOf(shown.back());
    // Moves the current row without touching the selection, so that the select call below replaces
    // the selection in one go.
    m_selection->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    m_selection->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit scrollRequested(last);
}

// --- Renaming

void ProjectOutline::beginRenaming(const Uuid& id)
{
    ProjectNavigationNode* found = node(id);
    if (!found)
        return;
    // A row inside a closed folder is found by node() but not selected here, so callers open the
    // parent first.
    selectNode(id);
    emit editRequested(m_model->indexOf(found));
}

void ProjectOutline::setEditing(bool editing)
{
    m_isEditing = editing;
    // The flag is already lowered at this point; were it still set, reloadTree would put itself
    // off once more. The exchange clears the note, so one edit causes one reload at most.
    if (!editing && std::exchange(m_needsReloadAfterEditing, false))
        reloadTree();
}

// Returns true only if the document took the name. An empty or unchanged name is dropped without a
// message, while a refusal by the items manager is shown with its reason.
bool ProjectOutline::commitRename(const Uuid& id, const QString& typed)
{
    Document* document = m_document.data();
    const DocumentItemPtr item = document ? document->item(id) : nullptr;
    if (!item)
        return false;
    const QString name = typed.trimmed();
    const std::string current = item->name();
    if (name.isEmpty() || name.toStdString() == current)
        return false;
    // An empty optional means success; otherwise it holds the text for the alert, which quotes the
    // name the item still has.
    const std::optional<std::string> refusal = document->itemsManager()->renameItem(id, name.toStdString(), &document->undoManager());
    if (!refusal)
        return true;
    document->sheetsManager()->request(
        SheetAlertItem(tr("Cannot rename %1").arg(QString::fromStdString(current)).toStdString(), *refusal));
    return false;
}

// --- Commands

void ProjectOutline::newFolderMade(const Uuid& folderId, const std::optional<Uuid>& parent)
{
    // Must come before selecting: selectNode reaches displayed rows only, and expand updates
    // m_expanded, on which they depend, right away.
    if (parent)
        expand(*parent);
    selectNode(folderId);
    beginRenaming(folderId);
}

// A parent id that does not name a folder counts as none, and the new folder goes to the top
// level.
void ProjectOutline::createFolder(const std::optional<Uuid>& parent)
{
    Document* document = m_document.data();
    if (!document)
        return;
    DocumentItemsManager& items = *document->itemsManager();
    const auto folder = DataFolder::make(document, items.uniqueName(tr("New Folder").toStdString()));
    ProjectNavigationNode* parentNode = parent ? node(*parent) : nullptr;
    const bool intoParent = parent && std::dynamic_pointer_cast<DataFolder>(document->item(*parent));
    // The folder is not in the document yet, so its entry has no parent and the captured order
    // does not list it.
    const NavigationPlacement before = captureNavigationPlacement(*document, {folder->id()}, rootIds());
    {
        const UndoGroup group(undoManager());
        {
            const LocalUpdate local(m_isPerformingLocalUpdate);
            items.addItem({folder}, false);
            if (intoParent)
                items.moveItems(*parent, folder->id(), -1);
        }
        const auto made = std::find_if(items.visibleItems().begin(), items.visibleItems().end(),
            [&](const AnyDocumentItem& item) { return item.id == folder->id(); });
        // The row is made from the manager's own entry for the folder. If the manager does not
        // show it, there is nothing to append and the tree is rebuilt.
        if (made == items.visibleItems().end()) {
            reloadTree();
        } else if (intoParent && parentNode) {
            m_model->appendChild(*parentNode, std::make_shared<ProjectNavigationNode>(*made));
        } else {
            m_model->appendRootNodes({std::make_shared<ProjectNavigationNode>(*made)});
        }
        // Comes after the row is in place, because rootIds() reads the tree; the placement
        // captured next takes its order from the manager.
        storeRootOrder();
        registerPlacementUndo(before, captureNavigationPlacement(*document, {folder->id()}, items.rootOrder),
            tr("New Folder"));
    }
    newFolderMade(folder->id(), intoParent ? parent : std::nullopt);
}

// Wraps the chosen rows in a new folder placed where the first of them was. If they do not share
// one parent, the folder goes to the top level.
void ProjectOutline::createFolder(const std::set<Uuid>& containing)
{
    Document* document = m_document.data();
    if (!document || containing.empty())
        return;
    std::vector<ProjectNavigationNode*> kept;
    for (ProjectNavigationNode* each : nodes(containing)) {
        // A row below another chosen one travels inside it: with folder F and its child x chosen,
        // only F moves and x stays in F.
        const bool carried = std::any_of(containing.begin(), containing.end(),
            [&](const Uuid& id) { return each->hasAncestor(id); });
        if (!carried)
            kept.push_back(each);
    }
    if (kept.empty())
        return;
    // The top level counts as a parent too, in the form of an empty optional. One top row and one
    // row from F give two entries, hence no common parent.
    std::set<std::optional<Uuid>> parents;
    for (const ProjectNavigationNode* each : kept)
        parents.insert(each->parent() ? std::optional<Uuid>(each->parent()->id()) : std::nullopt);
    const std::optional<Uuid> commonParent =
        parents.size() == 1 && kept.front()->parent() ? std::optional<Uuid>(kept.front()->parent()->id()) : std::nullopt;
    ProjectNavigationNode* parentNode = commonParent ? node(*commonParent) : nullptr;

    DocumentItemsManager& items = *document->itemsManager();
    const auto folder = DataFolder::make(document, items.uniqueName(tr("New Folder").toStdString()));
    std::vector<Uuid> moved;
    for (const ProjectNavigationNode* each : kept)
        moved.push_back(each->id());
    std::vector<Uuid> placed = moved;
    placed.push_back(folder->id());
    const NavigationPlacement before = captureNavigationPlacement(*document, placed, rootIds());
    {
        const UndoGroup group(undoManager());
        {
            const LocalUpdate local(m_isPerformingLocalUpdate);
            items.addItem({folder}, false);
            if (parentNode) {
                const auto& children = parentNode->children();
                // The folder is put in front of the first chosen child while the chosen ones are
                // still listed. With x and y chosen in [a, x, b, y] it goes to 1, and after the
                // moves below [a, folder, b] remains.
                const auto first = std::find_if(children.begin(), children.end(),
                    [&](const ProjectNavigationNodePtr& child) { return containing.count(child->id()) > 0; });
                items.moveItems(*commonParent, folder->id(), long(first - children.begin()));
            } else {
                std::vector<Uuid> order = rootIds();
                const auto first = std::find_if(order.begin(), order.end(), [&](const Uuid& id) { return containing.count(id) > 0; });
                // Nothing in front of the first chosen id is erased, so the position still holds
                // afterwards: [a, x, b, y] without x and y becomes [a, folder, b]. If the chosen
                // rows all lie inside folders, the search ends at the list's end and the folder
                // goes last.
                const long at = long(first - order.begin());
                std::erase_if(order, [&](const Uuid& id) { return containing.count(id) > 0; });
                order.insert(order.begin() + std::min(at, long(order.size())), folder->id());
                items.rootOrder = std::move(order);
            }
            // Each item leaves its old folder before it is filed, so two folders never list it at
            // once. The loop runs in row order, which the new folder keeps.
            for (const Uuid& id : moved) {
                if (const auto holder = items.parentFolder(id))
                    items.removeFromFolder(holder->id(), id);
                items.moveItems(folder->id(), id, -1);
            }
        }
        registerPlacementUndo(before, captureNavigationPlacement(*document, placed, items.rootOrder),
            tr("New Folder with Selection"));
    }
    // The node pointers gathered above end here; the steps that follow work by id on the new rows.
    reloadTree();
    expand(folder->id());
    beginRenaming(folder->id());
}

// Returns true without asking when no further charts would go along; otherwise the answer of the
// alert decides.
bool ProjectOutline::confirmDeleting(const std::vector<DocumentItemPtr>& targets, size_t movedOut) const
{
    Document* document = m_document.data();
    std::set<Uuid> chosen;
    for (const DocumentItemPtr& item : targets)
        chosen.insert(item->id());
    std::set<std::string> charts; // unique, in ascending order
    // Charts the user chose themselves are no surprise and are not named in the alert.
    for (const DocumentItemPtr& item : DocumentItemsManager::linkedCharts(targets, document->items()))
        if (!chosen.count(item->id()))
            charts.insert(item->name());
    // Only charts that would go along are asked about: a folder's contents
    // stay (they move to the top level) and every deletion can be undone.
    if (charts.empty())
        return true;
    Alert alert;
    alert.style = Alert::Style::warning;
    QStringList sentences;
    QStringList names;
    for (const std::string& name : charts)
        names.append(QString::fromStdString(name));
    alert.message = tr("Delete Linked Charts?");
    sentences.append(tr("Charts built on this data will also be deleted: %1").arg(names.join(QStringLiteral(", "))));
    if (movedOut == 1)
        sentences.append(tr("The item inside moves to the top level of the project."));
    else if (movedOut > 1)
        sentences.append(tr("The %1 items inside move to the top level of the project.").arg(movedOut));
    alert.informativeText = sentences.join(QLatin1Char(' '));
    alert.buttons = {tr("Delete"), Alert::cancelTitle()};
    // The alert's result is matched against the first button, Delete; everything else counts as a
    // refusal.
    return document->services().alert(alert) == 0;
}

bool ProjectOutline::deleteItems(const std::set<Uuid>& ids)
{
    Document* document = m_document.data();
    if (!document)
        return false;
    std::vector<DocumentItemPtr> targets;
    for (const DocumentItemPtr& item : document->items())
        if (ids.count(item->id()))
            targets.push_back(item);
    if (targets.empty())
        return false;
    DocumentItemsManager& items = *document->itemsManager();
    // From here on this list counts as what goes: its ids leave the folders and the root order,
    // and its folders give up their children.
    const std::vector<DocumentItemPtr> deleted = DocumentItemsManager::linkedCharts(targets, document->items());
    std::set<Uuid> deletedIds;
    std::vector<Uuid> placed;
    for (const DocumentItemPtr& item : deleted) {
        deletedIds.insert(item->id());
        placed.push_back(item->id());
    }
    // A deleted folder's contents stay: they move to the top level.
    std::vector<std::pair<Uuid, Uuid>> orphans;
    // Ids that go too, or that name no item any more, are not orphans. Deleting F [G, x] together
    // with G [y] gives the pairs (F, x) and (G, y).
    for (const DocumentItemPtr& item : deleted)
        if (const auto* folder = dynamic_cast<const DataFolder*>(item.get()))
            for (const Uuid& child : folder->childrenIds())
                if (!deletedIds.count(child) && document->item(child))
                    orphans.emplace_back(folder->id(), child);
    if (!confirmDeleting(targets, orphans.size()))
        return false;
    for (const auto& [folder, child] : orphans)
        placed.push_back(child);

    const std::vector<ProjectNavigationNode*> shown = displayedNodes();
    // Found before anything is deleted, as the row numbers shift afterwards; used at the end to
    // select the row above, as removeNodes does.
    long smallestRow = -1;
    for (size_t row = 0; row < shown.size(); ++row)
        if (deletedIds.count(shown[row]->id())) {
            smallestRow = long(row);
            break;
        }

    const NavigationPlacement before = captureNavigationPlacement(*document, placed, rootIds());
    {
        const UndoGroup group(undoManager());
        const LocalUpdate local(m_isPerformingLocalUpdate);
        // Done while the folders still exist, so the children are freed before their folder goes.
        for (const auto& [folder, child] : orphans)
            items.removeFromFolder(folder, child);
        // No folder keeps listing an item that is gone.
        for (const Uuid& id : deletedIds)
            if (const auto holder = items.parentFolder(id); holder && !deletedIds.count(holder->id()))
                items.removeFromFolder(holder->id(), id);
        std::vector<Uuid> order = rootIds();
        std::erase_if(order, [&](const Uuid& id) { return deletedIds.count(id) > 0; });
        // An orphan can already have a top row, for instance where buildTree cut a loop of
        // folders, and must not be listed twice.
        for (const auto& [folder, child] : orphans)
            if (std::find(order.begin(), order.end(), child) == order.end())
                order.push_back(child);
        items.rootOrder = order;
        // Registered before the deletion's own undo, so that undoing brings
        // the items back first and then puts them where they were.
        registerPlacementUndo(before, captureNavigationPlacement(*document, placed, order), tr("Delete"));
        items.deleteItems(targets, true);
        // Set last, so this name holds whatever deleteItems called the step.
        document->undoManager().setActionName(tr("Delete").toStdString());
    }
    reloadTree();
    const std::vector<ProjectNavigationNode*> after = displayedNodes();
    if (!after.empty())
        selectNode(after[size_t(smallestRow < 0 ? long(after.size()) - 1
                                                : std::clamp(smallestRow - 1, 0L, long(after.size()) - 1))]
                       ->id());
    return true;
}

void ProjectOutline::duplicateSelectedFrames()
{
    Document* document = m_document.data();
    if (!document)
        return;
    std::set<Uuid> frames;
    for (const ProjectNavigationNode* each : selectedNodes())
        if (each->item.type == DocumentItemType::Frame)
            frames.insert(each->id());
    if (frames.empty())
        return;
    std::vector<Uuid> copies;
    {
        const UndoGroup group(undoManager());
        // Keeps the notices about the copies out of handleItemChange; insertNodes then adds them
        // together and selects the last one.
        const LocalUpdate local(m_isPerformingLocalUpdate);
        for (const auto& copy : document->duplicateItems(frames, false))
            copies.push_back(copy->id());
    }
    insertNodes(copies);
}

void ProjectOutline::openItem(const Uuid& id)
{
    Document* document = m_document.data();
    const DocumentItemPtr item = document ? document->item(id) : nullptr;
    // Folders have no tab to open.
    if (!item || item->type() == DocumentItemType::Folder)
        return;
    if (DocumentTabBarManager* tabs = tabBarManager(*document))
        if (DocumentTabBarItemPtr tab = DocumentTabBarItem::forItem(*item))
            tabs->openTab(tab, false);
}

// --- Placement

NavigationPlacement ProjectOutline::capturePlacement(const std::vector<Uuid>& ids, const std::vector<Uuid>& rootOrder) const
{
    // Without a document there are no folders to read, so only the given root order is kept.
    if (!m_document)
        return {{}, rootOrder};
    return captureNavigationPlacement(*m_document, ids, rootOrder);
}

void ProjectOutline::applyPlacement(const NavigationPlacement& placement)
{
    if (!m_document)
        return;
    {
        // Items are filed one by one; with the flag raised that leads to the single reload below
        // and not to one for every step.
        const LocalUpdate local(m_isPerformingLocalUpdate);
        applyNavigationPlacement(*m_document, placement);
    }
    reloadTree();
}

void ProjectOutline::registerPlacementUndo(const NavigationPlacement& before, const NavigationPlacement& after,
    const QString& actionName)
{
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function.
    if (m_document)
        vorn::registerPlacementUndo(*m_document, this, before, after, actionName);
}

// --- Drag and drop

QByteArray ProjectOutline::sourceToken() const
{
    // The address tells outlines within one process apart, and the process id keeps equal
    // addresses in two processes from matching. Rows dragged from another outline are thus not
    // taken for this one's.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(this), 16);
}

QMimeData* ProjectOutline::mimeData(const std::vector<Uuid>& ids) const
{
    // Has no parent object, so whoever receives it has to delete it.
    auto* data = new QMimeData;
    QStringList lines;
    for (const Uuid& id : ids)
        lines.append(QString::fromStdString(id.toString()));
    data->setData(QString::fromLatin1(ProjectOutlineModel::nodeMimeType), lines.join(QLatin1Char('\n')).toUtf8());
    data->setData(QString::fromLatin1(ProjectOutlineModel::sourceMimeType), sourceToken());
    return data;
}

std::vector<Uuid> ProjectOutline::draggedIds(const QMimeData* data) const
{
    std::vector<Uuid> ids;
    // The token is compared before any id is read; missing data and rows from another outline both
    // give an empty list. Lines that are not a valid id are skipped below.
    if (!data || data->data(QString::fromLatin1(ProjectOutlineModel::sourceMimeType)) != sourceToken())
        return ids;
    for (const QByteArray& line : data->data(QString::fromLatin1(ProjectOutlineModel::nodeMimeType)).split('\n'))
        if (const std::optional<Uuid> id = Uuid::fromString(line.trimmed().toStdString()))
            ids.push_back(*id);
    // One row of a selection of several carries the whole selection.
    if (ids.size() == 1) {
        const std::vector<Uuid> selected = selectedIds();
        if (selected.size() >= 2 && std::find(selected.begin(), selected.end(), ids.front()) != selected.end())
            return selected;
    }
    return ids;
}

std::vector<ProjectNavigationNode*> ProjectOutline::draggedNodes(const QMimeData* data) const
{
    std::vector<ProjectNavigationNode*> found;
    // Ids whose row has gone since the drag began are dropped.
    for (const Uuid& id : draggedIds(data))
        if (ProjectNavigationNode* each = node(id))
            found.push_back(each);
    return found;
}

QStringList ProjectOutline::droppedFiles(const QMimeData* data) const
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    // Remote addresses and unsupported files are passed over one by one, so a mixed drop still
    // adds the rest. If nothing remains, the drop is judged as a drag of rows.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && isSupportedDataFile(url.toLocalFile()))
            paths.append(url.toLocalFile());
    return paths;
}

Qt::DropAction ProjectOutline::validateDrop(const QMimeData* data, ProjectNavigationNode* parent, int row) const
{
    // Files are accepted at any position, since they are added to the project and not to the row
    // under the pointer.
    if (!droppedFiles(data).isEmpty())
        return Qt::CopyAction;
    const std::vector<ProjectNavigationNode*> dragged = draggedNodes(data);
    if (dragged.empty())
        return Qt::IgnoreAction;
    // No parent and row -1 is a drop on no particular place, which is ignored; a row number means
    // between top rows.
    if (!parent)
        return row == -1 ? Qt::IgnoreAction : Qt::MoveAction;
    if (!parent->isFolder())
        return Qt::IgnoreAction;
    // Never into itself or one of its own descendants.
    for (const ProjectNavigationNode* each : dragged)
        if (each->id() == parent->id() || parent->hasAncestor(each->id()))
            return Qt::IgnoreAction;
    return Qt::MoveAction;
}

bool ProjectOutline::acceptDrop(const QMimeData* data, ProjectNavigationNode* parent, int row)
{
    Document* document = m_document.data();
    if (!document)
        return false;
    if (const QStringList files = droppedFiles(data); !files.isEmpty()) {
        m_addFiles(*document, files);
        return true;
    }
    // Checked again before anything changes, so the moves below can count on a target that is a
    // folder, or the top level, and on no folder ending up inside itself.
    if (validateDrop(data, parent, row) != Qt::MoveAction)
        return false;
    const std::vector<ProjectNavigationNode*> dragged = draggedNodes(data);
    std::set<Uuid> draggedSet;
    for (const ProjectNavigationNode* each : dragged)
        draggedSet.insert(each->id());
    std::vector<ProjectNavigationNode*> kept;
    for (ProjectNavigationNode* each : dragged) {
        // A dragged row whose folder is dragged as well moves along inside it and must not be
        // pulled out.
        const bool carried = std::any_of(draggedSet.begin(), draggedSet.end(), [&](const Uuid& id) { return each->hasAncestor(id); });
        if (!carried)
            kept.push_back(each);
    }
    // In row order; rows inside collapsed folders first.
    const std::vector<ProjectNavigationNode*> shown = displayedNodes();
    const auto rowOf = [&](const ProjectNavigationNode* each) {
        const auto found = std::find(shown.begin(), shown.end(), each);
        return found == shown.end() ? -1L : long(found - shown.begin());
    };
    std::stable_sort(kept.begin(), kept.end(), [&](auto* a, auto* b) { return rowOf(a) < rowOf(b); });
    std::vector<Uuid> moved;
    for (const ProjectNavigationNode* each : kept)
        moved.push_back(each->id());
    const std::set<Uuid> movedSet(moved.begin(), moved.end());
    const std::optional<Uuid> target = parent ? std::optional<Uuid>(parent->id()) : std::nullopt;
    std::vector<Uuid> childIds;
    if (parent)
        for (const ProjectNavigationNodePtr& child : parent->children())
            childIds.push_back(child->id());
    // Like childIds, read from the tree, which stays as it was until reloadTree; the drop row
    // counts positions in these lists.
    const std::vector<Uuid> roots = rootIds();

    DocumentItemsManager& items = *document->itemsManager();
    const NavigationPlacement before = captureNavigationPlacement(*document, moved, roots);
    {
        const LocalUpdate local(m_isPerformingLocalUpdate);
        // All moved rows leave their folders before any is inserted, so the insertion index below
        // counts only the children that stay.
        for (const ProjectNavigationNode* each : kept)
            if (each->parent())
                items.removeFromFolder(each->parent()->id(), each->id());
        if (!target) {
            items.rootOrder = reorderedIds(roots, moved, row);
        } else {
            long insertion = 0;
            // Row -1 is a drop on the folder itself: the rows go behind the children that stay.
            if (row == -1) {
                insertion = long(std::count_if(childIds.begin(), childIds.end(), [&](const Uuid& id) { return !movedSet.count(id); }));
            } else {
                const long clamped = std::clamp(long(row), 0L, long(childIds.size()));
                // The drop row still counts the dragged children in front of it. Dragging a to row
                // 3 of [a, b, c, d] gives 3 - 1 = 2, and inserting at 2 in [b, c, d] yields [b, c,
                // a, d].
                insertion = clamped - long(std::count_if(childIds.begin(), childIds.begin() + clamped,
                                          [&](const Uuid& id) { return movedSet.count(id) > 0; }));
            }
            // Consecutive slots keep the dragged rows together and in order: two rows inserted at
            // 2 take 2 and 3.
            for (size_t j = 0; j < moved.size(); ++j)
                items.moveItems(*target, moved[j], insertion + long(j));
            std::vector<Uuid> order = roots;
            // Rows that came from the top level now belong to the folder and leave the root order.
            std::erase_if(order, [&](const Uuid& id) { return movedSet.count(id) > 0; });
            items.rootOrder = std::move(order);
        }
    }
    {
        const UndoGroup group(undoManager());
        registerPlacementUndo(before, captureNavigationPlacement(*document, moved, items.rootOrder), tr("Move"));
    }
    reloadTree();
    // The target is opened before selecting, as selectNodes passes over rows in closed folders. It
    // goes by id because the parent pointer belongs to the tree just replaced.
    if (target)
        expand(*target);
    selectNodes(moved);
    return true;
}

} // namespace vorn

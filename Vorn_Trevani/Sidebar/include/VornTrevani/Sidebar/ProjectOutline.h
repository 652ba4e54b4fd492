#pragma once
// The project outline of a document window's sidebar: the tree of the
// document's items (ProjectNavigationNode) in a Qt model, kept in step with
// the document, with the expansion and selection of its rows kept across
// reloads by item id, and the outline's commands.
//
// - Following the document: a rename refreshes its row, added items append
//   rows at the top level (the next reload files them into their folders),
//   removed items take their rows out and select the row above, folder
//   changes reload the whole tree. The outline's own commands change the
//   document and update the rows themselves, ignoring the changes that come
//   back. While a row is being renamed the tree stands still and reloads
//   once the rename ends.
// - Commands: New Folder (empty, or around the selected rows, which keep
//   their order and the place of the first), Delete (a folder's contents
//   move to the top level; one question when the deletion takes charts
//   built on the frames or moves a folder's contents out), Duplicate
//   (frames), rename in place, drags to reorder and into folders, data files
//   dropped from outside. Each is one undo step of the document, named after
//   the command, and its undo puts every item back where it was: its folder,
//   its place there and the whole top-level order (NavigationPlacement).
// - The top level keeps the order the user gave it (the items manager's
//   rootOrder, stored with the project's layout).
//
// The highlight follows the tab shown: the row of the item it shows (a
// frame's page stands for its frame) is selected alone, and a tab of no
// item, or of an item inside a closed folder, leaves no row selected.
//
// The expansion of a row is the outline's state; its view follows
// expansionRequested and reports what the user expands and collapses
// (setExpanded). The open folders are handed to the items manager
// (expandedFolderIds), so the project stores them and a reopened project's
// outline opens them again. Rows inside a collapsed folder are not displayed: they
// cannot be selected until their folder opens.
//
// Main thread only. Made by the document navigator for its document; the
// document must outlive it.

#include "VornTrevani/Sidebar/NavigationPlacement.h"
#include "VornTrevani/Sidebar/ProjectNavigationNode.h"
#include "VornTrevani/Sidebar/ProjectOutlineModel.h"
#include "VornTrevani/Sidebar/SidebarNavigationMenu.h"

#include "VornTrevani/Document/DocumentItemChange.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QMimeData;

namespace vorn {

class Document;
class UndoManager;

class ProjectOutline : public QObject {
    Q_OBJECT

public:
    // Data files dropped on the outline become frames as drops elsewhere do
    // (addLocalFileSources, unless a test gives another).
    using AddFiles = std::function<void(Document& document, const QStringList& paths)>;

    explicit ProjectOutline(Document& document, AddFiles addFiles = {}, QObject* parent = nullptr);
    ~ProjectOutline() override;

    [[nodiscard]] Document* document() const;
    [[nodiscard]] ProjectOutlineModel* model() const noexcept { return m_model; }
    [[nodiscard]] QItemSelectionModel* selectionModel() const noexcept { return m_selection; }
    [[nodiscard]] const std::vector<ProjectNavigationNodePtr>& rootNodes() const { return m_model->rootNodes(); }
    [[nodiscard]] ProjectNavigationNode* node(const Uuid& id) const;

    // --- Following the document.
    void reloadTree();
    void handleItemChange(const DocumentItemChange& change);

    // --- Expansion and selection.
    [[nodiscard]] bool isExpanded(const Uuid& id) const { return m_expanded.count(id) > 0; }
    // What the user did in the view (no request goes back to it).
    void setExpanded(const Uuid& id, bool expanded);
    // Expands the folder and asks the view to follow.
    void expand(const Uuid& id);
    // The nodes with a row: the top level and the contents of expanded
    // folders, in row order.
    [[nodiscard]] std::vector<ProjectNavigationNode*> displayedNodes() const;
    [[nodiscard]] std::vector<ProjectNavigationNode*> selectedNodes() const;
    [[nodiscard]] std::vector<Uuid> selectedIds() const;
    // The displayed nodes with these ids, in row order.
    [[nodiscard]] std::vector<ProjectNavigationNode*> nodes(const std::set<Uuid>& ids) const;
    // Selects only the node's row and asks the view to show it; nothing when
    // it has no row.
    void selectNode(const Uuid& id);
    // The item of the tab shown (a frame for a page of it); none for a tab
    // of no item or no tab.
    [[nodiscard]] std::optional<Uuid> itemOfSelectedTab() const;
    void selectNodes(const std::vector<Uuid>& ids);

    // --- Renaming.
    // Asks the view to start editing the node's name (selected first).
    void beginRenaming(const Uuid& id);
    // The view says an edit started or ended.
    void setEditing(bool editing);
    [[nodiscard]] bool isEditing() const noexcept { return m_isEditing; }
    // A typed name, trimmed: an empty or unchanged one is dropped, a refused
    // one is the alert "Cannot rename <name>" with the reason. True when taken.
    bool commitRename(const Uuid& id, const QString& typed);

    // --- Commands.
    // A folder "New Folder" (made unique) at the end of `parent` or of the
    // top level, selected and then renamed.
    void createFolder(const std::optional<Uuid>& parent);
    // A new folder around the displayed nodes among `ids` (the top-most
    // ones), where the first of them was.
    void createFolder(const std::set<Uuid>& containing);
    // True when something was deleted.
    bool deleteItems(const std::set<Uuid>& ids);
    void duplicateSelectedFrames();
    // Opens a frame or chart in a tab (a double-click); nothing for a folder.
    void openItem(const Uuid& id);

    // --- Placement and its undo.
    [[nodiscard]] NavigationPlacement capturePlacement(const std::vector<Uuid>& ids, const std::vector<Uuid>& rootOrder) const;
    void applyPlacement(const NavigationPlacement& placement);
    // Undo applies `before` (and its redo `after`), under `actionName`.
    void registerPlacementUndo(const NavigationPlacement& before, const NavigationPlacement& after, const QString& actionName);
    // The displayed top level becomes the stored root order.
    void storeRootOrder();

    // --- Drag and drop.
    [[nodiscard]] QMimeData* mimeData(const std::vector<Uuid>& ids) const;
    // What dropping `data` onto `parent` (none: the top level) at `row`
    // (-1: onto the parent itself) does: copy for data files, move for rows
    // of this outline that may go there, nothing otherwise.
    [[nodiscard]] Qt::DropAction validateDrop(const QMimeData* data, ProjectNavigationNode* parent, int row) const;
    bool acceptDrop(const QMimeData* data, ProjectNavigationNode* parent, int row);

    // The context menu's model (its entries run these commands).
    [[nodiscard]] SidebarNavigationMenu& menu() const noexcept { return *m_menu; }

signals:
    // The view follows: expand or collapse the row; show it; edit its name.
    void expansionRequested(const QModelIndex& index, bool expanded);
    void scrollRequested(const QModelIndex& index);
    void editRequested(const QModelIndex& index);

private:
    [[nodiscard]] UndoManager* undoManager() const;
    void refreshNode(const Uuid& id);
    void insertNodes(const std::vector<Uuid>& ids);
    void removeNodes(const std::vector<Uuid>& ids);
    void restoreExpansion(const ProjectNavigationNode& node);
    // The open folders become the items manager's, stored with the project:
    // all of them (also those inside a shut folder, which open again with
    // it), or the one whose row opened or shut.
    void storeExpansion();
    void storeExpansion(const Uuid& id, bool expanded);
    [[nodiscard]] std::vector<Uuid> rootIds() const;
    [[nodiscard]] std::vector<Uuid> draggedIds(const QMimeData* data) const;
    [[nodiscard]] std::vector<ProjectNavigationNode*> draggedNodes(const QMimeData* data) const;
    [[nodiscard]] QStringList droppedFiles(const QMimeData* data) const;
    [[nodiscard]] QByteArray sourceToken() const;
    bool confirmDeleting(const std::vector<std::shared_ptr<class DocumentItem>>& targets, size_t movedOut) const;
    void newFolderMade(const Uuid& folderId, const std::optional<Uuid>& parent);
    void bindTabs();
    void followSelectedTab();

    QPointer<Document> m_document;
    AddFiles m_addFiles;
    ProjectOutlineModel* m_model = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    SidebarNavigationMenu* m_menu = nullptr;
    std::set<Uuid> m_expanded;
    bool m_isEditing = false;
    bool m_isPerformingLocalUpdate = false;
    bool m_needsReloadAfterEditing = false;
    QMetaObject::Connection m_tabsConnection;
};

} // namespace vorn

#pragma once
// The project outline as a Qt item model: the node tree (ProjectNavigationNode)
// in one column. A folder always has an expander, also when empty. Rows are
// named in place (EditRole); the name goes to the outline, which commits or
// refuses it. Drags carry the nodes' ids under the pasteboard type
// "com.vorn-trevani.project-navigation-sidebar.node" (one UUID a line) and
// the outline that made them; what a drop may do and does is the outline's
// (ProjectOutline), which the model asks.
//
// The model owns nothing of the document: the outline gives it its top level
// and tells it of every change of the tree (the insert, remove and reset
// helpers below).
//
// Main thread only.

#include "VornTrevani/Sidebar/ProjectNavigationNode.h"

#include <QAbstractItemModel>

#include <functional>
#include <vector>

namespace vorn {

class ProjectOutlineModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr const char* nodeMimeType = "com.vorn-trevani.project-navigation-sidebar.node";
    // The outline a drag comes from (this process's id and the outline's
    // address): rows of another window or program are never moved here.
    static constexpr const char* sourceMimeType = "application/x-vorn-trevani-outline-source";

    enum Role {
        IconNameRole = Qt::UserRole + 1, // the item's symbol (AnyDocumentItem::iconName)
        ItemIdRole,                      // the item's id, upper-case text
        ItemTypeRole,                    // the DocumentItemType's stored name
    };

    struct Handlers {
        // A new name typed for a node; true when it was taken.
        std::function<bool(const Uuid& id, const QString& name)> rename;
        std::function<QMimeData*(const QModelIndexList& indexes)> mimeData;
        // The drop's effect (none, copy, move) onto `parent` (none: the top
        // level) at `row` (-1: onto the parent itself); perform: carry it out.
        std::function<Qt::DropAction(const QMimeData* data, ProjectNavigationNode* parent, int row, bool perform)> drop;
    };

    explicit ProjectOutlineModel(QObject* parent = nullptr);

    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    [[nodiscard]] const std::vector<ProjectNavigationNodePtr>& rootNodes() const noexcept { return m_roots; }
    // A new top level (a reset: views forget expansion and selection).
    void resetRootNodes(std::vector<ProjectNavigationNodePtr> roots);
    // Appends nodes to the top level, or to a folder node, as one insertion.
    void appendRootNodes(const std::vector<ProjectNavigationNodePtr>& nodes);
    void appendChild(ProjectNavigationNode& parent, const ProjectNavigationNodePtr& node);
    // Takes the node out of its parent or the top level.
    void removeNode(ProjectNavigationNode& node);
    // The node's row shows its item anew (its name changed).
    void nodeChanged(ProjectNavigationNode& node);

    [[nodiscard]] QModelIndex indexOf(const ProjectNavigationNode* node) const;
    [[nodiscard]] static ProjectNavigationNode* nodeOf(const QModelIndex& index);

    // QAbstractItemModel
    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override;
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

private:
    [[nodiscard]] const std::vector<ProjectNavigationNodePtr>& childrenOf(const QModelIndex& parent) const;

    std::vector<ProjectNavigationNodePtr> m_roots;
    Handlers m_handlers;
};

} // namespace vorn

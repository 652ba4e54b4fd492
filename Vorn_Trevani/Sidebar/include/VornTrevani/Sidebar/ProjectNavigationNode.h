#pragma once
// The tree the project outline shows, derived from the document: one node
// per visible item; folders hold their children in their childrenIds order;
// everything else sits at the top level, in the root order the outline
// stored (items it does not name follow, in item order). Nothing here is
// stored in the project file; the tree is rebuilt whenever the outline
// reloads.
//
// A parent owns its children; a child refers back to its parent without
// owning it. Each node knows its row among its siblings (kept by whoever
// changes a child list: renumber()).
//
// Main thread only.

#include "VornTrevani/Document/DocumentItem.h"

#include <VornCore/Foundation/Uuid.h>

#include <memory>
#include <vector>

namespace vorn {

class ProjectNavigationNode;
using ProjectNavigationNodePtr = std::shared_ptr<ProjectNavigationNode>;

class ProjectNavigationNode {
public:
    explicit ProjectNavigationNode(AnyDocumentItem item);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    // Replaced when the item's name changes.
    AnyDocumentItem item;
    [[nodiscard]] ProjectNavigationNode* parent() const noexcept { return m_parent; }
    [[nodiscard]] const std::vector<ProjectNavigationNodePtr>& children() const noexcept { return m_children; }
    // Among the parent's children, or among the top-level nodes.
    [[nodiscard]] int row() const noexcept { return m_row; }
    [[nodiscard]] bool isFolder() const noexcept { return item.type == DocumentItemType::Folder; }

    // This node when its id matches, else the first match among the
    // children, depth first.
    [[nodiscard]] ProjectNavigationNode* node(const Uuid& id);
    // Every child with the node's id goes; the node loses its parent either way.
    void removeChild(ProjectNavigationNode& child);
    void appendChild(const ProjectNavigationNodePtr& child);
    void insertChild(size_t index, const ProjectNavigationNodePtr& child);
    // Whether `ancestor` is this node's parent, grandparent, …
    [[nodiscard]] bool hasAncestor(const Uuid& ancestor) const;

    // The rows of the nodes in `nodes`, 0 onwards.
    static void renumber(const std::vector<ProjectNavigationNodePtr>& nodes);
    // The top level built from the visible items and the root order.
    [[nodiscard]] static std::vector<ProjectNavigationNodePtr> buildTree(const std::vector<AnyDocumentItem>& items,
        const std::vector<Uuid>& rootOrder);
    // The first node with the id in the top level's subtrees, in order.
    [[nodiscard]] static ProjectNavigationNode* find(const std::vector<ProjectNavigationNodePtr>& roots, const Uuid& id);

private:
    Uuid m_id;
    ProjectNavigationNode* m_parent = nullptr;
    std::vector<ProjectNavigationNodePtr> m_children;
    int m_row = 0;
};

// `order` with `moving` taken out and put back, as one block in their given
// order, where `index` (a position of the unchanged order, clamped to it)
// points: A B C D moving B to 3 gives A C B D. Ids of `moving` that are not
// in `order` are inserted and nothing else removed.
[[nodiscard]] std::vector<Uuid> reorderedIds(const std::vector<Uuid>& order, const std::vector<Uuid>& moving, long index);

} // namespace vorn

/*
 * Builds and edits the tree of nodes behind the project outline. A flat item list becomes a tree
 * in passes: index the ids, choose one parent per node, cut loops, attach the children, then order
 * the top level. Parents own their children through shared pointers, while the way up is a raw
 * pointer; each node also stores its row, so edits of a child list must keep the rows equal to the
 * positions in it.
 */
#include "VornTrevani/Sidebar/ProjectNavigationNode.h"

#include "VornTrevani/Document/DataFolder.h"

#include <algorithm>
#include <climits>
#include <set>
#include <unordered_map>

namespace vorn {

ProjectNavigationNode::ProjectNavigationNode(AnyDocumentItem item)
    : item(std::move(item))
    , m_id(this->item.id)
{
}

ProjectNavigationNode* ProjectNavigationNode::node(const Uuid& id)
{
    if (m_id == id)
        return this;
    for (const ProjectNavigationNodePtr& child : m_children)
        if (ProjectNavigationNode* found = child->node(id))
            return found;
    return nullptr;
}

void ProjectNavigationNode::removeChild(ProjectNavigationNode& child)
{
    // Copied, because erasing may drop the last shared pointer to the child and end the reference
    // with it. For the same reason the parent link is cleared before the erase.
    const Uuid id = child.id();
    child.m_parent = nullptr;
    std::erase_if(m_children, [&](const ProjectNavigationNodePtr& each) { return each->id() == id; });
    renumber(m_children);
}

void ProjectNavigationNode::appendChild(const ProjectNavigationNodePtr& child)
{
    child->m_parent = this;
    child->m_row = int(m_children.size());
    m_children.push_back(child);
}

void ProjectNavigationNode::insertChild(size_t index, const ProjectNavigationNodePtr& child)
{
    child->m_parent = this;
    // An index past the end appends. The rows after the new child shift, hence the renumbering of
    // the whole list.
    m_children.insert(m_children.begin() + long(std::min(index, m_children.size())), child);
    renumber(m_children);
}

bool ProjectNavigationNode::hasAncestor(const Uuid& ancestor) const
{
    // Starts at the parent, so a node is not its own ancestor.
    for (const ProjectNavigationNode* up = m_parent; up; up = up->m_parent)
        if (up->id() == ancestor)
            return true;
    return false;
}

void ProjectNavigationNode::renumber(const std::vector<ProjectNavigationNodePtr>& nodes)
{
    for (size_t row = 0; row < nodes.size(); ++row)
        nodes[row]->m_row = int(row);
}

ProjectNavigationNode* ProjectNavigationNode::find(const std::vector<ProjectNavigationNodePtr>& roots, const Uuid& id)
{
    for (const ProjectNavigationNodePtr& root : roots)
        if (ProjectNavigationNode* found = root->node(id))
            return found;
    return nullptr;
}

std::vector<ProjectNavigationNodePtr> ProjectNavigationNode::buildTree(const std::vector<AnyDocumentItem>& items,
    const std::vector<Uuid>& rootOrder)
{
    // One node per item; a later item with an id takes the index.
    std::vector<ProjectNavigationNodePtr> nodes;
    std::unordered_map<Uuid, size_t> byId;
    for (const AnyDocumentItem& item : items) {
        nodes.push_back(std::make_shared<ProjectNavigationNode>(item));
        byId[item.id] = nodes.size() - 1;
    }
    const auto folderOf = [](const ProjectNavigationNode& node) -> const DataFolder* {
        return node.item.type == DocumentItemType::Folder ? dynamic_cast<const DataFolder*>(node.item.base.get()) : nullptr;
    };
    // Each node's folder: the last folder, in item order, that lists it
    // (a node is shown in one place only).
    std::vector<long> parentOf(nodes.size(), -1);
    for (size_t folder = 0; folder < nodes.size(); ++folder)
        if (const DataFolder* listed = folderOf(*nodes[folder]))
            for (const Uuid& childId : listed->childrenIds())
                if (const auto found = byId.find(childId); found != byId.end() && found->second != folder)
                    parentOf[found->second] = long(folder);
    // Folders that list each other would all vanish from the outline with
    // whatever they hold: the link that closes a loop is not followed.
    for (size_t node = 0; node < nodes.size(); ++node) {
        // Walks up from the node. If A and B list each other, the walk from A goes to B and back
        // to A, so A loses its parent and becomes a top row; B then finds no loop and stays under
        // A.
        std::set<long> seen;
        for (long up = parentOf[node]; up >= 0; up = parentOf[size_t(up)]) {
            if (up == long(node)) {
                parentOf[node] = -1; // the loop closes here
                break;
            }
            // A node C below such a loop is never reached again itself; without the set of visited
            // parents its walk would not end.
            if (!seen.insert(up).second)
                break; // a loop above this node: cut where it closes
        }
    }
    // Attached in the order the folder lists them. The parent check skips an id that the same
    // folder lists twice.
    for (size_t folder = 0; folder < nodes.size(); ++folder)
        if (const DataFolder* listed = folderOf(*nodes[folder]))
            for (const Uuid& childId : listed->childrenIds())
                if (const auto found = byId.find(childId);
                    found != byId.end() && parentOf[found->second] == long(folder) && !nodes[found->second]->m_parent)
                    nodes[folder]->appendChild(nodes[found->second]);
    std::vector<ProjectNavigationNodePtr> top;
    // Where several items share an id, only the last one gets a top row, since byId points at it.
    for (size_t node = 0; node < nodes.size(); ++node)
        if (!nodes[node]->m_parent && byId[nodes[node]->id()] == node)
            top.push_back(nodes[node]);
    if (!rootOrder.empty()) {
        std::unordered_map<Uuid, long> position;
        for (size_t i = 0; i < rootOrder.size(); ++i)
            position.emplace(rootOrder[i], long(i)); // a repeated id keeps its first place
        // Ids without a saved position rank last, and the stable sort leaves them in item order
        // among themselves.
        const auto rank = [&](const ProjectNavigationNodePtr& node) {
            const auto found = position.find(node->id());
            return found == position.end() ? LONG_MAX : found->second;
        };
        std::stable_sort(top.begin(), top.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    }
    renumber(top);
    return top;
}

std::vector<Uuid> reorderedIds(const std::vector<Uuid>& order, const std::vector<Uuid>& moving, long index)
{
    // The index counts positions in the order before anything is taken out, so the moving ids in
    // front of it are subtracted. Moving a to index 3 of [a, b, c, d]: one id before, kept is [b,
    // c, d], inserted at 2, giving [b, c, a, d]. A negative index means the front, one past the
    // end the back.
    const long clamped = std::clamp(index, 0L, long(order.size()));
    const std::set<Uuid> moved(moving.begin(), moving.end());
    long before = 0;
    for (long i = 0; i < clamped; ++i)
        if (moved.count(order[size_t(i)]))
            ++before;
    std::vector<Uuid> kept;
    for (const Uuid& id : order)
        if (!moved.count(id))
            kept.push_back(id);
    const long at = std::min(clamped - before, long(kept.size()));
    kept.insert(kept.begin() + at, moving.begin(), moving.end());
    return kept;
}

} // namespace vorn

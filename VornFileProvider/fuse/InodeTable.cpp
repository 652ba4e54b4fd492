/*
 * Keeps the inodes the kernel knows, found by number or by item identifier, with one mutex over
 * both maps. Lookups count the kernel's references and forget takes them back; a node goes when
 * none are left and it is not provisional. Lookups hand out copies, so a caller's node does not
 * follow later changes and changes go through the table's own methods.
 */
#include "InodeTable.h"

namespace vorn::fp {

InodeTable::InodeTable()
{
    // The root is its own parent and is there from the start; forget leaves it alone whatever
    // count it is given.
    InodeNode root;
    root.ino = FUSE_ROOT_ID;
    root.identifier = identifiers::root;
    root.parent = FUSE_ROOT_ID;
    root.lookups = 1;
    m_nodes.emplace(FUSE_ROOT_ID, root);
    m_byIdentifier.emplace(identifiers::root, FUSE_ROOT_ID);
}

// The same identifier gets the same number as long as the map holds it, while its parent and name
// are refreshed each time. Pass lookup when the kernel will hold a reference that it later gives
// back through forget.
fuse_ino_t InodeTable::remember(const ItemIdentifier& identifier, fuse_ino_t parent, const std::string& name, bool lookup)
{
    std::lock_guard lock(m_mutex);
    fuse_ino_t ino = 0;
    if (const auto found = m_byIdentifier.find(identifier); found != m_byIdentifier.end()) {
        ino = found->second;
    } else {
        ino = m_next++;
        InodeNode node;
        node.ino = ino;
        node.identifier = identifier;
        m_nodes.emplace(ino, std::move(node));
        m_byIdentifier.emplace(identifier, ino);
    }
    InodeNode& node = m_nodes.at(ino);
    if (ino != FUSE_ROOT_ID) {
        node.parent = parent;
        node.name = name;
    }
    if (lookup)
        ++node.lookups;
    return ino;
}

std::optional<InodeNode> InodeTable::node(fuse_ino_t ino) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_nodes.find(ino);
    if (found == m_nodes.end())
        return std::nullopt;
    return found->second;
}

std::optional<fuse_ino_t> InodeTable::inoOf(const ItemIdentifier& identifier) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_byIdentifier.find(identifier);
    if (found == m_byIdentifier.end())
        return std::nullopt;
    return found->second;
}

void InodeTable::forget(fuse_ino_t ino, uint64_t count)
{
    std::lock_guard lock(m_mutex);
    if (ino == FUSE_ROOT_ID)
        return;
    const auto found = m_nodes.find(ino);
    if (found == m_nodes.end())
        return;
    // Stops at zero instead of wrapping round: 3 lookups less 2 leave 1, and 3 less 5 leave 0.
    found->second.lookups = found->second.lookups > count ? found->second.lookups - count : 0;
    if (found->second.lookups == 0 && !found->second.provisional) {
        // After rebind or dropIdentifier the identifier may belong to another inode; its entry is
        // erased only if it still leads to this one.
        if (const auto id = m_byIdentifier.find(found->second.identifier); id != m_byIdentifier.end() && id->second == ino)
            m_byIdentifier.erase(id);
        m_nodes.erase(found);
    }
}

void InodeTable::moved(fuse_ino_t ino, fuse_ino_t parent, const std::string& name)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_nodes.find(ino); found != m_nodes.end()) {
        found->second.parent = parent;
        found->second.name = name;
    }
}

void InodeTable::rebind(fuse_ino_t ino, const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_nodes.find(ino);
    if (found == m_nodes.end())
        return;
    if (const auto old = m_byIdentifier.find(found->second.identifier); old != m_byIdentifier.end() && old->second == ino)
        m_byIdentifier.erase(old);
    found->second.identifier = identifier;
    // Assignment, not emplace: an entry that leads to another inode must be taken over, as when a
    // new file replaces a stored one.
    m_byIdentifier[identifier] = ino;
}

void InodeTable::dropIdentifier(const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    m_byIdentifier.erase(identifier);
}

fuse_ino_t InodeTable::addProvisional(const Item& item, fuse_ino_t parent, const std::string& name)
{
    // remember takes the mutex itself, so it is locked here only after that call. The lookup is
    // counted, as the kernel gets this inode in the reply.
    const fuse_ino_t ino = remember(item.itemIdentifier(), parent, name, true);
    std::lock_guard lock(m_mutex);
    m_nodes.at(ino).provisional = item;
    return ino;
}

void InodeTable::setProvisional(fuse_ino_t ino, std::optional<Item> item)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_nodes.find(ino); found != m_nodes.end())
        found->second.provisional = std::move(item);
}

std::optional<InodeNode> InodeTable::provisionalChild(fuse_ino_t parent, const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    // There is no index by parent, so the whole table is searched.
    for (const auto& [ino, node] : m_nodes)
        if (node.provisional && node.parent == parent && node.name == name)
            return node;
    return std::nullopt;
}

std::vector<InodeNode> InodeTable::provisionalChildren(fuse_ino_t parent) const
{
    std::lock_guard lock(m_mutex);
    std::vector<InodeNode> found;
    for (const auto& [ino, node] : m_nodes)
        if (node.provisional && node.parent == parent)
            found.push_back(node);
    return found;
}

} // namespace vorn::fp

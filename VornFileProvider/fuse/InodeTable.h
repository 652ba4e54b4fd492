#pragma once
// The inode numbers the kernel knows, each standing for one item identifier,
// with the parent and name under which the kernel last learned it (to drop
// its entries when the item changes) and the kernel's lookup count. Inode 1
// is the root. Numbers are never reused while the file system runs; a
// number whose lookups are all forgotten leaves the table.
//
// Files being created live here too until their first upload makes them an
// item of the cache: a provisional node holds the object it will become.
//
// Any thread; one lock.

#include "VornFileProvider/Items.h"

#include <fuse_lowlevel.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn::fp {

struct InodeNode {
    fuse_ino_t ino = 0;
    ItemIdentifier identifier;
    fuse_ino_t parent = 0;
    std::string name;
    uint64_t lookups = 0;
    // A file made through the folder and not uploaded yet.
    std::optional<Item> provisional;
};

class InodeTable {
public:
    InodeTable();

    // The node of an identifier, made when missing; counts one lookup when `lookup`.
    fuse_ino_t remember(const ItemIdentifier& identifier, fuse_ino_t parent, const std::string& name, bool lookup);
    [[nodiscard]] std::optional<InodeNode> node(fuse_ino_t ino) const;
    [[nodiscard]] std::optional<fuse_ino_t> inoOf(const ItemIdentifier& identifier) const;
    void forget(fuse_ino_t ino, uint64_t count);
    void moved(fuse_ino_t ino, fuse_ino_t parent, const std::string& name);
    // The node now stands for another identifier (a provisional file that was uploaded).
    void rebind(fuse_ino_t ino, const ItemIdentifier& identifier);
    void dropIdentifier(const ItemIdentifier& identifier);

    fuse_ino_t addProvisional(const Item& item, fuse_ino_t parent, const std::string& name);
    void setProvisional(fuse_ino_t ino, std::optional<Item> item);
    [[nodiscard]] std::optional<InodeNode> provisionalChild(fuse_ino_t parent, const std::string& name) const;
    [[nodiscard]] std::vector<InodeNode> provisionalChildren(fuse_ino_t parent) const;

private:
    mutable std::mutex m_mutex;
    fuse_ino_t m_next = FUSE_ROOT_ID + 1;
    std::unordered_map<fuse_ino_t, InodeNode> m_nodes;
    std::unordered_map<ItemIdentifier, fuse_ino_t> m_byIdentifier;
};

} // namespace vorn::fp

#pragma once
// A manager whose records refer to items by id and must not outlive them (the
// canvas's connections between frames and charts). When the items manager
// deletes items for good it drops the records that refer to them, in the same
// call; undoing the deletion puts them back.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <functional>
#include <vector>

namespace vorn {

class Document;

class ItemReferences {
public:
    virtual ~ItemReferences() = default;

    // What puts back, in their present order, the records that now refer to
    // any of the items: run by the undo of their deletion on the document it
    // is undone in (whose manager then holds them again).
    [[nodiscard]] virtual std::function<void(Document& document)> restorer(const std::vector<Uuid>& itemIds) const = 0;
    // Drops every record that refers to the item.
    virtual void dropReferencesTo(const Uuid& itemId) = 0;
};

} // namespace vorn

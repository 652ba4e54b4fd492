#pragma once
// Where a set of items sits in the project outline: for each, the folder that
// holds it and its index there (none at the top level), and the whole
// top-level order. Taken before and after a folder command or a move, so
// that undo and redo put every item back exactly; items the document no
// longer has are left out when a placement is applied.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <optional>
#include <vector>

namespace vorn {

class Document;

struct NavigationPlacement {
    struct Item {
        Uuid id;
        std::optional<Uuid> parentFolderId; // none: at the top level
        long index = 0;                     // in the folder's children; 0 at the top level
        friend bool operator==(const Item&, const Item&) = default;
    };
    std::vector<Item> items;     // one per captured id, in the order given
    std::vector<Uuid> rootOrder; // the whole top-level order to restore
    friend bool operator==(const NavigationPlacement&, const NavigationPlacement&) = default;
};

// Each id's folder is the first folder of the document's items that lists it.
[[nodiscard]] NavigationPlacement captureNavigationPlacement(const Document& document, const std::vector<Uuid>& ids,
    std::vector<Uuid> rootOrder);
// Takes each placed item out of the folder that holds it now, files the ones
// with a folder back at their indexes (lowest index first), and sets the
// top-level order (announced).
void applyNavigationPlacement(Document& document, const NavigationPlacement& placement);

} // namespace vorn

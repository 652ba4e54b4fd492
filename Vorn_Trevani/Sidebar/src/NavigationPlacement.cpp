/*
 * Records where given items sit in the folder tree and puts them back there later, as undoing or
 * redoing a move does. Capturing reads the parent folder and index from the document, while the
 * root order is handed in by the caller. Applying takes the listed items out of their present
 * folders before it files any of them again, so the saved indexes meet lists without them.
 */
#include "VornTrevani/Sidebar/NavigationPlacement.h"

#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <algorithm>

namespace vorn {

NavigationPlacement captureNavigationPlacement(const Document& document, const std::vector<Uuid>& ids,
    std::vector<Uuid> rootOrder)
{
    NavigationPlacement placement;
    placement.rootOrder = std::move(rootOrder);
    for (const Uuid& id : ids) {
        // An entry that keeps no folder and index 0 belongs to no folder; its place is given by
        // rootOrder alone.
        NavigationPlacement::Item entry{id, std::nullopt, 0};
        for (const DocumentItemPtr& item : document.items()) {
            const auto* folder = dynamic_cast<const DataFolder*>(item.get());
            if (!folder)
                continue;
            const auto& children = folder->childrenIds();
            if (const auto found = std::find(children.begin(), children.end(), id); found != children.end()) {
                entry.parentFolderId = folder->id();
                entry.index = long(found - children.begin());
                break;
            }
        }
        placement.items.push_back(entry);
    }
    return placement;
}

void applyNavigationPlacement(Document& document, const NavigationPlacement& placement)
{
    DocumentItemsManager& items = *document.itemsManager();
    for (const NavigationPlacement::Item& entry : placement.items)
        if (const auto folder = items.parentFolder(entry.id))
            items.removeFromFolder(folder->id(), entry.id);
    std::vector<NavigationPlacement::Item> filed;
    for (const NavigationPlacement::Item& entry : placement.items)
        // An item or folder that is gone is never listed again.
        if (entry.parentFolderId && document.item(entry.id) && document.item(*entry.parentFolderId))
            filed.push_back(entry);
    // Lower slots are filled first, so each saved index is right when its turn comes: x and y
    // saved at 1 and 3 of [a, x, b, y] go into [a, b] as [a, x, b], then [a, x, b, y].
    std::stable_sort(filed.begin(), filed.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    for (const NavigationPlacement::Item& entry : filed)
        items.moveItems(*entry.parentFolderId, entry.id, entry.index);
    items.setRootOrder(placement.rootOrder);
}

} // namespace vorn

/*
 * Walks the document's items once and returns at the first id match, even when the matched item
 * has no page, so a later item is never tried in its place.
 */
#include "VornTrevani/Window/DocumentPages.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/Document.h"

#include <array>
#include <memory>
#include <utility>

namespace vorn {

DocumentPageLookup lookUpDocumentPage(const Document& document, const Uuid& tabId)
{
    // The strings are input to derivedUuid: changing one stops tab ids made with the old string
    // from matching.
    static constexpr std::array<std::pair<const char*, DocumentPageKind>, 3> pages{{
        {"ChangeHistory", DocumentPageKind::changeHistory},
        {"Profile", DocumentPageKind::profile},
        {"Dictionary", DocumentPageKind::dictionary},
    }};
    for (const DocumentItemPtr& item : document.items()) {
        const Uuid id = item->id();
        if (id == tabId) {
            DocumentPageLookup lookup{item, std::nullopt};
            // A Frame item that is not a DataFrame leaves the page empty, yet is still returned as
            // matchedItem.
            if (item->type() == DocumentItemType::Frame && std::dynamic_pointer_cast<DataFrame>(item))
                lookup.page = DocumentPage{DocumentPageKind::frame, item};
            else if (item->type() == DocumentItemType::Exploration)
                lookup.page = DocumentPage{DocumentPageKind::exploration, item};
            return lookup;
        }
        for (const auto& [key, kind] : pages) {
            if (derivedUuid(id, key) != tabId)
                continue;
            DocumentPageLookup lookup{item, std::nullopt};
            if (std::dynamic_pointer_cast<DataFrame>(item))
                lookup.page = DocumentPage{kind, item};
            return lookup;
        }
    }
    // Both members stay empty, which tells an unknown tab id from a matched item without a page.
    return {};
}

} // namespace vorn

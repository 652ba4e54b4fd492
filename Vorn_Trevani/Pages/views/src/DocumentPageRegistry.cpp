/*
 * Keeps the registered tab pages and resolves a tab id against a document's items. Registration
 * order matters, because a lookup takes the first page that fits. A lookup yields the matched item
 * and its page separately, so callers can tell an item without a page from an id that matches
 * nothing.
 */
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"

#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/Document.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace vorn {

DocumentPageRegistry& DocumentPageRegistry::application()
{
    static DocumentPageRegistry registry;
    return registry;
}

bool DocumentPageRegistry::registerKind(const TabKind& kind)
{
    if (registerTabKind(kind))
        return true;
    qCritical("The tab kind \"%s\" is registered already as another kind.", std::string(kind.type.name()).c_str());
    return false;
}

void DocumentPageRegistry::add(Page page)
{
    auto same = std::find_if(m_pages.begin(), m_pages.end(),
        [&](const PagePtr& known) { return known->tabType == page.tabType && known->key == page.key; });
    // Built only after the search, which still reads `page`. Swapping the pointer leaves a Lookup
    // handed out earlier holding the page it found.
    auto added = std::make_shared<const Page>(std::move(page));
    if (same != m_pages.end())
        *same = std::move(added);
    else
        m_pages.push_back(std::move(added));
}

DocumentPageRegistry::Lookup DocumentPageRegistry::lookUp(const Document& document, const Uuid& tabId) const
{
    for (const DocumentItemPtr& item : document.items()) {
        const Uuid id = item->id();
        if (id == tabId) {
            // The item's own id settles the search even when no page fits; only pages with an
            // empty key compete here.
            Lookup lookup{item, nullptr};
            for (const PagePtr& page : m_pages)
                if (page->key.empty() && page->tabType == item->type() && page->accepts(item)) {
                    lookup.page = page;
                    break;
                }
            return lookup;
        }
        // Pages of different items may share a key: the item matches the
        // first, and its page is the one of those that accepts it.
        std::optional<Lookup> lookup;
        for (const PagePtr& page : m_pages) {
            if (page->key.empty() || derivedUuid(id, page->key) != tabId)
                continue;
            // With a chart's and then a frame's page under "Notes", the frame's id matches at the
            // chart's page, which declines, and the loop goes on to the frame's.
            if (!lookup)
                lookup = Lookup{item, nullptr};
            if (page->accepts(item)) {
                lookup->page = page;
                break;
            }
        }
        if (lookup)
            return *lookup;
    }
    return {};
}

DocumentItemPtr DocumentPageRegistry::itemOfTab(const Document& document, const Uuid& tabId) const
{
    const Lookup lookup = lookUp(document, tabId);
    // Without an accepting page no hook is asked, and the matched item, possibly null, is the
    // answer.
    if (lookup.page && lookup.page->hooks.shownItem)
        return lookup.page->hooks.shownItem(lookup.matchedItem, document);
    return lookup.matchedItem;
}

} // namespace vorn

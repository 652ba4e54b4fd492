/*
 * Works out which frames the inspector shows, from the selected tab, the document's selection or
 * id texts, and turns ids back into live frames. Tab ids go through the caller's lookup if there
 * is one and through a plain item lookup otherwise, so a derived tab id resolves only with a
 * lookup. Results keep the input's order and drop whatever names no frame.
 */
#include "VornTrevani/Inspector/InspectorSelection.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

namespace vorn {

DocumentItemPtr itemWithTabId(const Document& document, const Uuid& tabId)
{
    return document.item(tabId);
}

std::vector<Uuid> refreshedSelectedFrames(const Document& document, const std::optional<Uuid>& selectedTabId,
    std::vector<Uuid> current, const TabItemLookup& itemOfTab)
{
    if (selectedTabId) {
        const DocumentItemPtr item = itemOfTab ? itemOfTab(document, *selectedTabId) : itemWithTabId(document, *selectedTabId);
        // A tab on another kind of item, such as a chart, falls through and leaves the current
        // frames standing.
        if (item && item->type() == DocumentItemType::Frame)
            return {item->id()};
        return current;
    }
    std::vector<Uuid> frames;
    for (const Uuid& id : document.selectionManager().selectedItemIds()) {
        const DocumentItemPtr item = document.item(id);
        if (item && item->type() == DocumentItemType::Frame)
            frames.push_back(id);
    }
    return frames;
}

std::vector<Uuid> framesNamed(const Document& document, const QStringList& ids, const TabItemLookup& itemOfTab)
{
    std::vector<Uuid> frames;
    for (const QString& text : ids) {
        // Only an id in its own written form names anything: a text that
        // merely parses (another case, braces) is someone else's.
        const std::optional<Uuid> id = Uuid::fromString(text.toStdString());
        if (!id || QString::fromStdString(id->toString()) != text)
            continue;
        const DocumentItemPtr item = itemOfTab ? itemOfTab(document, *id) : itemWithTabId(document, *id);
        // Stores the item's id, not the parsed one: the two differ when the text is a derived tab
        // id.
        if (item && item->type() == DocumentItemType::Frame)
            frames.push_back(item->id());
    }
    return frames;
}

std::vector<DataFramePtr> existingFrames(const Document& document, const std::vector<Uuid>& ids)
{
    std::vector<DataFramePtr> frames;
    // A null item or one of another kind fails the cast, so the result can be shorter than ids.
    for (const Uuid& id : ids)
        if (auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(id)))
            frames.push_back(std::move(frame));
    return frames;
}

} // namespace vorn

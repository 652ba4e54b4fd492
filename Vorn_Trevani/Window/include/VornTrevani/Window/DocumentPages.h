#pragma once
// Which page the body of a document window shows for a tab: the tab's id is
// matched against the document's items, in order: an item matches when the
// id is its own, or the id derived from it with "ChangeHistory", "Profile" or
// "Dictionary" (tried in that order for each item before the next one).
//
// The page is then, by the first row that fits: the change history, profile
// or dictionary of a frame (derived ids of a DataFrame), the frame itself
// (its own id, kind Frame), a chart (its own id, kind Exploration). Anything
// else (a folder, a derived id of an item that is no frame) has no page, and
// the window shows the canvas instead.
//
// Main thread only.

#include "VornTrevani/Document/DocumentItem.h"

#include <VornCore/Foundation/Uuid.h>

#include <optional>

namespace vorn {

class Document;

enum class DocumentPageKind { changeHistory, profile, dictionary, frame, exploration };

struct DocumentPage {
    DocumentPageKind kind = DocumentPageKind::frame;
    DocumentItemPtr item; // the frame or the chart
};

struct DocumentPageLookup {
    // The item the tab id named; none when no item matches.
    DocumentItemPtr matchedItem;
    // The page to build; none when the matched item has no page.
    std::optional<DocumentPage> page;
};

[[nodiscard]] DocumentPageLookup lookUpDocumentPage(const Document& document, const Uuid& tabId);

} // namespace vorn

#pragma once
// Opening document items in the tabs of the document's window.
//
// Main thread only.

#include "VornTrevani/Document/DocumentItem.h"

#include <vector>

namespace vorn {

class Document;

// Opens `items` (folders are skipped) as permanent tabs, each becoming the
// selected tab, when the window already shows a tab or its empty tab page,
// or when the items were not placed at a point the user chose on the canvas
// and the user's file-open setting is to open files in a tab; otherwise they
// stay on the canvas only. The empty tab page is hidden in every case. While
// a temporary tab shows another item, nothing opens; a temporary tab that
// shows the item becomes permanent.
void openItemsInTabs(Document& document, const std::vector<DocumentItemPtr>& items, bool placedOnCanvas);

// Opens the items that waited for the document's window (pendingOpenItems),
// emptying the list first. Call it once the window exists.
void openPendingItems(Document& document);

} // namespace vorn

#pragma once
// Which undo manager the Edit menu of a document window works on, first match
// wins: the selected tab is a chart tab of a chart the document holds → that
// chart's own manager; the selected tab is a frame's data dictionary → its
// page's own history; the window shows a change-history page → that page's
// own manager; otherwise the document's manager.
//
// The chart's and the page's managers are their undo scopes
// (ObservableUndoManager::forScope), made on first use.
//
// Main thread only.

namespace vorn {

class Document;
class ObservableUndoManager;

[[nodiscard]] ObservableUndoManager* undoManagerForCurrentContent(const Document& document);

} // namespace vorn

#pragma once
// Which undo manager the Edit menu of a document window works on, first match
// wins: the selected tab is a chart tab of a chart the document holds → that
// chart's own manager (its undo scope, ObservableUndoManager::forScope, made
// on first use); the page the window shows, or a page it left that still
// holds unsaved edits, has a manager of its own → that one
// (Document::pageUndoManager, from the page's registration); otherwise the
// document's manager.
//
// Main thread only.

namespace vorn {

class Document;
class ObservableUndoManager;

[[nodiscard]] ObservableUndoManager* undoManagerForCurrentContent(const Document& document);

} // namespace vorn

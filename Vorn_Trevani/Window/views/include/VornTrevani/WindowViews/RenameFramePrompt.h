#pragma once
// Asks for a new name of one document item (a frame in practice) in a
// window-modal prompt on the document's window: "Rename Frame", "Enter a new
// name for this frame:", a 260 × 24 field holding the current name
// (placeholder "Frame name", focused), "Rename" and "Cancel". "Rename"
// answers through answerRenamePrompt; the prompt returns at once. An id that
// names no item, or a document without a window, shows nothing.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

class QDialog;
class QWidget;

namespace vorn {

class Document;

// The prompt on screen (owned by the window), or null when nothing is shown.
QDialog* promptRenameFrame(Document& document, const Uuid& itemId);

} // namespace vorn

#pragma once
// The Frame menu's commands that act on the document's frames.
//
// Main thread only.

namespace vorn {

class Document;

// "Create Checkpoint": when the selection names exactly one item and that
// item is a frame, stores the frame's checkpoint in the background and
// answers true; otherwise false (the menu beeps). It reads the selection,
// not the selected tab.
bool createCheckpointForSelection(Document& document);
// Whether "Create Checkpoint" is enabled: the Frame menu has a target frame
// (frameMenuTargets).
[[nodiscard]] bool canCreateCheckpoint(const Document& document);

} // namespace vorn

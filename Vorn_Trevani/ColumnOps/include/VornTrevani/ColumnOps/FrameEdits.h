#pragma once
// The two list edits every column operation ends in. Both change the frame's
// step list (the published transforms of its FlowDataFrame, which its
// controller observes) as one undoable change; undo restores the exact
// previous list, step ids included, and registers the inverse, so redo
// re-applies the same steps with the same ids.
//
// Main thread only. The undo actions hold the frame weakly: undoing after the
// frame is gone does nothing.

#include <VornCore/Transforms/AnyTransform.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;

// Appends `steps` (each already wrapped with its own fresh id) after the
// frame's steps. Nothing changes and nothing is registered for an empty list,
// or for a single step equal (content, not id) to the frame's last step.
void addTransforms(DataFrame& frame, std::vector<AnyTransform> steps, UndoManager* undoManager,
    const std::optional<std::string>& actionName = std::nullopt);

// Makes `steps` the frame's step list. Without an undo manager the change has
// no undo; the undo manager's action is named `actionName`, or without one
// after the kind of the first step added, replaced or removed ("Sort").
void replaceTransforms(DataFrame& frame, std::vector<AnyTransform> steps, UndoManager* undoManager,
    const std::optional<std::string>& actionName = std::nullopt);

} // namespace vorn

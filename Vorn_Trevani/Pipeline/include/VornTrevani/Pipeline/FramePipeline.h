#pragma once
// A frame's own computation, for the places where no frame view asks for
// it: a local file given new import options, the Frame menu's "Create
// Checkpoint" and the error alert's "Retry".
//
// It runs the stages of the controller's computation (FrameComputation) on
// the frame's own runners (FrameRunner) and only stores what they produce:
// schema, shape, value counts, charts and a materialized `preview` (the
// streamed preview a view may hold is left alone); nothing is announced and
// the canvas is not signalled. A failure becomes the frame's compute error
// advisory; a success clears it.
//
// A frame that its DataFrameController serves is computed by that
// controller instead: its views then hear of the results, and one runner per
// frame keeps the newest request winning (two runners writing one frame
// could let an older result overwrite a newer one).
//
// Main thread only; every call returns at once.

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Frame/FlowDataFrame.h>

namespace vorn {

class DataFrame;

namespace FramePipeline {

// Schema, preview, shape, value counts and distribution charts. Nothing for
// a hidden frame that is not internal.
void computeFrame(DataFrame& frame);

// Stores a checkpoint of the frame's result in the engine, so later
// requests of the frame (or of frames adding steps to it) read it instead of
// recomputing. Listed in the activity centre as optimizing the frame.
// Nothing without a document.
void createCheckpoint(DataFrame& frame);

// The preview with the frame's filters while its filter panel is open (the
// frame's computation when it has none); a failure becomes the frame's
// filter error advisory.
void computeFilteredPreview(DataFrame& frame);

// A frame's local file read with new import options: the frame takes the new
// flow (undoable with `undoManager`), its error advisories are cleared and
// it is computed again.
void applyImportOptions(DataFrame& frame, FlowDataFramePtr flow, UndoManager* undoManager);

// Points a frame whose local file moved at `url` (Locate File…): the frame
// keeps its id, name and steps and its source its id and read options; the
// engine forgets what it kept of the file and of the old frame (also for the
// same path, whose file may have been replaced), the change is undoable with
// `undoManager`, the source is recorded among the project's used sources,
// and the frame is computed again. False, changing nothing, for a frame that
// does not read a local file.
bool relinkLocalFile(DataFrame& frame, const FileUrl& url, UndoManager* undoManager);

} // namespace FramePipeline

} // namespace vorn

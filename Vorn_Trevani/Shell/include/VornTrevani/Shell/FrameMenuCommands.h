#pragma once
// What the Frame menu's commands whose targets exist do, and when they are
// enabled, without the menu: the menu (a view) asks when it shows and before
// a shortcut runs, and calls them. Each acts as the frame view's own
// control does: the header's view picker, the footer's editor switch and
// row-limit menu, the window's rename prompt (which the menu opens).
//
// The commands act on the menu's target frames of a project: the frame of
// the selected tab when that tab shows a frame; for another selected tab,
// the working frame of an open timeline edit, else nothing; the frames
// selected on the canvas when no tab is selected (in the document's item
// order). Those that make a step or open a sheet read the selection itself
// (below). A command with nothing to act on answers false (the menu beeps)
// and changes nothing.
//
// Main thread only.

#include "VornTrevani/DocumentActions/SelectedFrames.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Transforms/DropDuplicatesKeepOption.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

// frameMenuTargets (SelectedFrames.h) names the targets.

// "Show Distributions", or "Show Data Preview" while a target frame shows
// its distributions (then the command shows every target's preview).
[[nodiscard]] bool frameMenuShowsDataPreview(const Document& document);
// Switches every target frame to its distributions or its preview, as the
// header's picker does (the analytics event included).
bool toggleFrameView(Document& document);

// "Hide Filters" while every target frame shows its filters (also with no
// target), else "Show Filters".
[[nodiscard]] bool frameMenuHidesFilters(const Document& document);
// Flips each target frame's own filters, as the header's filter switch does
// (two frames, one showing its filters: the one hides them, the other shows).
bool toggleFrameFilters(Document& document);

// "Show SQL Editor" or "Hide SQL Editor", and whether the item is enabled.
struct EditorToggleState {
    bool enabled = false;
    bool hides = false; // "Hide SQL Editor"
};
[[nodiscard]] EditorToggleState editorToggleState(const Document& document);
// Opens (closes) the editor area of the selected tab's frame (or of the
// timeline edit's working frame under another tab), or of each frame
// selected on the canvas, as the footer's switch does.
bool toggleFrameEditor(Document& document);

// The frame "Rename Frame..." renames: the one target frame.
[[nodiscard]] std::optional<Uuid> frameToRename(const Document& document);

// Record Limit: the item of `limit` is checked when every target frame
// previews that many rows; choosing it sets the limit of each target and
// computes the frame again, as the footer's row-limit menu does.
[[nodiscard]] bool everyTargetHasRecordLimit(const Document& document, int64_t limit);
bool setTargetsRecordLimit(Document& document, int64_t limit);

// Sort... and Group By...: enabled while there is one target frame and the
// window shows the sheet; they open the sheet for the one item the
// document's selection names when it is a frame, starting with its selected
// columns (the tab's frame alone is not enough: a frame's tab may show
// while the selection names other items).
[[nodiscard]] bool canOpenFrameSheet(const Document& document, std::type_index request);
bool openSortBy(Document& document);
bool openGroupBy(Document& document);

// Union... and Join...: enabled while there are two target frames and the
// window shows the sheet; they open it for the two frames the selection
// names, in the document's order.
[[nodiscard]] bool canOpenMergeSheet(const Document& document, std::type_index request);
bool openUnion(Document& document);
bool openJoin(Document& document);

// Drop Duplicates (enabled while there is a target frame): a step over all
// columns (or the selected ones) of the one frame the selection names,
// keeping one occurrence or none; one undo entry.
bool dropSelectedFrameDuplicates(Document& document, DropDuplicatesKeepOption keep);

} // namespace vorn

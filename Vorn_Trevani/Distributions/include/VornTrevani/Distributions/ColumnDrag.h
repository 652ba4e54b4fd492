#pragma once
// Reordering a frame's columns by dragging their distribution cards: which
// columns a drag carries (the column selection of the frame when it holds
// the dragged column, else the dragged column alone, which becomes the
// selection), where a drop lands (before the card under the pointer when the
// pointer is left of its middle, after it otherwise: one rule gives both the
// drop indicator and the index), and the move as one reorder step.
//
// Main thread only (the frame and its document are).

#include <set>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;

// The clipboard format of a dragged card: the frame's id and the dragged
// column's name, one a line.
inline constexpr const char* columnDragMimeType = "application/x-vorn-trevani-column-drag";

// A card's horizontal place in the strip, in the strip's pixels.
struct CardSpan {
    int left = 0;
    int width = 0;
};

// The index a drop at `x` lands on among `cards` (strip order): 0 … size.
[[nodiscard]] int columnDropIndex(const std::vector<CardSpan>& cards, int x);

// `names` with the names in `moved` taken out and put, in their order in
// `names`, before the name that was at `to` (at the end for to ≥ size).
[[nodiscard]] std::vector<std::string> movedColumnOrder(const std::vector<std::string>& names,
    const std::set<std::string>& moved, int to);

// The columns a drag of `dragged` carries, given the frame's selected columns.
[[nodiscard]] std::set<std::string> draggedColumns(const std::set<std::string>& selected, const std::string& dragged);

// Moves `moved` to `to` as one reorder step of the frame (one Undo), and
// selects the moved columns. False, and no step, when the order would not
// change or the frame has no schema holding them.
bool dropColumns(DataFrame& frame, const std::set<std::string>& moved, int to, UndoManager* undoManager);

} // namespace vorn

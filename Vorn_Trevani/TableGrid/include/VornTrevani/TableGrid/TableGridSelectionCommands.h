#pragma once
// What each keyboard movement does to a grid's selection.
//
// A selection is two index sets: selected columns and selected rows. Columns
// alone mean whole columns, rows alone whole rows, both the cells at their
// crossings. A command reads the current selection, the counts and the
// anchors, and answers what the grid should do: the proposals to make (in
// order; each axis is one proposal with its own notification), a beep, a
// report that the user moved off an edge of the grid, new anchors, and
// which edges to keep in view afterwards. The grid carries the answer out
// through its delegate, which may reshape or refuse the proposals.
//
// Anchors: with stickyColumnEdge `left` the first selected column is the
// fixed end of an extended selection and the last one moves; with `right`
// the reverse; likewise `top` and `bottom` for rows. A plain move starts
// from the anchor: the current column is the last selected one when the
// column anchor is `right`, else the first (rows alike).
//
// Moves that would address a row or column of an empty axis (Down from whole
// columns, Right from whole rows, the document and line moves, extending
// into a first row or column) beep instead of proposing index 0 or −1.
//
// Pure functions; any thread.

#include "VornTrevani/TableGrid/TableGridAction.h"
#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

struct TableGridSelectionState {
    IndexSet columns;
    IndexSet rows;
    int64_t columnCount = 0;
    int64_t rowCount = 0;
    HorizontalEdge stickyColumnEdge = HorizontalEdge::left;
    VerticalEdge stickyRowEdge = VerticalEdge::top;
    // The edges the last scroll-selection-to-visible used; an extending move
    // on one axis keeps the other axis's previous edge in view.
    HorizontalEdge previousHorizontalSelectionDirection = HorizontalEdge::left;
    VerticalEdge previousVerticalSelectionDirection = VerticalEdge::top;
};

struct TableGridSelectionProposal {
    enum class Axis { columns, rows };
    Axis axis;
    IndexSet indexes;
    friend bool operator==(const TableGridSelectionProposal&, const TableGridSelectionProposal&) = default;
};

struct TableGridSelectionOutcome {
    std::vector<TableGridSelectionProposal> proposals;
    bool beep = false;
    // The user moved off an edge: the delegate is told, when it listens.
    std::optional<HorizontalEdge> leaveHorizontally;
    std::optional<VerticalEdge> leaveVertically;
    // A leave that must beep when the delegate does not listen.
    bool beepWhenLeaveUnheard = false;
    std::optional<HorizontalEdge> stickyColumnEdge;
    std::optional<VerticalEdge> stickyRowEdge;
    // Keep the selection in view showing these edges (after the proposals).
    std::optional<HorizontalEdge> scrollHorizontalEdge;
    std::optional<VerticalEdge> scrollVerticalEdge;
    // The row header must redraw (a cell selection became a whole row).
    bool redrawRowHeader = false;

    [[nodiscard]] bool scrolls() const noexcept { return scrollHorizontalEdge.has_value(); }
};

// What a selection movement (the move… actions and selectAll) does; nothing
// for the other actions.
[[nodiscard]] std::optional<TableGridSelectionOutcome> applySelectionCommand(
    TableGridAction action, const TableGridSelectionState& state);

// The column (row) a plain move starts from; nothing when the axis is empty.
[[nodiscard]] std::optional<int64_t> currentColumn(const TableGridSelectionState& state);
[[nodiscard]] std::optional<int64_t> currentRow(const TableGridSelectionState& state);

} // namespace vorn

/*
 * Turns a selection action into a description of what should happen, leaving the given state
 * unchanged. applySelectionCommand picks a handler, which reads the state and fills a Builder with
 * proposed index sets, scroll edges, a beep or a request to leave the grid. The sticky edges tie
 * the handlers together: they mark the anchored side of the selection. Extending moves shift the
 * opposite side, while plain moves start from the anchored row or column.
 */
#include "VornTrevani/TableGrid/TableGridSelectionCommands.h"

namespace vorn {

namespace {

using Axis = TableGridSelectionProposal::Axis;
using Command = TableGridAction;

// Gathers one outcome through chained calls. Proposals keep the order of the calls, and an empty
// index set is still a proposal, one that clears its axis. The calls that return the outcome move
// it out, so they must come last.
struct Builder {
    TableGridSelectionOutcome outcome;

    Builder& columns(IndexSet indexes)
    {
        outcome.proposals.push_back({Axis::columns, std::move(indexes)});
        return *this;
    }
    Builder& rows(IndexSet indexes)
    {
        outcome.proposals.push_back({Axis::rows, std::move(indexes)});
        return *this;
    }
    Builder& scroll(HorizontalEdge horizontal, VerticalEdge vertical)
    {
        outcome.scrollHorizontalEdge = horizontal;
        outcome.scrollVerticalEdge = vertical;
        return *this;
    }
    Builder& plainScroll() { return scroll(HorizontalEdge::left, VerticalEdge::top); }
    TableGridSelectionOutcome beep()
    {
        outcome.beep = true;
        // A member is not moved implicitly on return, so std::move is what avoids copying the
        // proposals.
        return std::move(outcome);
    }
    // The flag only travels with the outcome; it asks for a beep in case nobody reacts to the
    // leave request.
    TableGridSelectionOutcome leave(HorizontalEdge edge, bool beepWhenUnheard = false)
    {
        outcome.leaveHorizontally = edge;
        outcome.beepWhenLeaveUnheard = beepWhenUnheard;
        return std::move(outcome);
    }
    TableGridSelectionOutcome leave(VerticalEdge edge)
    {
        outcome.leaveVertically = edge;
        return std::move(outcome);
    }
    TableGridSelectionOutcome done() { return std::move(outcome); }
};

IndexSet single(int64_t index)
{
    return IndexSet{index};
}

// An axis with no indexes stands for the whole of it: columns without rows are whole columns, rows
// without columns are whole rows.
enum class Shape { nothing, wholeColumns, wholeRows, cells };

Shape shapeOf(const TableGridSelectionState& state)
{
    if (state.columns.isEmpty())
        return state.rows.isEmpty() ? Shape::nothing : Shape::wholeRows;
    return state.rows.isEmpty() ? Shape::wholeColumns : Shape::cells;
}

// Up goes from a cell to the one above, and from row 0 to the whole column. From whole columns it
// asks to leave through the top.
TableGridSelectionOutcome moveUp(const TableGridSelectionState& state)
{
    Builder result;
    switch (shapeOf(state)) {
    case Shape::nothing:
        return result.beep();
    case Shape::wholeColumns:
        return result.leave(VerticalEdge::top);
    case Shape::wholeRows: {
        // The shape shows that rows is not empty, so currentRow has a value. The other
        // dereferences in these handlers rest on the same kind of check.
        const int64_t row = *currentRow(state);
        if (row < 1)
            return result.beep();
        return result.rows(single(row - 1)).plainScroll().done();
    }
    case Shape::cells: {
        const int64_t row = *currentRow(state);
        result.columns(single(*currentColumn(state)));
        // From column 2, row 0 this proposes columns {2} and empty rows, which selects the whole
        // column.
        return result.rows(row < 1 ? IndexSet() : single(row - 1)).plainScroll().done();
    }
    }
    return result.done();
}

TableGridSelectionOutcome moveDown(const TableGridSelectionState& state)
{
    Builder result;
    switch (shapeOf(state)) {
    case Shape::nothing:
        return result.beep();
    case Shape::wholeColumns:
        if (state.rowCount < 1)
            return result.beep();
        // The reverse of the step up from row 0: whole columns shrink to the current column and
        // enter it at its first row.
        return result.columns(single(*currentColumn(state))).rows(single(0)).plainScroll().done();
    case Shape::wholeRows: {
        const int64_t row = *currentRow(state);
        if (row >= state.rowCount - 1)
            return result.beep();
        return result.rows(single(row + 1)).plainScroll().done();
    }
    case Shape::cells: {
        const int64_t row = *currentRow(state);
        if (row < state.rowCount - 1)
            return result.columns(single(*currentColumn(state))).rows(single(row + 1)).plainScroll().done();
        return result.leave(VerticalEdge::bottom);
    }
    }
    return result.done();
}

TableGridSelectionOutcome moveLeft(const TableGridSelectionState& state)
{
    Builder result;
    switch (shapeOf(state)) {
    case Shape::nothing:
    case Shape::wholeRows:
        // Whole rows have nothing further left inside the grid, so the move leaves it.
        return result.leave(HorizontalEdge::left, true);
    case Shape::wholeColumns: {
        const int64_t column = *currentColumn(state);
        if (column > 0)
            return result.columns(single(column - 1)).plainScroll().done();
        return result.leave(HorizontalEdge::left);
    }
    case Shape::cells: {
        const int64_t column = *currentColumn(state);
        // Several selected rows collapse to the anchored one, whichever way the columns go below.
        result.rows(single(*currentRow(state)));
        if (column > 0)
            return result.columns(single(column - 1)).plainScroll().done();
        // Left from column 0 clears the columns and so selects the whole row. It is also the one
        // move that asks for the row header to be redrawn.
        result.columns(IndexSet());
        result.outcome.redrawRowHeader = true;
        return result.plainScroll().done();
    }
    }
    return result.done();
}

TableGridSelectionOutcome moveRight(const TableGridSelectionState& state)
{
    Builder result;
    switch (shapeOf(state)) {
    case Shape::nothing:
        return result.beep();
    case Shape::wholeColumns: {
        const int64_t column = *currentColumn(state);
        if (column < state.columnCount - 1)
            return result.columns(single(column + 1)).plainScroll().done();
        return result.leave(HorizontalEdge::right);
    }
    case Shape::wholeRows:
        if (state.columnCount < 1)
            return result.beep();
        // Whole rows are entered at column 0, undoing the step left from there.
        return result.columns(single(0)).rows(single(*currentRow(state))).plainScroll().done();
    case Shape::cells: {
        const int64_t column = *currentColumn(state);
        if (column >= state.columnCount - 1)
            return result.leave(HorizontalEdge::right);
        return result.columns(single(column + 1)).rows(single(*currentRow(state))).plainScroll().done();
    }
    }
    return result.done();
}

// Extending moves on the row axis (Up and Down).
TableGridSelectionOutcome extendRows(const TableGridSelectionState& state, bool up)
{
    // Moves the free edge of the row selection by one and keeps the sticky edge in place.
    Builder result;
    if (state.rows.isEmpty()) {
        // With no rows selected, Down starts at row 0, while Up has nowhere to go and beeps.
        if (up || state.rowCount < 1)
            return result.beep();
        return result.rows(single(0))
            .scroll(state.previousHorizontalSelectionDirection, opposite(state.stickyRowEdge))
            .done();
    }
    VerticalEdge sticky = state.stickyRowEdge;
    // A single row can grow either way, so the direction chooses the anchor: Up holds the bottom,
    // Down holds the top.
    if (state.rows.count() == 1) {
        sticky = up ? VerticalEdge::bottom : VerticalEdge::top;
        result.outcome.stickyRowEdge = sticky;
    }
    const int64_t first = *gridIndexes::first(state.rows);
    const int64_t last = *gridIndexes::last(state.rows);
    // With rows 3 to 5 held at the top, Down gives 3 to 6 and Up gives 3 to 4. A further Up leaves
    // row 3 alone, and the next one anchors it at the bottom and gives 2 to 3. The result is one
    // closed range, so gaps in the old selection are filled.
    IndexSet rows;
    if (up) {
        if (sticky == VerticalEdge::bottom) {
            // At the first row the selection stays without a beep, but a sticky edge chosen above
            // is still returned.
            if (first < 1)
                return result.done();
            rows = gridIndexes::closedRange(first - 1, last);
        } else {
            rows = gridIndexes::closedRange(first, last - 1);
        }
    } else {
        if (sticky == VerticalEdge::top) {
            if (last >= state.rowCount - 1)
                return result.done();
            rows = gridIndexes::closedRange(first, last + 1);
        } else {
            rows = gridIndexes::closedRange(first + 1, last);
        }
    }
    // Scrolling follows the moving edge, which lies opposite the sticky one.
    return result.rows(std::move(rows)).scroll(state.previousHorizontalSelectionDirection, opposite(sticky)).done();
}

// Extending moves on the column axis (Left and Right).
TableGridSelectionOutcome extendColumns(const TableGridSelectionState& state, bool left)
{
    // Works on columns as extendRows does on rows, except that Left with no columns selected
    // returns an empty outcome and does not beep.
    Builder result;
    if (state.columns.isEmpty()) {
        if (left)
            return result.done();
        if (state.columnCount < 1)
            return result.beep();
        return result.columns(single(0))
            .scroll(opposite(state.stickyColumnEdge), state.previousVerticalSelectionDirection)
            .done();
    }
    HorizontalEdge sticky = state.stickyColumnEdge;
    if (state.columns.count() == 1) {
        sticky = left ? HorizontalEdge::right : HorizontalEdge::left;
        result.outcome.stickyColumnEdge = sticky;
    }
    const int64_t first = *gridIndexes::first(state.columns);
    const int64_t last = *gridIndexes::last(state.columns);
    IndexSet columns;
    if (left) {
        if (sticky == HorizontalEdge::right) {
            if (first < 1)
                return result.done();
            columns = gridIndexes::closedRange(first - 1, last);
        } else {
            columns = gridIndexes::closedRange(first, last - 1);
        }
    } else {
        if (sticky == HorizontalEdge::left) {
            if (last >= state.columnCount - 1)
                return result.done();
            columns = gridIndexes::closedRange(first, last + 1);
        } else {
            columns = gridIndexes::closedRange(first + 1, last);
        }
    }
    return result.columns(std::move(columns)).scroll(opposite(sticky), state.previousVerticalSelectionDirection).done();
}

TableGridSelectionOutcome extendToDocumentEnd(const TableGridSelectionState& state, bool beginning)
{
    // Stretches the rows from the anchor to the first or last row of the grid.
    Builder result;
    if (state.rows.isEmpty())
        return result.beep();
    VerticalEdge sticky = state.stickyRowEdge;
    const int64_t first = *gridIndexes::first(state.rows);
    const int64_t last = *gridIndexes::last(state.rows);
    IndexSet rows;
    if (beginning) {
        int64_t end = last;
        // If the anchor is the top, the rows below it must be dropped and the anchor becomes the
        // bottom of the new range. Rows 3 to 5 held at the top become 0 to 3; held at the bottom
        // they become 0 to 5.
        if (sticky == VerticalEdge::top) {
            sticky = VerticalEdge::bottom;
            end = first;
        }
        rows = gridIndexes::closedRange(0, end);
    } else {
        if (state.rowCount < 1)
            return result.beep();
        int64_t start = first;
        // The mirror case: rows 3 to 5 held at the bottom keep row 5 and run from there to the
        // last row.
        if (sticky == VerticalEdge::bottom) {
            sticky = VerticalEdge::top;
            start = last;
        }
        rows = gridIndexes::closedRange(start, state.rowCount - 1);
    }
    result.outcome.stickyRowEdge = sticky;
    return result.rows(std::move(rows)).scroll(state.previousHorizontalSelectionDirection, opposite(sticky)).done();
}

TableGridSelectionOutcome extendToLineEnd(const TableGridSelectionState& state, bool beginning)
{
    // The column counterpart of extendToDocumentEnd, with the same change of anchor when the
    // selection flips over it.
    Builder result;
    if (state.columns.isEmpty())
        return result.beep();
    HorizontalEdge sticky = state.stickyColumnEdge;
    const int64_t first = *gridIndexes::first(state.columns);
    const int64_t last = *gridIndexes::last(state.columns);
    IndexSet columns;
    if (beginning) {
        int64_t end = last;
        if (sticky == HorizontalEdge::left) {
            sticky = HorizontalEdge::right;
            end = first;
        }
        columns = gridIndexes::closedRange(0, end);
    } else {
        if (state.columnCount < 1)
            return result.beep();
        int64_t start = first;
        if (sticky == HorizontalEdge::right) {
            sticky = HorizontalEdge::left;
            start = last;
        }
        columns = gridIndexes::closedRange(start, state.columnCount - 1);
    }
    result.outcome.stickyColumnEdge = sticky;
    return result.columns(std::move(columns))
        .scroll(opposite(sticky), state.previousVerticalSelectionDirection)
        .done();
}

TableGridSelectionOutcome moveToLineEnd(const TableGridSelectionState& state, bool beginning)
{
    Builder result;
    if (state.columnCount < 1)
        return result.beep();
    result.columns(single(beginning ? 0 : state.columnCount - 1));
    // Without selected rows no row is proposed, so a whole-column selection stays one and just
    // moves to the first or last column.
    if (!state.rows.isEmpty())
        result.rows(single(*currentRow(state)));
    return result.plainScroll().done();
}

TableGridSelectionOutcome moveToDocumentEnd(const TableGridSelectionState& state, bool beginning)
{
    Builder result;
    if (state.rowCount < 1)
        return result.beep();
    // Rows alone are proposed; the outcome says nothing about columns.
    return result.rows(single(beginning ? 0 : state.rowCount - 1)).plainScroll().done();
}

TableGridSelectionOutcome selectAll(const TableGridSelectionState& state)
{
    Builder result;
    // Resetting both anchors to the top left makes a following Shift+Up or Shift+Left shrink the
    // selection from its far end.
    result.outcome.stickyColumnEdge = HorizontalEdge::left;
    result.outcome.stickyRowEdge = VerticalEdge::top;
    result.columns(gridIndexes::all(state.columnCount));
    // Without rows, the columns proposed above already stand for whole columns, so adding rows
    // would turn them into a cell selection.
    if (!state.rows.isEmpty())
        result.rows(gridIndexes::all(state.rowCount));
    return result.done();
}

} // namespace

std::optional<int64_t> currentColumn(const TableGridSelectionState& state)
{
    // The anchored column: the last one when the right edge is sticky, otherwise the first. An
    // empty selection has none.
    return state.stickyColumnEdge == HorizontalEdge::right ? gridIndexes::last(state.columns)
                                                           : gridIndexes::first(state.columns);
}

std::optional<int64_t> currentRow(const TableGridSelectionState& state)
{
    return state.stickyRowEdge == VerticalEdge::bottom ? gridIndexes::last(state.rows) : gridIndexes::first(state.rows);
}

std::optional<TableGridSelectionOutcome> applySelectionCommand(TableGridAction action, const TableGridSelectionState& state)
{
    switch (action) {
    case Command::moveUp: return moveUp(state);
    case Command::moveDown: return moveDown(state);
    case Command::moveLeft: return moveLeft(state);
    case Command::moveRight: return moveRight(state);
    case Command::moveUpAndModifySelection: return extendRows(state, true);
    case Command::moveDownAndModifySelection: return extendRows(state, false);
    case Command::moveLeftAndModifySelection: return extendColumns(state, true);
    case Command::moveRightAndModifySelection: return extendColumns(state, false);
    case Command::moveToBeginningOfDocument: return moveToDocumentEnd(state, true);
    case Command::moveToEndOfDocument: return moveToDocumentEnd(state, false);
    case Command::moveToBeginningOfDocumentAndModifySelection: return extendToDocumentEnd(state, true);
    case Command::moveToEndOfDocumentAndModifySelection: return extendToDocumentEnd(state, false);
    case Command::moveToBeginningOfLine: return moveToLineEnd(state, true);
    case Command::moveToEndOfLine: return moveToLineEnd(state, false);
    case Command::moveToBeginningOfLineAndModifySelection: return extendToLineEnd(state, true);
    case Command::moveToEndOfLineAndModifySelection: return extendToLineEnd(state, false);
    case Command::selectAll: return selectAll(state);
    // No outcome means that the action is not a selection command, unlike an outcome without
    // proposals, which means there was nothing to change.
    default: return std::nullopt;
    }
}

} // namespace vorn

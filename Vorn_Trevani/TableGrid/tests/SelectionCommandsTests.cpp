// What each keyboard movement proposes for a selection, as tables of cases:
// the shape of the selection (nothing, whole columns, whole rows, cells),
// its anchors and the grid's size decide the outcome.

#include "VornTrevani/TableGrid/TableGridSelectionCommands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vorn {
namespace {

using Command = TableGridAction;
using Axis = TableGridSelectionProposal::Axis;

// Feeds selection states to applySelectionCommand and compares the returned outcome with what a
// table row expects. An outcome holds proposals for the column and row sets, requests to beep or
// to leave the grid through an edge, and any new anchor edges. The function hands these back and
// leaves applying them to the caller, as the sequence test at the end does between commands. The
// small builders here keep the case tables short.
TableGridSelectionProposal cols(IndexSet set) { return {Axis::columns, std::move(set)}; }
TableGridSelectionProposal rows(IndexSet set) { return {Axis::rows, std::move(set)}; }
// Both ends are included: range(3, 5) holds 3, 4 and 5.
IndexSet range(int64_t a, int64_t b) { return gridIndexes::closedRange(a, b); }

// The cases fill this struct by position, so a field added or moved in the middle shifts the
// values after it. Fields left off the end keep their defaults: a case that stops after its
// anchors expects no proposals, no beep, no leaving and no new anchor.
struct Case {
    std::string name;
    Command command;
    // Which sets are empty gives the selection its shape: columns alone mean whole columns, rows
    // alone mean whole rows, and both together mean cells.
    IndexSet columns;
    IndexSet rows;
    int64_t columnCount = 10;
    int64_t rowCount = 10;
    // The sticky edge names the end of the selection that stays fixed while the other end moves.
    // With columns 3 to 5 and the right edge sticky, column 5 is the anchor.
    HorizontalEdge stickyColumn = HorizontalEdge::left;
    VerticalEdge stickyRow = VerticalEdge::top;
    // Expected.
    std::vector<TableGridSelectionProposal> proposals;
    bool beep = false;
    std::optional<HorizontalEdge> leaveHorizontally = {};
    std::optional<VerticalEdge> leaveVertically = {};
    // Unlike beep, this depends on what happens to the request to leave. It is expected when
    // moving left from whole rows or from nothing, but not when moving left from the first whole
    // column.
    bool beepWhenLeaveUnheard = false;
    // An empty value means that the outcome names no new anchor, which differs from naming the
    // edge already in force.
    std::optional<HorizontalEdge> newStickyColumn = {};
    std::optional<VerticalEdge> newStickyRow = {};
    // Expected wherever a movement proposes a selection, but not for selectAll, which proposes one
    // without scrolling.
    bool scrolls = false;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class SelectionCommand : public ::testing::TestWithParam<Case> { };

TEST_P(SelectionCommand, ProposesWhatTheShapeOfTheSelectionAsks)
{
    const Case& c = GetParam();
    TableGridSelectionState state;
    state.columns = c.columns;
    state.rows = c.rows;
    state.columnCount = c.columnCount;
    state.rowCount = c.rowCount;
    state.stickyColumnEdge = c.stickyColumn;
    state.stickyRowEdge = c.stickyRow;
    const std::optional<TableGridSelectionOutcome> applied = applySelectionCommand(c.command, state);
    // Stops the test here when the command is not handled, since the next line dereferences the
    // result.
    ASSERT_TRUE(applied);
    const TableGridSelectionOutcome& outcome = *applied;
    // Vector equality also checks the order of proposals. Moving left from a cell in the first
    // column must propose the row before it clears the columns.
    EXPECT_EQ(outcome.proposals, c.proposals);
    EXPECT_EQ(outcome.beep, c.beep);
    EXPECT_EQ(outcome.leaveHorizontally, c.leaveHorizontally);
    EXPECT_EQ(outcome.leaveVertically, c.leaveVertically);
    EXPECT_EQ(outcome.beepWhenLeaveUnheard, c.beepWhenLeaveUnheard);
    EXPECT_EQ(outcome.stickyColumnEdge, c.newStickyColumn);
    EXPECT_EQ(outcome.stickyRowEdge, c.newStickyRow);
    EXPECT_EQ(outcome.scrolls(), c.scrolls);
}

using H = HorizontalEdge;
using V = VerticalEdge;

// A step past the first row or column widens the shape: Up from the cell in column 2, row 0 keeps
// column 2 and empties the rows, leaving the whole column. Down from there goes back to row 0. The
// next step outwards leaves the grid, while whole rows at the top or bottom beep instead. Steps
// count from the anchor, not from the moving end: Left on columns 3 to 5 anchored right gives 5 -
// 1 = 4.
INSTANTIATE_TEST_SUITE_P(PlainMoves, SelectionCommand,
    ::testing::Values(
        Case{"UpWithNothingBeeps", Command::moveUp, {}, {}, 10, 10, H::left, V::top, {}, true},
        Case{"UpFromCellInFirstRowSelectsItsWholeColumn", Command::moveUp, {2}, {0}, 10, 10, H::left, V::top,
            {cols({2}), rows({})}, false, {}, {}, false, {}, {}, true},
        Case{"UpFromWholeColumnLeavesAtTheTop", Command::moveUp, {2}, {}, 10, 10, H::left, V::top, {}, false, {},
            V::top},
        Case{"UpFromWholeFirstRowBeeps", Command::moveUp, {}, {0}, 10, 10, H::left, V::top, {}, true},
        Case{"UpFromWholeRowSelectsTheRowAbove", Command::moveUp, {}, {5}, 10, 10, H::left, V::top, {rows({4})},
            false, {}, {}, false, {}, {}, true},
        Case{"DownFromWholeColumnSelectsItsFirstCell", Command::moveDown, {2}, {}, 10, 10, H::left, V::top,
            {cols({2}), rows({0})}, false, {}, {}, false, {}, {}, true},
        Case{"DownFromWholeColumnOfAnEmptyTableBeeps", Command::moveDown, {2}, {}, 10, 0, H::left, V::top, {},
            true},
        Case{"DownFromCellInLastRowLeavesAtTheBottom", Command::moveDown, {3}, {9}, 10, 10, H::left, V::top, {},
            false, {}, V::bottom},
        Case{"DownFromWholeLastRowBeeps", Command::moveDown, {}, {9}, 10, 10, H::left, V::top, {}, true},
        Case{"DownFromCellMovesOneRow", Command::moveDown, {3}, {4}, 10, 10, H::left, V::top,
            {cols({3}), rows({5})}, false, {}, {}, false, {}, {}, true},
        Case{"LeftFromFirstColumnCellSelectsWholeRow", Command::moveLeft, {0}, {5}, 10, 10, H::left, V::top,
            {rows({5}), cols({})}, false, {}, {}, false, {}, {}, true},
        Case{"LeftFromWholeRowLeavesAndBeepsUnheard", Command::moveLeft, {}, {5}, 10, 10, H::left, V::top, {},
            false, H::left, {}, true},
        Case{"LeftWithNothingLeavesAndBeepsUnheard", Command::moveLeft, {}, {}, 10, 10, H::left, V::top, {}, false,
            H::left, {}, true},
        Case{"LeftFromFirstWholeColumnLeavesSilently", Command::moveLeft, {0}, {}, 10, 10, H::left, V::top, {},
            false, H::left},
        Case{"LeftCountsFromTheAnchor", Command::moveLeft, range(3, 5), {}, 10, 10, H::right, V::top, {cols({4})},
            false, {}, {}, false, {}, {}, true},
        Case{"RightFromWholeRowSelectsItsFirstCell", Command::moveRight, {}, {5}, 10, 10, H::left, V::top,
            {cols({0}), rows({5})}, false, {}, {}, false, {}, {}, true},
        Case{"RightFromWholeRowWithoutColumnsBeeps", Command::moveRight, {}, {5}, 0, 10, H::left, V::top, {}, true},
        Case{"RightWithNothingBeeps", Command::moveRight, {}, {}, 10, 10, H::left, V::top, {}, true},
        Case{"RightFromLastColumnCellLeaves", Command::moveRight, {9}, {1}, 10, 10, H::left, V::top, {}, false,
            H::right},
        Case{"RightFromCellMovesOneColumn", Command::moveRight, {2}, {1}, 10, 10, H::left, V::top,
            {cols({3}), rows({1})}, false, {}, {}, false, {}, {}, true}),
    [](const auto& testCase) { return testCase.param.name; });

// Extending a single item also chooses the anchor: Up from row 5 gives rows 4 to 5 and anchors the
// bottom, so row 5 stays fixed. A step towards the anchor shrinks instead: Down on rows 3 to 5
// anchored at the bottom gives 4 to 5. Gaps are closed, so {2, 5} extended down becomes 2 to 6.
// With an empty axis the directions differ: Up beeps, Left does nothing, and Down and Right select
// the first item.
INSTANTIATE_TEST_SUITE_P(ExtendingMoves, SelectionCommand,
    ::testing::Values(
        Case{"UpWithNoRowsBeeps", Command::moveUpAndModifySelection, {2}, {}, 10, 10, H::left, V::top, {}, true},
        Case{"UpFromOneRowAnchorsAtTheBottom", Command::moveUpAndModifySelection, {}, {5}, 10, 10, H::left, V::top,
            {rows(range(4, 5))}, false, {}, {}, false, {}, V::bottom, true},
        Case{"UpAtRowZeroAnchoredBelowDoesNothing", Command::moveUpAndModifySelection, {}, range(0, 2), 10, 10,
            H::left, V::bottom},
        Case{"DownWithTheBottomAnchorShrinksFromTheTop", Command::moveDownAndModifySelection, {}, range(3, 5), 10,
            10, H::left, V::bottom, {rows(range(4, 5))}, false, {}, {}, false, {}, {}, true},
        Case{"DownWithNoRowsSelectsTheFirst", Command::moveDownAndModifySelection, {}, {}, 10, 10, H::left, V::top,
            {rows({0})}, false, {}, {}, false, {}, {}, true},
        Case{"DownAtTheLastRowDoesNothing", Command::moveDownAndModifySelection, {}, range(7, 9), 10, 10, H::left,
            V::top},
        Case{"DownMakesAScatteredSelectionContiguous", Command::moveDownAndModifySelection, {}, IndexSet{2, 5}, 10,
            10, H::left, V::top, {rows(range(2, 6))}, false, {}, {}, false, {}, {}, true},
        Case{"LeftWithNoColumnsDoesNothing", Command::moveLeftAndModifySelection, {}, {3}, 10, 10},
        Case{"LeftFromOneColumnAnchorsRight", Command::moveLeftAndModifySelection, {5}, {}, 10, 10, H::left, V::top,
            {cols(range(4, 5))}, false, {}, {}, false, H::right, {}, true},
        Case{"RightWithNoColumnsSelectsTheFirst", Command::moveRightAndModifySelection, {}, {3}, 10, 10, H::left,
            V::top, {cols({0})}, false, {}, {}, false, {}, {}, true},
        Case{"RightWithTheRightAnchorShrinksFromTheLeft", Command::moveRightAndModifySelection, range(3, 5), {}, 10,
            10, H::right, V::top, {cols(range(4, 5))}, false, {}, {}, false, {}, {}, true}),
    [](const auto& testCase) { return testCase.param.name; });

// Extending to an end keeps the anchor item and drops the rest of the old selection. Rows 4 to 6
// anchored at the top become 0 to 4: row 4 stays but is now the last row, so the anchor flips to
// the bottom. Towards the end they become 4 to 9, and the top anchor is reported again although it
// has not changed. A plain line move takes its row from the anchor too: rows 2 to 3 anchored at
// the bottom give row 3.
INSTANTIATE_TEST_SUITE_P(DocumentAndLineMoves, SelectionCommand,
    ::testing::Values(
        Case{"BeginningOfDocumentSelectsRowZero", Command::moveToBeginningOfDocument, {2}, {6}, 10, 10, H::left,
            V::top, {rows({0})}, false, {}, {}, false, {}, {}, true},
        Case{"EndOfDocumentSelectsTheLastRow", Command::moveToEndOfDocument, {}, {}, 10, 10, H::left, V::top,
            {rows({9})}, false, {}, {}, false, {}, {}, true},
        Case{"EndOfDocumentOfAnEmptyTableBeeps", Command::moveToEndOfDocument, {}, {}, 10, 0, H::left, V::top, {},
            true},
        Case{"ExtendToBeginningFlipsATopAnchor", Command::moveToBeginningOfDocumentAndModifySelection, {},
            range(4, 6), 10, 10, H::left, V::top, {rows(range(0, 4))}, false, {}, {}, false, {}, V::bottom, true},
        Case{"ExtendToEndKeepsATopAnchor", Command::moveToEndOfDocumentAndModifySelection, {}, range(4, 6), 10, 10,
            H::left, V::top, {rows(range(4, 9))}, false, {}, {}, false, {}, V::top, true},
        Case{"ExtendToEndWithNoRowsBeeps", Command::moveToEndOfDocumentAndModifySelection, {1}, {}, 10, 10, H::left,
            V::top, {}, true},
        Case{"BeginningOfLineKeepsTheCurrentRow", Command::moveToBeginningOfLine, {4}, range(2, 3), 10, 10, H::left,
            V::bottom, {cols({0}), rows({3})}, false, {}, {}, false, {}, {}, true},
        Case{"EndOfLineWithoutRowsSelectsTheLastColumn", Command::moveToEndOfLine, {4}, {}, 10, 10, H::left,
            V::top, {cols({9})}, false, {}, {}, false, {}, {}, true},
        Case{"EndOfLineWithoutColumnsBeeps", Command::moveToEndOfLine, {}, {}, 0, 10, H::left, V::top, {}, true},
        Case{"ExtendToLineEndFlipsARightAnchor", Command::moveToEndOfLineAndModifySelection, range(2, 4), {1}, 10,
            10, H::right, V::top, {cols(range(4, 9))}, false, {}, {}, false, H::left, {}, true},
        Case{"ExtendToLineBeginningWithNoColumnsBeeps", Command::moveToBeginningOfLineAndModifySelection, {}, {1},
            10, 10, H::left, V::top, {}, true}),
    [](const auto& testCase) { return testCase.param.name; });

// The shape is kept: whole columns propose columns alone, so the rows stay empty, while cells
// propose both axes. Both cases start with right and bottom anchors and expect a reset to left and
// top.
INSTANTIATE_TEST_SUITE_P(SelectAll, SelectionCommand,
    ::testing::Values(
        Case{"WholeColumnsBecomeAllColumns", Command::selectAll, {2}, {}, 4, 10, H::right, V::bottom,
            {cols(range(0, 3))}, false, {}, {}, false, H::left, V::top},
        Case{"CellsBecomeEveryCell", Command::selectAll, {2}, {3}, 4, 10, H::right, V::bottom,
            {cols(range(0, 3)), rows(range(0, 9))}, false, {}, {}, false, H::left, V::top}),
    [](const auto& testCase) { return testCase.param.name; });

// Plays the caller's part over several commands, which the single-step cases cannot show. From
// column 5 the extensions give 4 to 5 and then 3 to 5, with the anchor held at 5. The plain Left
// then selects 5 - 1 = 4, not the column left of the moving end, which would be 2.
TEST(SelectionCommandSequence, TwoLeftExtensionsThenAPlainLeftStartFromTheAnchor)
{
    TableGridSelectionState state;
    state.columnCount = 10;
    state.rowCount = 10;
    state.columns = {5};
    for (int step = 0; step < 2; ++step) {
        const TableGridSelectionOutcome outcome = *applySelectionCommand(Command::moveLeftAndModifySelection, state);
        // Guards the index on the next line, which would read past the end of an empty list.
        ASSERT_EQ(outcome.proposals.size(), 1u);
        state.columns = outcome.proposals[0].indexes;
        // The anchor is overwritten only when the outcome names one; otherwise the earlier one
        // must survive, because the next command counts from it.
        if (outcome.stickyColumnEdge)
            state.stickyColumnEdge = *outcome.stickyColumnEdge;
    }
    EXPECT_EQ(state.columns, range(3, 5));
    EXPECT_EQ(state.stickyColumnEdge, HorizontalEdge::right);
    const TableGridSelectionOutcome plain = *applySelectionCommand(Command::moveLeft, state);
    // An empty optional means that the command is no selection command. That differs from an
    // outcome without proposals, as when Up is pressed at row zero with the anchor below.
    EXPECT_FALSE(applySelectionCommand(Command::copy, state)) << "copy moves no selection";
    ASSERT_EQ(plain.proposals.size(), 1u);
    EXPECT_EQ(plain.proposals[0], cols({4}));
}

} // namespace
} // namespace vorn

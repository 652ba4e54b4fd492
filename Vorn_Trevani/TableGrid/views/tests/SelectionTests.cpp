// Selecting by mouse in the cells and the headers, and by keyboard.

#include "GridFixture.h"

#include <QClipboard>
#include <QFrame>
#include <QMimeData>

namespace vorn::test {
namespace {

// Sends mouse, key, context menu and Edit menu input to a shown grid and compares the resulting
// column and row sets. The two sets are read together: both filled means cells, and one filled
// with the other empty means whole columns or whole rows. Copy, delete, cut and the quick look all
// depend on that difference, so a test that wants whole columns has to clear the rows as well.
// Effects outside the grid are read from the clipboard and from the lists in which the table,
// which is also the grid's policy, records deletions, edits, failures and moves off an edge.
class Selection : public GridFixture { };

TEST_F(Selection, AClickSelectsOneCellAndResetsTheAnchors)
{
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::NoModifier, cellPoint(3, 2));
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{3});
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{2});
    // The sticky edges tell which end of the selection stays put when it is extended. After a
    // plain click these are left and top.
    EXPECT_EQ(grid->stickyColumnEdge(), HorizontalEdge::left);
    EXPECT_EQ(grid->stickyRowEdge(), VerticalEdge::top);
}

TEST_F(Selection, ShiftClickAboveAndLeftOfTheAnchorFlipsTheAnchors)
{
    selectCell(4, 6);
    // From column 4, row 6 to column 2, row 3: the range grows up and left, so the fixed ends
    // become its right and bottom edges.
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(2, 3));
    EXPECT_EQ(grid->selectedColumnIndexes(), gridIndexes::closedRange(2, 4));
    EXPECT_EQ(grid->selectedRowIndexes(), gridIndexes::closedRange(3, 6));
    EXPECT_EQ(grid->stickyColumnEdge(), HorizontalEdge::right);
    EXPECT_EQ(grid->stickyRowEdge(), VerticalEdge::bottom);
    // The next Shift-click anchors on the last selected column and row.
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(6, 8));
    // Columns run from the kept edge 4 to 6. Had the anchor stayed on the left edge, the range
    // would have been 2 to 6.
    EXPECT_EQ(grid->selectedColumnIndexes(), gridIndexes::closedRange(4, 6));
    EXPECT_EQ(grid->selectedRowIndexes(), gridIndexes::closedRange(6, 8));
}

// The pressed cell stays one corner while the pointer moves left and down, so the columns run
// backwards from 5 to 2 and must still come out as an ordered range.
TEST_F(Selection, DraggingSelectsTheRangeFromThePressedCell)
{
    QTest::mousePress(&content(), Qt::LeftButton, Qt::NoModifier, cellPoint(5, 5));
    QTest::mouseMove(&content(), cellPoint(2, 8));
    QTest::mouseRelease(&content(), Qt::LeftButton, Qt::NoModifier, cellPoint(2, 8));
    EXPECT_EQ(grid->selectedColumnIndexes(), gridIndexes::closedRange(2, 5));
    EXPECT_EQ(grid->selectedRowIndexes(), gridIndexes::closedRange(5, 8));
}

// The outline moves to a newly selected cell in a short slide rather than
// jumping; a first selection, with no outline to move, stands at once.
TEST_F(Selection, TheOutlineSlidesToTheNewCellAndAFirstOneStandsAtOnce)
{
    selectCell(1, 1);
    // The shown rectangles are those being drawn and may lag during a slide; the selection
    // rectangles are where the outline belongs.
    EXPECT_EQ(content().shownSelectionRects(), content().selectionRects());
    QApplication::processEvents();
    const std::vector<QRectF> before = content().shownSelectionRects();

    selectCell(5, 6);
    const std::vector<QRectF> target = content().selectionRects();
    // If both places were equal, the comparisons below could not tell a slide from a jump.
    ASSERT_NE(before, target);
    EXPECT_EQ(content().shownSelectionRects(), before) << "the slide starts where the outline stood";
    // The slide must be over within this wait.
    QTest::qWait(200);
    ASSERT_EQ(content().shownSelectionRects(), target);

    // Drawn where it ended: the outline's top edge over the new cell.
    const QImage shot = content().grab().toImage();
    const QRectF cell = grid->frameOfCell(5, 6);
    // The cell's frame is in the grid's coordinates and the picture was taken of the content view,
    // so the point is mapped across first.
    const QPoint top = content().mapFrom(grid.get(), QPoint(int(cell.center().x()), int(cell.top())));
    const QColor outline = grid->selectionColor();
    const auto near = [&](const QPoint& at) {
        // The grabbed image holds device pixels, so a point is scaled by the pixel ratio before it
        // is looked up.
        const QColor seen = shot.pixelColor(at * shot.devicePixelRatio());
        return std::abs(seen.red() - outline.red()) < 8 && std::abs(seen.green() - outline.green()) < 8
            && std::abs(seen.blue() - outline.blue()) < 8;
    };
    // The line may fall on the first or second pixel of the cell, and blending may shift its
    // colour a little, hence two points and a tolerance of under 8 per channel.
    EXPECT_TRUE(near(top) || near(top + QPoint(0, 1)));
}

TEST_F(Selection, AClickBesideTheCellsClearsTheSelection)
{
    table.order.resize(3);
    grid->reloadData();
    grid->updateContentWidth();
    selectCell(1, 1);
    // Three columns leave room at the right edge. A height of 30 lies within row 1, so it is only
    // the missing column that makes this a click beside the cells.
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::NoModifier, QPoint(content().width() - 5, 30));
    EXPECT_TRUE(grid->selectedColumnIndexes().isEmpty());
    EXPECT_TRUE(grid->selectedRowIndexes().isEmpty());
}

TEST_F(Selection, HeaderClicksSelectWholeColumnsAndRows)
{
    selectCell(1, 1);
    QTest::mouseClick(&columnHeader(), Qt::LeftButton, Qt::NoModifier, titlePoint(2));
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{2});
    EXPECT_TRUE(grid->selectedRowIndexes().isEmpty());
    // Control adds column 5 to column 2, and 5 becomes the point the next Shift-click extends
    // from.
    QTest::mouseClick(&columnHeader(), Qt::LeftButton, Qt::ControlModifier, titlePoint(5));
    EXPECT_EQ(grid->selectedColumnIndexes(), (IndexSet{2, 5}));
    QTest::mouseClick(&columnHeader(), Qt::LeftButton, Qt::ShiftModifier, titlePoint(7));
    EXPECT_EQ(grid->selectedColumnIndexes(), (IndexSet{2, 5, 6, 7})) << "extends from the last clicked column";

    QTest::mouseClick(&rowHeader(), Qt::LeftButton, Qt::NoModifier, rowTitlePoint(4));
    EXPECT_TRUE(grid->selectedColumnIndexes().isEmpty());
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{4});
    // A click on the selected whole row that does not move selects its cells.
    QTest::mouseClick(&rowHeader(), Qt::LeftButton, Qt::NoModifier, rowTitlePoint(4));
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{4});
    // Now all 12 columns are listed by index, so the selection means the cells of row 4 and no
    // longer the row as a whole.
    EXPECT_EQ(grid->selectedColumnIndexes(), gridIndexes::all(12));
}

// The drag runs from right to left, so the range must be ordered whichever title was pressed
// first.
TEST_F(Selection, DraggingAcrossTitlesSelectsTheColumnsBetween)
{
    QTest::mousePress(&columnHeader(), Qt::LeftButton, Qt::NoModifier, titlePoint(3));
    QTest::mouseMove(&columnHeader(), titlePoint(1));
    QTest::mouseRelease(&columnHeader(), Qt::LeftButton, Qt::NoModifier, titlePoint(1));
    EXPECT_EQ(grid->selectedColumnIndexes(), gridIndexes::closedRange(1, 3));
}

// One row of the key table: the selection before, the key pressed, and the selection expected
// after it. An empty set on one side stands for a whole column or a whole row, not for a missing
// expectation.
struct KeyCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    IndexSet columns;
    IndexSet rows;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    IndexSet expectedColumns;
    IndexSet expectedRows;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

// The fixture already derives from the test class, so only the parameter interface is added beside
// it.
class SelectionKey : public GridFixture, public ::testing::WithParamInterface<KeyCase> { };

// Both axes are set outright before the key is sent, so a case does not depend on any other.
TEST_P(SelectionKey, MovesTheSelectionAsTheKeyTableSays)
{
    const KeyCase& c = GetParam();
    grid->selectColumns(c.columns, false);
    grid->selectRows(c.rows, false);
    key(c.key, c.modifiers);
    EXPECT_EQ(grid->selectedColumnIndexes(), c.expectedColumns);
    EXPECT_EQ(grid->selectedRowIndexes(), c.expectedRows);
}

// Runs on the fixture's 100 rows and 12 columns, so the last indexes are 99 and 11. Whole columns
// and rows act as a stop before the first cell: Up from row 0 of column 2 leaves column 2 with no
// rows, and Down from there gives row 0 again. Select All from a cell fills both sets, so it
// yields cells rather than whole columns.
INSTANTIATE_TEST_SUITE_P(Keys, SelectionKey,
    ::testing::Values(KeyCase{"UpFromTheFirstRowSelectsTheWholeColumn", {2}, {0}, Qt::Key_Up, Qt::NoModifier, {2}, {}},
        KeyCase{"DownFromAWholeColumnSelectsItsFirstCell", {2}, {}, Qt::Key_Down, Qt::NoModifier, {2}, {0}},
        KeyCase{"LeftFromTheFirstColumnSelectsTheWholeRow", {0}, {5}, Qt::Key_Left, Qt::NoModifier, {}, {5}},
        KeyCase{"RightFromAWholeRowSelectsItsFirstCell", {}, {5}, Qt::Key_Right, Qt::NoModifier, {0}, {5}},
        KeyCase{"TabMovesRight", {2}, {5}, Qt::Key_Tab, Qt::NoModifier, {3}, {5}},
        KeyCase{"BacktabMovesLeft", {2}, {5}, Qt::Key_Backtab, Qt::ShiftModifier, {1}, {5}},
        KeyCase{"ShiftDownExtends", {2}, {5}, Qt::Key_Down, Qt::ShiftModifier, {2}, {5, 6}},
        KeyCase{"ControlDownGoesToTheLastRow", {2}, {5}, Qt::Key_Down, Qt::ControlModifier, {2}, {99}},
        KeyCase{"ControlRightGoesToTheLastColumn", {2}, {5}, Qt::Key_Right, Qt::ControlModifier, {11}, {5}},
        KeyCase{"ShiftControlLeftExtendsToTheFirstColumn", {4}, {5}, Qt::Key_Left,
            Qt::ShiftModifier | Qt::ControlModifier, gridIndexes::closedRange(0, 4), {5}},
        KeyCase{"ReturnWithoutAnEditableCellMovesDown", {2}, {5}, Qt::Key_Return, Qt::NoModifier, {2}, {6}},
        KeyCase{"ShiftReturnWithoutAnEditableCellMovesUp", {2}, {5}, Qt::Key_Return, Qt::ShiftModifier, {2}, {4}},
        KeyCase{"SelectAllFromCells", {2}, {5}, Qt::Key_A, Qt::ControlModifier, gridIndexes::all(12),
            gridIndexes::all(100)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Selection, AMoveKeepsTheSelectionInView)
{
    selectCell(0, 0);
    key(Qt::Key_Down, Qt::ControlModifier);
    // Row 99 spans 1980 to 2000 and has to be visible in full, not just touched by the view.
    EXPECT_TRUE(grid->visibleContentRect().contains(QRectF(0, 99 * 20, 100, 20)));
    key(Qt::Key_Right, Qt::ControlModifier);
    // The column's rectangle cut by the strip of row 99 leaves just the corner cell; the strip is
    // made very wide so that it does not limit the column.
    EXPECT_TRUE(grid->visibleContentRect().contains(grid->contentRectOfColumn(11).intersected(QRectF(0, 99 * 20, 1e6, 20))));
}

TEST_F(Selection, MovingOffAnEdgeTellsTheDelegate)
{
    selectCell(3, 99);
    // There is no row below 99, so the selection stays and the edge is reported instead, which
    // lets a host take the move further.
    key(Qt::Key_Down);
    EXPECT_EQ(table.verticalLeaves, std::vector<VerticalEdge>{VerticalEdge::bottom});
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{99});
    // With no rows this is the whole of column 0. Left from here has no column to go to, unlike
    // Left from a cell in column 0, which selects its row.
    grid->selectColumns(IndexSet{0}, false);
    grid->selectRows(IndexSet{}, false);
    key(Qt::Key_Left);
    EXPECT_EQ(table.horizontalLeaves, std::vector<HorizontalEdge>{HorizontalEdge::left});
}

TEST_F(Selection, CopyWritesTabSeparatedTextOfTheSelection)
{
    grid->selectColumns(gridIndexes::closedRange(1, 2));
    grid->selectRows(gridIndexes::closedRange(0, 1));
    key(Qt::Key_C, Qt::ControlModifier);
    // Tabs stand between the columns and a line break between the rows, with none after the last
    // row and no line of titles.
    const QString expected = QStringLiteral("%1\t%2\n%3\t%4")
                                 .arg(*table.text(1, 0), *table.text(2, 0), *table.text(1, 1), *table.text(2, 1));
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // The same text is also offered under the tab-separated type, for programs that ask for a
    // table rather than plain text.
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/tab-separated-values"), expected.toUtf8());
    EXPECT_TRUE(grid->validateAction(TableGridAction::copy));
    EXPECT_FALSE(grid->validateAction(TableGridAction::paste));
}

TEST_F(Selection, CopyWithNothingSelectedCopiesTheWholeTable)
{
    table.rowCount = 2;
    table.order.resize(2);
    grid->reloadData();
    // The action reads as unavailable with nothing selected, yet the key below still copies the
    // entire table.
    EXPECT_FALSE(grid->validateAction(TableGridAction::copy));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1\tGrace\n2\tAda");
}

TEST_F(Selection, CopyOfMoreCellsThanTheCapIsRefusedWithAMessage)
{
    // A known text on the clipboard shows afterwards whether the refused copy touched it.
    QApplication::clipboard()->setText("before");
    table.rowCount = 1'000'000;
    table.order.resize(20);
    // Growing the order from 12 to 20 entries fills the new ones with 0, so the list is numbered
    // afresh to give each position its own column.
    std::iota(table.order.begin(), table.order.end(), 0);
    grid->reloadData();
    table.rowRequests.clear();
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    ASSERT_EQ(table.failures.size(), 1u);
    // 1,000,000 rows by 20 columns. Nothing is selected, so the copy would take the whole table,
    // and the size is judged from the counts before any cell is read.
    EXPECT_TRUE(table.failures[0].startsWith("20,000,000 cells are selected")) << table.failures[0].toStdString();
    EXPECT_TRUE(table.rowRequests.empty()) << "no cell was read";
}

TEST_F(Selection, DeleteWithWholeColumnsAsksTheDelegateAndOtherwiseChangesNothing)
{
    grid->selectColumns(IndexSet{1, 3});
    // Columns 1 and 3 are whole because no rows are selected, so one request naming both reaches
    // the delegate.
    key(Qt::Key_Backspace);
    ASSERT_EQ(table.deletions.size(), 1u);
    EXPECT_EQ(table.deletions[0], (IndexSet{1, 3}));
    selectCell(1, 1);
    // A single cell selects no whole column, so the key adds no second request and the action is
    // off.
    key(Qt::Key_Delete);
    EXPECT_EQ(table.deletions.size(), 1u);
    EXPECT_FALSE(grid->validateAction(TableGridAction::deleteSelection));
}

// The Edit menu reaches the grid through its responder interface.
TEST_F(Selection, EditMenuCommandsActOnTheGridAsItsKeysDo)
{
    auto* responder = qobject_cast<EditCommandResponder*>(grid.get());
    ASSERT_TRUE(responder);
    // These commands are not the grid's to answer. Not responding differs from responding but
    // being unable to act just now, which is what the entries below check.
    for (const EditCommand passedOn : {EditCommand::undo, EditCommand::redo, EditCommand::duplicate})
        EXPECT_FALSE(responder->respondsTo(passedOn)) << int(passedOn);
    // The find bar's entries: a cell to take the text of, a bar to hide.
    EXPECT_TRUE(responder->respondsTo(EditCommand::useSelectionForFind));
    EXPECT_FALSE(responder->canPerform(EditCommand::useSelectionForFind)) << "no cell chosen";
    EXPECT_TRUE(responder->respondsTo(EditCommand::hideFindBanner));
    EXPECT_FALSE(responder->canPerform(EditCommand::hideFindBanner)) << "no find bar shows";
    EXPECT_TRUE(responder->respondsTo(EditCommand::paste));
    EXPECT_FALSE(responder->canPerform(EditCommand::paste)) << "nothing is pasted into a grid";

    EXPECT_FALSE(responder->canPerform(EditCommand::copy)) << "nothing selected";
    selectCell(1, 0);
    EXPECT_TRUE(responder->canPerform(EditCommand::copy));
    EXPECT_FALSE(responder->canPerform(EditCommand::delete_)) << "cells are not deleted";
    responder->perform(EditCommand::copy);
    EXPECT_EQ(QApplication::clipboard()->text(), *table.text(1, 0));

    // The row of the copied cell is cleared first; with it still selected, column 2 would mean a
    // cell and Delete would be off.
    grid->selectRows({});
    grid->selectColumns(IndexSet{2});
    ASSERT_TRUE(responder->canPerform(EditCommand::delete_));
    responder->perform(EditCommand::delete_);
    ASSERT_EQ(table.deletions.size(), 1u);
    EXPECT_EQ(table.deletions[0], IndexSet{2});

    responder->perform(EditCommand::selectAll);
    // Starting from a whole column, Select All takes all columns and leaves the rows empty, where
    // starting from a cell it would list the rows too.
    EXPECT_EQ(grid->selectedColumnIndexes(), gridIndexes::closedRange(0, grid->numberOfColumns() - 1));
    EXPECT_TRUE(grid->selectedRowIndexes().isEmpty()) << "whole columns stay whole columns";
}

// Cut is Copy then Delete: only where Delete can act, and nothing is deleted
// that did not reach the clipboard.
TEST_F(Selection, CutCopiesWhatItDeletesAndDeletesNothingItCouldNotCopy)
{
    auto* responder = qobject_cast<EditCommandResponder*>(grid.get());
    ASSERT_TRUE(responder);
    ASSERT_TRUE(responder->respondsTo(EditCommand::cut));
    EXPECT_FALSE(responder->canPerform(EditCommand::cut)) << "nothing selected";

    // Whole columns: copied, then deleted.
    grid->selectColumns(IndexSet{1, 3});
    // An ordinary copy supplies the text to expect. The clipboard is then overwritten, so that
    // finding this text again proves that the cut wrote it.
    responder->perform(EditCommand::copy);
    const QString copied = QApplication::clipboard()->text();
    QApplication::clipboard()->setText("before");
    ASSERT_TRUE(responder->canPerform(EditCommand::cut));
    responder->perform(EditCommand::cut);
    EXPECT_EQ(QApplication::clipboard()->text(), copied);
    ASSERT_EQ(table.deletions.size(), 1u);
    EXPECT_EQ(table.deletions[0], (IndexSet{1, 3}));

    // Cut depends on the permission to delete as well as on there being something to copy.
    grid->setColumnDeletionEnabled(false);
    EXPECT_FALSE(responder->canPerform(EditCommand::cut)) << "columns that may not be deleted";
    grid->setColumnDeletionEnabled(true);

    // Cells: only when someone clears their values.
    selectCell(1, 0);
    EXPECT_FALSE(responder->canPerform(EditCommand::cut));
    std::vector<std::pair<IndexSet, IndexSet>> cleared;
    // Connecting to this signal is what makes cells clearable: the same selection that could not
    // be cut just above can be cut once a listener exists.
    QObject::connect(grid.get(), &TableGrid::valuesDeleteRequested, grid.get(),
        [&cleared](const IndexSet& columns, const IndexSet& rows) { cleared.emplace_back(columns, rows); });
    ASSERT_TRUE(responder->canPerform(EditCommand::cut));
    ASSERT_TRUE(responder->canPerform(EditCommand::delete_));
    responder->perform(EditCommand::cut);
    // The grid's column 1 is a position, and the order list turns it into the table's own column.
    EXPECT_EQ(QApplication::clipboard()->text(), *table.text(table.order[1], 0));
    ASSERT_EQ(cleared.size(), 1u);
    // Clearing names the cells by column and row, and goes by this signal instead of the
    // delegate's column deletion.
    EXPECT_EQ(cleared[0], std::pair(IndexSet{1}, IndexSet{0}));
    key(Qt::Key_Delete);
    EXPECT_EQ(cleared.size(), 2u) << "Delete clears them too";

    // A copy refused for its size deletes nothing.
    QApplication::clipboard()->setText("before");
    table.rowCount = 1'000'000;
    table.order.resize(20);
    // Positions added by the resize would otherwise all point at column 0.
    std::iota(table.order.begin(), table.order.end(), 0);
    grid->reloadData();
    // Rows are cleared before the columns are chosen, so that these are 20 whole columns, a
    // selection Delete would accept. Only the size of the copy stands in the way.
    grid->selectRows({});
    grid->selectColumns(gridIndexes::closedRange(0, 19));
    responder->perform(EditCommand::cut);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // Still the one deletion from the first cut, while the refusal has been reported once.
    EXPECT_EQ(table.deletions.size(), 1u);
    EXPECT_EQ(table.failures.size(), 1u);
}

TEST_F(Selection, ControlBackspaceClearsAnEditableCell)
{
    // The key clears a cell only where editing is allowed, so this is switched on before the key
    // is sent.
    content().setAllowEditCellValue(true);
    selectCell(2, 3);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_EQ(table.edits.size(), 1u);
    // Clearing hands over an invalid value, which is how NULL is told from an empty text.
    EXPECT_FALSE(table.edits[0].value.isValid());
    EXPECT_EQ(table.edits[0].column, 2);
    EXPECT_EQ(table.edits[0].row, 3);
}

TEST_F(Selection, SpaceTogglesTheQuickLookOfOneWholeColumnAndItFollowsTheSelection)
{
    grid->selectColumns(IndexSet{2});
    key(Qt::Key_Space);
    EXPECT_EQ(columnHeader().quickLookColumn(), 2);
    // With the quick look open, choosing another whole column moves it there without a second key
    // press.
    grid->selectColumns(IndexSet{4});
    EXPECT_EQ(columnHeader().quickLookColumn(), 4);
    // A selected row turns column 4 into a single cell, and with no whole column left the quick
    // look closes.
    grid->selectRows(IndexSet{1});
    EXPECT_EQ(columnHeader().quickLookColumn(), std::nullopt);
    grid->selectRows({});
    // Clearing the rows makes the column whole again but does not reopen it, so the first press
    // opens it and the second closes it.
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    EXPECT_EQ(columnHeader().quickLookColumn(), std::nullopt);
}

// The quick look closes on Escape like any popover; with none open, Escape
// goes on to whoever holds the grid.
TEST_F(Selection, EscapeClosesTheQuickLookAndOtherwiseGoesOn)
{
    grid->selectColumns(IndexSet{2});
    key(Qt::Key_Space);
    ASSERT_EQ(columnHeader().quickLookColumn(), 2);
    // The event is built by hand so that its accepted flag can be read after delivery; that flag
    // decides whether Escape travels on.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.get(), &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(columnHeader().quickLookColumn(), std::nullopt);
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{2}) << "the selection stays";
    // A new event is needed because the first one already carries its answer. Qt creates events as
    // accepted, so the refusal below has to come from the handling.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.get(), &again);
    EXPECT_FALSE(again.isAccepted()) << "nothing to close: the host's Escape";
}

// The quick look is a transient popover: it stands under its column's
// title, follows the column as the grid scrolls, and a press anywhere
// outside it closes it (the press still lands where it was made).
TEST_F(Selection, TheQuickLookStaysUnderItsTitleAndAPressOutsideClosesIt)
{
    grid->selectColumns(IndexSet{2});
    key(Qt::Key_Space);
    QFrame* popover = columnHeader().quickLookPopover();
    ASSERT_TRUE(popover);
    // The popover is a window of its own and has to be on screen before its place is compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    EXPECT_TRUE(popover->isVisible());
    // Worked out anew on each call, since the title moves when the grid scrolls. The column's
    // corner goes from the grid to the header and from there to the screen.
    const auto titleLeft = [&] {
        return columnHeader().mapToGlobal(columnHeader().mapFrom(grid.get(), grid->rectOfColumn(2).topLeft().toPoint())).x();
    };
    // Its top left corner sits on the title's left edge and the header's lower edge, both in
    // screen coordinates.
    EXPECT_EQ(popover->pos(), QPoint(titleLeft(), columnHeader().mapToGlobal(QPoint(0, columnHeader().height())).y()));
    grid->scrollToPoint(QPointF(60, 0), false);
    // The popover may move with a later event, so pending events run before it is measured.
    QApplication::processEvents();
    EXPECT_EQ(popover->pos().x(), titleLeft()) << "it follows its column";

    // A press inside keeps it; a press on a cell closes it and selects the cell.
    const QPoint inside = popover->rect().center();
    QTest::mousePress(popover, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(popover, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(columnHeader().quickLookColumn(), 2);
    // One click has to do both, close the popover and select column 4, row 3; a press used up by
    // the closing would leave column 2 selected.
    QTest::mouseClick(&content(), Qt::LeftButton, Qt::NoModifier, cellPoint(4, 3));
    EXPECT_EQ(columnHeader().quickLookColumn(), std::nullopt);
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{4});
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{3});
    QApplication::processEvents();
    EXPECT_FALSE(columnHeader().quickLookPopover());
}

TEST_F(Selection, AMenuOverNoCellIsNotAsked)
{
    // Two rows of 20 pixels fill only the top 40 of the view, which leaves plenty of space with no
    // cell in it.
    GeneratedTable small(2, 2);
    small.attach(*grid);
    int asked = 0;
    // Declared after the counter, so it is destroyed first and ends the connection before the
    // counter goes.
    QObject owner;
    QObject::connect(grid.get(), &TableGrid::cellMenuRequested, &owner, [&] { ++asked; });
    grid->selectColumns(IndexSet{1}, false);
    // Five pixels in from the lower right corner, well below the last row. No menu is asked for,
    // and column 1 stays selected, unlike after a left click beside the cells, which clears the
    // selection.
    const QPoint besidePoint(content().width() - 5, content().height() - 5);
    QContextMenuEvent beside(QContextMenuEvent::Mouse, besidePoint, content().mapToGlobal(besidePoint));
    QApplication::sendEvent(&content(), &beside);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{1});
    QContextMenuEvent onCell(QContextMenuEvent::Mouse, cellPoint(0, 1), content().mapToGlobal(cellPoint(0, 1)));
    QApplication::sendEvent(&content(), &onCell);
    // The count is one in total: the first event added nothing and this one asked once.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{0}) << "a click outside the selection selects the cell first";
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{1});
}

} // namespace
} // namespace vorn::test

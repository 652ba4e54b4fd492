// The grid as a reader of its item model and as assistive technology reads
// it: what a changed cell or reset redraws and asks, and the table, cells
// and titles its accessibility interface offers.

#include "GridFixture.h"

#include "VornTrevani/TableGrid/CellValueFormatter.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QSignalSpy>

namespace vorn::test {
namespace {

// Changes the generated model beneath a shown grid and checks what the grid reads again, then
// reads the same grid through Qt's accessibility interfaces. Model changes travel by the model's
// own signals, so these tests call no reloadData after a model reset; the table's record of
// requested rows shows how much was read. Argument order differs between the sides and is easy to
// swap: the grid and the table helpers take column then row, while Qt's model index and accessible
// cells take row then column.
class GridModel : public GridFixture { };

// The tester is made before the changes because it checks the model again as its signals arrive.
// In fatal mode a broken rule ends the run, so the reset and the column move need no expectations
// of their own.
TEST_F(GridModel, TheGeneratedModelKeepsTheRulesOfItemModels)
{
    QAbstractItemModelTester tester(&table.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.rowCount = 40;
    table.model.reload();
    table.moveColumns(IndexSet{1}, 4);
    EXPECT_EQ(grid->numberOfRows(), 40);
}

// The grab paints once beforehand, so that the requests recorded after the clear belong to the
// changed cell.
TEST_F(GridModel, AChangedCellIsReadAgainAndOnlyItsRowIsAsked)
{
    (void)grid->grab();
    // The key is column then row, whereas the announcement below takes row 5 first and then column
    // 3.
    table.replacedCells[{3, 5}] = QStringLiteral("changed");
    table.rowRequests.clear();
    table.model.announceCellChange(5, 3);
    // The repaint is delivered as an event, so the loop has to run before the requests are looked
    // at.
    QApplication::processEvents();
    EXPECT_EQ(grid->objectValue(3, 5), QVariant(QStringLiteral("changed")));
    // An empty record would let the loop below pass without checking a single row.
    ASSERT_FALSE(table.rowRequests.empty()) << "the changed cell was drawn again";
    for (const auto& [row, count] : table.rowRequests)
        EXPECT_EQ(row, 5) << "only the changed row is asked";
}

TEST_F(GridModel, AResetOfAMillionRowsAsksOnlyForTheRowsShown)
{
    // Column 2 and row 3 exist before and after the reset, so the selection has no reason to
    // change or to signal.
    selectCell(2, 3);
    table.rowCount = 1'000'000;
    table.rowRequests.clear();
    QSignalSpy changes(grid.get(), &TableGrid::didChangeSelection);
    table.model.reload();
    (void)grid->grab();
    EXPECT_EQ(grid->numberOfRows(), 1'000'000) << "the reset reloaded the grid";
    EXPECT_EQ(changes.count(), 0) << "a selection within the new counts stays";
    const QRectF visible = grid->visibleContentRect();
    // Taking 0.001 off the bottom edge keeps a border that falls exactly on a row from counting
    // the row after it as shown.
    EXPECT_EQ(table.requestsOutside(int64_t(visible.top() / 20), int64_t((visible.bottom() - 0.001) / 20)), 0);
}

TEST_F(GridModel, NullAndEmptyTextStayApartAndTitlesComeFromTheHeader)
{
    // Row 5 of amount_3 is NULL, row 7 of code_6 an empty text.
    EXPECT_FALSE(grid->objectValue(3, 5).isValid());
    // NULL is an invalid variant and an empty text a valid variant holding an empty string. The
    // role states the difference outright, so a reader need not infer it from the value.
    EXPECT_EQ(table.model.index(5, 3).data(TableGridRole::isNull), QVariant(true));
    EXPECT_EQ(grid->objectValue(6, 7), QVariant(QString()));
    EXPECT_EQ(table.model.index(7, 6).data(TableGridRole::isNull), QVariant(false));
    // The cell keeps the same difference in its own form: no value at all for NULL, and a present
    // but empty string for the empty text.
    EXPECT_FALSE(grid->cell(3, 5)->value);
    EXPECT_EQ(grid->cell(6, 7)->value, QString());
    EXPECT_EQ(grid->cell(0, 0)->alignment, Qt::AlignRight | Qt::AlignVCenter) << "the model's alignment";
    EXPECT_EQ(grid->cell(1, 0)->font, grid->cellFont()) << "no font of the model's: the grid's cell font";
    EXPECT_EQ(grid->headerString(2), "city_2");
}

// A small table of 30 rows and 8 columns keeps the counts below easy to work out. Both helpers ask
// Qt anew on each call; the interfaces belong to Qt's accessibility cache, so a test must not
// delete them.
class GridAccessibility : public GridFixture {
protected:
    GridAccessibility()
        : GridFixture(30, 8)
    {
    }
    QAccessibleInterface* gridInterface() { return QAccessible::queryAccessibleInterface(grid.get()); }
    // Needs the grid's interface to exist, since it is used here without a check.
    QAccessibleTableInterface* tableInterface() { return gridInterface()->tableInterface(); }
};

TEST_F(GridAccessibility, AssistiveTechnologyReadsTheRowsTitlesAndCellsOfTheModel)
{
    QAccessibleInterface* gridElement = gridInterface();
    ASSERT_TRUE(gridElement);
    EXPECT_EQ(gridElement->role(), QAccessible::Table);
    QAccessibleTableInterface* tableElement = tableInterface();
    ASSERT_TRUE(tableElement);
    EXPECT_EQ(tableElement->rowCount(), 30);
    EXPECT_EQ(tableElement->columnCount(), 8);
    EXPECT_EQ(tableElement->columnDescription(2), "city_2");
    EXPECT_EQ(tableElement->rowDescription(0), "1");

    for (int column = 0; column < 8; ++column) {
        QAccessibleInterface* cell = tableElement->cellAt(0, column);
        ASSERT_TRUE(cell) << column;
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        // The accessible name must equal the table's own text; note the swapped order, cellAt(0,
        // column) against text(column, 0).
        EXPECT_EQ(cell->text(QAccessible::Name), *table.text(column, 0)) << column;
        QAccessibleTableCellInterface* position = cell->tableCellInterface();
        ASSERT_TRUE(position);
        EXPECT_EQ(position->rowIndex(), 0);
        EXPECT_EQ(position->columnIndex(), column);
        const QList<QAccessibleInterface*> titles = position->columnHeaderCells();
        ASSERT_EQ(titles.size(), 1);
        EXPECT_EQ(titles[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(titles[0]->text(QAccessible::Name), grid->headerString(column));
        EXPECT_EQ(position->rowHeaderCells().value(0)->text(QAccessible::Name), "1");
        // The grid itself is the parent of a cell, with no row element in between.
        EXPECT_EQ(cell->parent(), gridElement);
    }
    // Row 5 of column 3 is NULL and row 7 of column 6 is empty. Each is read out by its own
    // placeholder, so neither is silent and the two can be told apart.
    EXPECT_EQ(tableElement->cellAt(5, 3)->text(QAccessible::Name), CellValueFormatter::nullPlaceholder);
    EXPECT_EQ(tableElement->cellAt(7, 6)->text(QAccessible::Name), CellValueFormatter::emptyPlaceholder);
    // Valid rows are 0 to 29 and valid columns 0 to 7; the first index past either end gives null.
    EXPECT_EQ(tableElement->cellAt(30, 0), nullptr);
    EXPECT_EQ(tableElement->cellAt(0, 8), nullptr);
}

TEST_F(GridAccessibility, ChildrenAreTheTitlesThenEachRowNumberWithItsCellsAndAPointFindsTheCell)
{
    QAccessibleInterface* gridElement = gridInterface();
    // The 8 column titles come first, then 9 children for each of the 30 rows, its number and its
    // 8 cells: 8 + 270 = 278.
    EXPECT_EQ(gridElement->childCount(), 8 + 30 * 9);
    EXPECT_EQ(gridElement->child(0)->text(QAccessible::Name), "id_0");
    EXPECT_EQ(gridElement->child(8)->role(), QAccessible::RowHeader);
    EXPECT_EQ(gridElement->child(8)->text(QAccessible::Name), "1");
    EXPECT_EQ(gridElement->child(9)->text(QAccessible::Name), *table.text(0, 0));
    // Covers both sides of each border in the numbering. The last index is 47: row 4 starts at 44
    // with its number, so 47 is its cell in column 2.
    for (const int index : {0, 7, 8, 9, 8 + 9 * 4 + 3})
        EXPECT_EQ(gridElement->indexOfChild(gridElement->child(index)), index);

    // childAt takes screen coordinates, while frameOfCell answers in those of the grid.
    const QPoint centre = grid->mapToGlobal(grid->frameOfCell(2, 3).center().toPoint());
    QAccessibleInterface* hit = gridElement->childAt(centre.x(), centre.y());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tableCellInterface()->rowIndex(), 3);
    EXPECT_EQ(hit->tableCellInterface()->columnIndex(), 2);
    EXPECT_TRUE(hit->rect().contains(centre));
}

TEST_F(GridAccessibility, TheSelectionReadsAsTheGridsAndCanBeChangedThroughTheTable)
{
    QAccessibleTableInterface* tableElement = tableInterface();
    grid->selectColumns(gridIndexes::closedRange(1, 2));
    grid->selectRows(gridIndexes::closedRange(4, 6));
    // Two columns by three rows make 6 cells. They are listed row by row, so the second one is
    // still in row 4, but in column 2.
    EXPECT_EQ(tableElement->selectedCellCount(), 6);
    const QList<QAccessibleInterface*> cells = tableElement->selectedCells();
    ASSERT_EQ(cells.size(), 6);
    EXPECT_EQ(cells[0]->tableCellInterface()->rowIndex(), 4);
    EXPECT_EQ(cells[1]->tableCellInterface()->columnIndex(), 2);
    EXPECT_TRUE(cells[0]->state().selected);
    EXPECT_FALSE(tableElement->cellAt(0, 0)->state().selected);
    EXPECT_TRUE(tableElement->selectedColumns().isEmpty()) << "no column is selected whole";

    // Selecting through the table replaces what was selected. A whole column is held as a column
    // index with no rows, which is why the row set must be empty while the count reads 30.
    ASSERT_TRUE(tableElement->selectColumn(5));
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{5});
    EXPECT_TRUE(grid->selectedRowIndexes().isEmpty());
    EXPECT_TRUE(tableElement->isColumnSelected(5));
    EXPECT_EQ(tableElement->selectedColumns(), QList<int>{5});
    EXPECT_EQ(tableElement->selectedCellCount(), 30);
    // A whole row is the mirror image: one row index and no columns, so column 5 has to be
    // dropped.
    ASSERT_TRUE(tableElement->selectRow(2));
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{2});
    EXPECT_TRUE(grid->selectedColumnIndexes().isEmpty());
    EXPECT_TRUE(tableElement->isRowSelected(2));
    ASSERT_TRUE(tableElement->unselectRow(2));
    EXPECT_TRUE(grid->selectedRowIndexes().isEmpty());
    EXPECT_FALSE(tableElement->selectRow(30)) << "no such row";
}

// The count is worked out from the selection, 2 columns by 1,000,000 rows, while the list stops at
// 10,000 cells so that its length does not grow with the table.
TEST_F(GridAccessibility, AWholeColumnOfAMillionRowsIsCountedExactlyAndListedInPart)
{
    table.rowCount = 1'000'000;
    grid->reloadData();
    grid->selectColumns(IndexSet{1, 2});
    // Cleared after the reload, so that what remains is only what counting and listing would read.
    table.rowRequests.clear();
    EXPECT_EQ(tableInterface()->selectedCellCount(), 2'000'000);
    EXPECT_EQ(tableInterface()->selectedCells().size(), 10'000);
    EXPECT_TRUE(table.rowRequests.empty()) << "listing cells reads none of them";
}

} // namespace
} // namespace vorn::test

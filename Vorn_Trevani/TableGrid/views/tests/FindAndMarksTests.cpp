// Find through the find bar, and the colours a change-history step gives.

#include "GridFixture.h"

#include "VornTrevani/TableGridViews/TableGridFindBar.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Platform/EditCommandResponder.h"

#include <VornCore/Transforms/ReplaceValuesTransform.h>

#include <QLineEdit>
#include <QSignalSpy>

namespace vorn::test {
namespace {

class FindBar : public GridFixture {
protected:
    FindBar()
        : GridFixture(40, 8)
    {
    }
    void waitForSearch(QSignalSpy& finished)
    {
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(5000));
        }
    }
};

TEST_F(FindBar, TypingSelectsTheFirstMatchAndNextWrapsAround)
{
    TableGridFindBar bar(*grid);
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar.isBarVisible());
    QSignalSpy finished(&bar, &TableGridFindBar::searchFinished);
    // "note 12 of column 7" is the only cell holding "note 12 ".
    bar.searchField()->setText("NOTE 12 ");
    waitForSearch(finished);
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{7});
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{12});
    finished.clear();
    bar.findNext();
    waitForSearch(finished);
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{12}) << "the lone match is found again after wrapping";
    EXPECT_TRUE(grid->visibleContentRect().intersects(QRectF(grid->contentRectOfColumn(7).left(), 12 * 20, 10, 20)));
}

TEST_F(FindBar, NothingFoundSaysSoAndLeavesTheSelection)
{
    TableGridFindBar bar(*grid);
    bar.showBar();
    selectCell(1, 1);
    QSignalSpy finished(&bar, &TableGridFindBar::searchFinished);
    bar.searchField()->setText("no such text");
    waitForSearch(finished);
    EXPECT_EQ(finished[0][0].toBool(), false);
    EXPECT_EQ(bar.statusText(), "Not found");
    EXPECT_EQ(grid->selectedColumnIndexes(), IndexSet{1});
}

// Edit › Find › Use Selection for Find and Hide Find Banner reach the bar
// through the grid that has the keyboard: the chosen cell's text is looked
// for with the bar shown and the keyboard kept in the grid; the banner
// hides, and the entry is off again once it has gone.
TEST_F(FindBar, UseSelectionForFindAndHideFindBannerFromTheGrid)
{
    TableGridFindBar bar(*grid);
    auto* responder = qobject_cast<EditCommandResponder*>(grid.get());
    ASSERT_TRUE(responder);
    selectCell(7, 12);
    grid->setFocus();
    ASSERT_TRUE(responder->canPerform(EditCommand::useSelectionForFind));
    EXPECT_FALSE(responder->canPerform(EditCommand::hideFindBanner)) << "no bar shows yet";
    responder->perform(EditCommand::useSelectionForFind);
    EXPECT_TRUE(bar.isBarVisible());
    EXPECT_EQ(bar.searchField()->text(), grid->objectValue(7, 12).toString());
    EXPECT_TRUE(grid->hasFocus()) << "the keyboard stays in the grid";

    ASSERT_TRUE(responder->canPerform(EditCommand::hideFindBanner));
    responder->perform(EditCommand::hideFindBanner);
    EXPECT_FALSE(bar.isBarVisible());
    EXPECT_FALSE(responder->canPerform(EditCommand::hideFindBanner));
    grid->selectColumns(IndexSet{7});
    grid->selectRows(IndexSet{});
    EXPECT_FALSE(responder->canPerform(EditCommand::useSelectionForFind)) << "a whole column is no cell's text";
}

TEST_F(FindBar, FindNextAndPreviousStepThroughTheMatchesInRowOrder)
{
    TableGridFindBar bar(*grid);
    bar.showBar();
    QSignalSpy finished(&bar, &TableGridFindBar::searchFinished);
    bar.searchField()->setText("Lisbon");
    waitForSearch(finished);
    const IndexSet firstRow = grid->selectedRowIndexes();
    const IndexSet firstColumn = grid->selectedColumnIndexes();
    finished.clear();
    key(Qt::Key_G, Qt::ControlModifier);
    waitForSearch(finished);
    EXPECT_TRUE(grid->selectedRowIndexes() != firstRow || grid->selectedColumnIndexes() != firstColumn);
    finished.clear();
    key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    waitForSearch(finished);
    EXPECT_EQ(grid->selectedRowIndexes(), firstRow);
    EXPECT_EQ(grid->selectedColumnIndexes(), firstColumn);
}

TEST_F(FindBar, AFindOverAMillionRowsRunsInStepsWithoutBlocking)
{
    table.rowCount = 1'000'000;
    grid->reloadData();
    TableGridFindBar bar(*grid);
    bar.showBar();
    QSignalSpy finished(&bar, &TableGridFindBar::searchFinished);
    table.rowRequests.clear();
    bar.searchField()->setText("note 999999 of column 7");
    EXPECT_TRUE(bar.isSearching()) << "the first step returned before the search ended";
    EXPECT_LE(table.rowRequests.size(), size_t(TableGridFinder::cellsPerStep)) << "one step reads a bounded number of cells";
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{999'999});
}

TEST_F(FindBar, HidingAnimatesClosedAndGivesTheFocusBack)
{
    TableGridFindBar bar(*grid);
    bar.showBar();
    QSignalSpy dismissed(&bar, &TableGridFindBar::dismissed);
    bar.hideBar();
    ASSERT_TRUE(dismissed.wait(2000));
    EXPECT_EQ(dismissed.count(), 1);
    // The bar here is a window of its own: the grid is its window's focus again.
    EXPECT_EQ(grid->window()->focusWidget(), grid.get());
}

// The bar read and keyed as a person meets it; Escape in its field puts it
// away and gives the grid the keyboard back.
TEST_F(FindBar, IsWalkedAndEscapeInItsFieldPutsItAway)
{
    TableGridFindBar bar(*grid);
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isBarVisible());
    EXPECT_EQ(controlsWithoutHumanNames({&bar}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(grid->window()), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(grid->window()), QStringList());
    QSignalSpy dismissed(&bar, &TableGridFindBar::dismissed);
    QTest::keyClick(bar.searchField(), Qt::Key_Escape);
    ASSERT_TRUE(dismissed.wait(2000));
    EXPECT_EQ(grid->window()->focusWidget(), grid.get());
}

class Marks : public GridFixture {
protected:
    Marks()
        : GridFixture(10, 6)
    {
    }
    // The colour painted in a cell's lower right area, clear of its text.
    QColor shown(int64_t column, int64_t row)
    {
        const QImage image = grid->grab().toImage();
        const QRectF frame = grid->frameOfCell(column, row);
        return image.pixelColor(QPoint(int(frame.right()) - 4, int(frame.bottom()) - 3));
    }
};

TEST_F(Marks, AddedColumnsAreGreenAndRewrittenValuesBlue)
{
    TableDiff step;
    step.columnChanges["city_2"] = ColumnChange::added();
    step.transform = AnyTransform(ReplaceValuesTransform("flag_5", {ReplaceValuesMap(AnyDatabaseValue("x"), AnyDatabaseValue("true"))}));
    const QColor plain = shown(2, 0);
    table.mark(std::make_shared<TableDiffAnnotation>(step));
    const QColor added = shown(2, 0);
    EXPECT_GT(added.green(), added.red()) << "a green tint";
    EXPECT_NE(added, plain);
    const QColor replaced = shown(5, 0); // row 0 of flag_5 reads "true"
    EXPECT_GT(replaced.blue(), replaced.red());
    EXPECT_EQ(shown(5, 1), plain) << "row 1 reads false: not a replaced value";
}

TEST_F(Marks, TypingShowsTheValueOverAYellowFillInTheOtherCells)
{
    content().setAllowEditCellValue(true);
    ASSERT_EQ(table.text(2, 0), table.text(2, 7));
    selectCell(2, 0);
    key(Qt::Key_Return);
    QTest::keyClicks(content().cellEditor(), "Porto");
    const QColor preview = shown(2, 7);
    EXPECT_GT(preview.red(), preview.blue()) << "yellow";
    QTest::keyClick(content().cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(shown(2, 7).rgb(), QColor(Qt::white).rgb());
}

} // namespace
} // namespace vorn::test

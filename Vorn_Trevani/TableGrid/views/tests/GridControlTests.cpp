// The grid as a control: its bars, reload, focus and the rows it asks for.

#include "GridFixture.h"

#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/TableGridViews/TableGridFooterView.h"

#include <QScrollBar>
#include <QSignalSpy>

namespace vorn::test {
namespace {

// Drives a shown grid through its public calls and through real key, focus and wheel events, then
// reads back its geometry, scroll position and selection. Tests that change the fixture's table
// edit its row count or column order first and then call reloadData, which is when the grid takes
// up the new counts. The table also records the rows it is asked for, so a test clears that record
// just before the step it measures. Rows are 20 pixels high throughout, which is where the
// multiplications and divisions by 20 come from.
class GridControl : public GridFixture { };

TEST_F(GridControl, ANewGridShowsBothHeadersAndNoFooters)
{
    EXPECT_TRUE(columnHeader().isVisible());
    EXPECT_TRUE(rowHeader().isVisible());
    EXPECT_FALSE(grid->columnFooterView()->isVisible());
    EXPECT_FALSE(grid->rowFooterView()->isVisible());
    EXPECT_EQ(columnHeader().height(), 24);
    EXPECT_EQ(rowHeader().width(), 50);
    // The cells begin where the two headers end: 50 across for the row header, 24 down for the
    // column header.
    EXPECT_EQ(content().geometry().topLeft(), QPoint(50, 24));
}

// Over the cells the pointer is a white plus with a black rim, its hot spot
// at the crossing, and a soft shadow under it.
TEST_F(GridControl, TheCellsShowThePlusCursorWithItsShadow)
{
    // The shape is asserted first because only a bitmap cursor has a pixmap to look into.
    const QCursor cursor = content().cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(8, 8));
    const QImage image = cursor.pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(20, 20));
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::white)) << "the crossing";
    EXPECT_EQ(image.pixelColor(6, 4), QColor(Qt::black)) << "the rim";
    // The shadow has to be dark but only partly opaque, which tells it apart from both the solid
    // rim and the empty corner.
    const QColor shadow = image.pixelColor(8, 15);
    EXPECT_TRUE(shadow.alpha() > 0 && shadow.alpha() < 255 && shadow.value() < 60)
        << "below the plus, a shadow: " << shadow.name(QColor::HexArgb).toStdString();
    EXPECT_EQ(image.pixelColor(19, 19).alpha(), 0);
}

TEST_F(GridControl, ReloadKeepsTheSelectionWithinTheCountsWithOneNotificationPerAxis)
{
    selectCell(3, 80);
    // The spy starts after the cell is selected, so the signals of that selection are not counted.
    QSignalSpy changes(grid.get(), &TableGrid::didChangeSelection);
    table.rowCount = 50;
    // Column 3 and row 80 both fall outside the new 2 columns and 50 rows, so each axis is emptied
    // and signals once.
    table.order.resize(2);
    grid->reloadData();
    EXPECT_TRUE(grid->selectedColumnIndexes().isEmpty());
    EXPECT_TRUE(grid->selectedRowIndexes().isEmpty());
    EXPECT_EQ(changes.count(), 2);
}

// With no rows the content still keeps the height of one row, 20, while the width falls to 0 with
// the last column.
TEST_F(GridControl, AnEmptyTableIsOneRowHighAndWithoutColumnsHasNoWidth)
{
    table.rowCount = 0;
    table.order.clear();
    grid->reloadData();
    EXPECT_EQ(grid->contentSize(), QSizeF(0, 20));
}

// The old offset lies past the end of the shorter table. After the reload the view must end at 60
// * 20 = 1200, not show blank space below the last row.
TEST_F(GridControl, ShrinkingWhileScrolledToTheEndShowsTheLastRows)
{
    grid->scrollToRow(100, false, TableGrid::RowPosition::bottom);
    table.rowCount = 60;
    grid->reloadData();
    const QRectF visible = grid->visibleContentRect();
    EXPECT_DOUBLE_EQ(visible.bottom(), 60 * 20.0);
}

TEST_F(GridControl, DefaultTitlesWithoutTheModelsOwn)
{
    EXPECT_EQ(grid->headerString(0), "id_0");
    // Row titles count from one while row indexes count from zero.
    EXPECT_EQ(grid->rowHeaderString(0), "1");
    grid->setModel(nullptr);
    // Without a model the titles are letters by position, with index 0 as A, so index 25 is Z.
    EXPECT_EQ(grid->headerString(25), "Z");
    EXPECT_EQ(grid->liveRowCount(), 0);
}

TEST_F(GridControl, PaintingAsksOnlyForTheRowsItShows)
{
    table.rowCount = 1'000'000;
    grid->reloadData();
    // Cleared after the reload, so only the scroll and the painting caused by the grab are
    // measured.
    table.rowRequests.clear();
    grid->scrollToRow(500'000, false, TableGrid::RowPosition::top);
    (void)grid->grab();
    const QRectF visible = grid->visibleContentRect();
    const auto first = int64_t(visible.top() / 20);
    // The small subtraction keeps a bottom edge that lies exactly on a row border from counting
    // the next row: a bottom of 400 gives row 19, not 20.
    const auto last = int64_t((visible.bottom() - 0.001) / 20);
    // Without this check the range checks below would also pass if nothing had been painted.
    EXPECT_FALSE(table.rowRequests.empty());
    EXPECT_EQ(table.requestsOutside(first, last), 0);
    EXPECT_GE(table.rowRequests.begin()->first, first);
}

TEST_F(GridControl, TakingTheFocusSelectsTheFrameInItsDocument)
{
    QObject document;
    grid->setDataIdentity(table.id, &document);
    std::vector<QStringList> posted;
    notifications.addObserver(NotificationNames::selectedFramesChanged(), &document,
        [&](const Notification& notification) {
            EXPECT_EQ(notification.object, &document);
            posted.push_back(notification.stringList(NotificationKeys::selectedFrameIds()).value_or(QStringList()));
        });
    // The fixture has already focused the grid, and setting the focus on a focused widget sends no
    // event, so it is dropped first.
    grid->clearFocus();
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], QStringList{QString::fromStdString(table.id.toString())});

    // The same change of focus is repeated without a document; the count staying at one shows that
    // the second round added nothing.
    grid->setDataIdentity(table.id, nullptr);
    grid->clearFocus();
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(posted.size(), 1u) << "a grid whose data has no document posts nothing";
}

TEST_F(GridControl, ScrollingTheRowHeaderMovesTheContentVerticallyOnly)
{
    const QPointF before = grid->scrollPosition();
    // One wheel notch downwards, given as an angle of -120 with no pixel distance, and sent
    // straight to the row header rather than to the cells.
    QWheelEvent wheel(QPointF(10, 10), rowHeader().mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&rowHeader(), &wheel);
    EXPECT_GT(grid->scrollPosition().y(), before.y());
    EXPECT_EQ(grid->scrollPosition().x(), before.x());
}

TEST_F(GridControl, FirstVisibleRowIsReportedOncePerChange)
{
    GeneratedTable narrow(100, 4);
    narrow.attach(*grid);
    std::vector<int64_t> firstRows;
    // Declared after the vector it guards, so it is destroyed first and takes the connection with
    // it before the vector goes.
    QObject listener;
    QObject::connect(grid.get(), &TableGrid::firstVisibleRowChanged, &listener, [&](qint64 row) { firstRows.push_back(row); });
    // The offsets reached are 5, 10 and 25. The first move reports row 0, the second is still in
    // row 0 and reports nothing, and the third enters row 1.
    grid->scrollDistance(QPointF(0, 5), false);
    grid->scrollDistance(QPointF(0, 5), false);
    grid->scrollDistance(QPointF(0, 15), false);
    EXPECT_EQ(firstRows, (std::vector<int64_t>{0, 1}));
}

TEST_F(GridControl, ScrollToRowCentreNearTheTopNeverScrollsAboveTheContent)
{
    grid->scrollToRow(100, false, TableGrid::RowPosition::centre);
    // Centring a row this close to the top would need a negative offset, so the position is held
    // at 0.
    grid->scrollToRow(2, false, TableGrid::RowPosition::centre);
    EXPECT_EQ(grid->scrollPosition().y(), 0);
}

TEST_F(GridControl, PageDownNearTheEndStopsWithTheLastRowAtTheBottom)
{
    // Ten pages go well past the 2000 pixels of 100 rows, so the last presses have to stop at the
    // end.
    for (int page = 0; page < 10; ++page)
        key(Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(grid->visibleContentRect().bottom(), grid->contentSize().height());
    key(Qt::Key_Home);
    EXPECT_EQ(grid->scrollPosition().y(), 0);
}

TEST_F(GridControl, JumpToRowSelectsTheWholeRowAndOutOfRangeChangesNothing)
{
    selectCell(2, 3);
    // The row number given here counts from one: 90 selects index 89. With 100 rows, 101 is the
    // first number out of range and leaves that selection alone.
    grid->jumpToRow(90, false, true);
    EXPECT_TRUE(grid->selectedColumnIndexes().isEmpty());
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{89});
    EXPECT_TRUE(grid->visibleContentRect().intersects(QRectF(0, 89 * 20, 10, 20)));
    grid->jumpToRow(101, false, true);
    EXPECT_EQ(grid->selectedRowIndexes(), IndexSet{89});
}

TEST_F(GridControl, ManyRowsWidenTheRowHeaderSoNumbersAreNotCut)
{
    table.rowCount = 10'000'000;
    grid->reloadData();
    EXPECT_GT(rowHeader().width(), 50);
    // The cells must move right by as much as the header grew, or the wider header would cover the
    // first column.
    EXPECT_EQ(content().geometry().left(), rowHeader().width());
}

} // namespace
} // namespace vorn::test

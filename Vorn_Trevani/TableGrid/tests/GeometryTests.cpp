// Where rows, columns, cells and selections lie; column widths and their
// sources; where moved columns land.

#include "VornTrevani/TableGrid/TableGridColumnLayout.h"
#include "VornTrevani/TableGrid/TableGridGeometry.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

namespace geometry = tableGridGeometry;

// Checks layout arithmetic with round sizes, mostly rows 20 high and columns 100 wide, so that
// expected values can be worked out by hand. The geometry functions keep no state: they are given
// sizes, counts and, where columns matter, a callback that returns a column's span.
// TableGridColumnLayout does keep state, namely a column count, stored widths and cached
// positions, and the tests set its count before asking for widths. Resizing and fitting are plain
// calculations on their arguments.
TEST(RowsInExtent, IncludesTheRowStartingAtTheBottomEdge)
{
    // Row 5 starts at 5 * 20 = 100, exactly on the bottom edge, so it is counted and the length is
    // 6, not 5.
    EXPECT_EQ(geometry::rowsInExtent(0, 100, 20, 10), (RowRange{0, 6}));
    // The ceiling reaches one row past a bottom edge inside a row; drawing
    // skips rows outside what it paints.
    EXPECT_EQ(geometry::rowsInExtent(30, 50, 20, 10), (RowRange{1, 3}));
}

TEST(RowsInExtent, MeetsNoRowBelowTheLastOrInAnEmptyTable)
{
    EXPECT_EQ(geometry::rowsInExtent(300, 400, 20, 10).length, 0);
    EXPECT_EQ(geometry::rowsInExtent(0, 100, 20, 0), RowRange{});
    // An infinite extent gives a range without a location, even though the table has rows.
    EXPECT_FALSE(geometry::rowsInExtent(0, std::numeric_limits<double>::infinity(), 20, 10).location);
}

TEST(RowAtY, AnswersOnlyRowsOfTheTable)
{
    EXPECT_EQ(geometry::rowAtY(0, 20, 3), 0);
    // Three rows end at 3 * 20 = 60. A row owns its top edge but not its bottom one, so 59.9 is
    // row 2 and 60 is no row.
    EXPECT_EQ(geometry::rowAtY(59.9, 20, 3), 2);
    EXPECT_EQ(geometry::rowAtY(60, 20, 3), std::nullopt);
    EXPECT_EQ(geometry::rowAtY(-1, 20, 3), std::nullopt);
}

TEST(DefaultTitles, ColumnsAreLettersFromAAndRowsCountFromOne)
{
    EXPECT_EQ(geometry::defaultColumnTitle(0), "A");
    EXPECT_EQ(geometry::defaultColumnTitle(25), "Z");
    // The title is the character with code 65 + column, with no carry to two letters: 65 + 26 = 91
    // is "[".
    EXPECT_EQ(geometry::defaultColumnTitle(26), "[");
    EXPECT_EQ(geometry::defaultRowTitle(0), "1");
    // U+D800 is no scalar value: the column's number stands instead.
    EXPECT_EQ(geometry::defaultColumnTitle(0xD800 - 65), QString::number(0xD800 - 65 + 1));
    // One past the last code point, U+10FFFF, the title falls back to the column's number counted
    // from one.
    EXPECT_EQ(geometry::defaultColumnTitle(0x10FFFF - 65 + 1), QString::number(0x10FFFF - 65 + 2));
}

// The drop index is counted in the order before the move, so moved items standing before it are
// subtracted. Moving {1, 4} to 6 has two such items and lands at 6 - 2 = 4, giving {4, 5}; moving
// {3, 4} to 1 has none and lands at 1.
struct MoveCase {
    IndexSet moved;
    int64_t dropIndex;
    IndexSet landed;
};

class MovedRange : public ::testing::TestWithParam<MoveCase> { };

TEST_P(MovedRange, IsWhereTheDroppedItemsStand)
{
    EXPECT_EQ(geometry::movedRange(GetParam().moved, GetParam().dropIndex), GetParam().landed);
}

INSTANTIATE_TEST_SUITE_P(Drops, MovedRange,
    ::testing::Values(MoveCase{{1, 2}, 5, {3, 4}}, MoveCase{{3, 4}, 1, {1, 2}}, MoveCase{{2, 3}, 3, {2, 3}},
        MoveCase{{1, 4}, 6, {4, 5}}, MoveCase{{}, 3, {}}));

TableGridColumnLayout::Span fixedSpan(int64_t column)
{
    return {100.0 * double(column), 100};
}

TEST(SelectionRects, WholeRowsAndColumnsGiveOneBandPerRun)
{
    // Rows 2 and 3 touch and merge into one band from y = 40, 40 high; row 7 gets its own at y =
    // 140. The width is that of all four columns.
    const auto rowBands = geometry::selectionRects({}, IndexSet{2, 3, 7}, 4, 10, fixedSpan, 20);
    ASSERT_EQ(rowBands.size(), 2u);
    EXPECT_EQ(rowBands[0], QRectF(0, 40, 400, 40));
    EXPECT_EQ(rowBands[1], QRectF(0, 140, 400, 20));

    const auto columnBands = geometry::selectionRects(IndexSet{1, 4}, {}, 6, 10, fixedSpan, 20);
    ASSERT_EQ(columnBands.size(), 2u);
    EXPECT_EQ(columnBands[0], QRectF(100, 0, 100, 200));
    EXPECT_EQ(columnBands[1], QRectF(400, 0, 100, 200));
}

TEST(SelectionRects, CellsShowAsOneBlockFromFirstToLast)
{
    // With both axes selected, the gap is filled: columns 1 and 4 give x = 100 to 500, so
    // unselected columns 2 and 3 lie inside the block.
    const auto block = geometry::selectionRects(IndexSet{1, 4}, IndexSet{5}, 6, 10, fixedSpan, 20);
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0], QRectF(100, 100, 400, 20));
    EXPECT_TRUE(geometry::selectionRects({}, {}, 6, 10, fixedSpan, 20).empty());
}

TEST(SelectionBounds, SpanFirstToLastOutsetByOne)
{
    // Columns 1 to 3 span x = 100 to 400 and rows 2 to 7 span y = 40 to 160. One more point on
    // each side gives 99, 39, 302 and 122.
    const QRectF bounds = geometry::selectionBounds(IndexSet{1, 3}, IndexSet{2, 7}, fixedSpan, 20, 600, 200);
    EXPECT_EQ(bounds, QRectF(99, 39, 302, 122));
    EXPECT_TRUE(geometry::selectionBounds({}, {}, fixedSpan, 20, 600, 200).isNull());
}

TEST(ColumnDropIndex, BeforeInTheLeftHalfAfterInTheRight)
{
    EXPECT_EQ(geometry::columnDropIndex(4, 449, {400, 100}), 4);
    // Column 4 runs from 400 to 500. Its exact middle, 450, already counts as the right half.
    EXPECT_EQ(geometry::columnDropIndex(4, 450, {400, 100}), 5);
    EXPECT_EQ(geometry::rowDropIndex(3, 65, 20), 3);
    EXPECT_EQ(geometry::rowDropIndex(3, 75, 20), 4);
}

TEST(ColumnWidths, TheDataSourceDecidesFromOneHundredPointsOn)
{
    std::optional<double> answer = 80;
    TableGridColumnLayout layout;
    layout.setReloadedColumnCount(3);
    // The callback holds answer by reference, so the test can change the source's reply between
    // calls. A reply of 80 is below the minimum and is ignored: the width is first the default
    // 100, and later stays at the stored 150.
    layout.setWidthSource([&](int64_t) { return answer; });
    EXPECT_EQ(layout.width(0), 100);
    answer = 150;
    EXPECT_EQ(layout.width(0), 150);
    answer = 80;
    EXPECT_EQ(layout.width(0), 150);
    EXPECT_EQ(layout.width(3), 0) << "a column past the reloaded count has no width";
}

TEST(ColumnWidths, AStoredWidthHasNoMinimumUntilTheSourceAnswers)
{
    TableGridColumnLayout layout;
    layout.setReloadedColumnCount(2);
    // A width set directly is kept as given, even below 100, until a usable answer from the source
    // replaces it.
    layout.setWidth(1, 30);
    EXPECT_EQ(layout.width(1), 30);
    layout.setWidthSource([](int64_t) { return 120.0; });
    EXPECT_EQ(layout.width(1), 120);
}

TEST(ColumnPositions, AreSumsOfWidthsCachedUntilForgotten)
{
    int asked = 0;
    TableGridColumnLayout layout;
    layout.setReloadedColumnCount(4);
    layout.setWidthSource([&](int64_t column) {
        ++asked;
        return column == 1 ? std::optional(250.0) : std::nullopt;
    });
    // Column 2 starts at 100 + 250 = 350, where the missing answer for column 0 counts as 100.
    // Finding it asks for columns 0, 1 and 2, hence three calls.
    EXPECT_EQ(layout.span(2, 4), (TableGridColumnLayout::Span{350, 100}));
    EXPECT_EQ(asked, 3) << "one lookup caches every column to its left";
    EXPECT_TRUE(layout.hasCachedPosition(0));
    EXPECT_EQ(layout.span(1, 4), (TableGridColumnLayout::Span{100, 250}));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(layout.span(4, 4), TableGridColumnLayout::Span{});
    EXPECT_EQ(layout.span(-1, 4), TableGridColumnLayout::Span{});

    // The column edges lie at 0, 100, 350, 450 and 550. A column owns its left edge, so 100
    // belongs to column 1 and 550 to none.
    EXPECT_EQ(layout.columnAt(99.9, 4), 0);
    EXPECT_EQ(layout.columnAt(100, 4), 1);
    EXPECT_EQ(layout.columnAt(549, 4), 3);
    EXPECT_EQ(layout.columnAt(550, 4), std::nullopt);
    EXPECT_EQ(layout.columnsMeeting(340, 360, 4), (std::pair<int64_t, int64_t>{1, 2}));
    EXPECT_EQ(layout.columnsMeeting(350, 350, 4), (std::pair<int64_t, int64_t>{1, 2})) << "touching edges count";
    EXPECT_EQ(layout.columnsMeeting(600, 700, 4), std::nullopt);
    EXPECT_EQ(layout.totalWidth(4), 550);

    layout.forgetPositions();
    EXPECT_FALSE(layout.hasCachedPosition(0));
}

TEST(ColumnResize, StopsAtOneHundredPointsAndMovesTheAnchor)
{
    // 150 - 80 = 70 is raised to 100, so the applied change is -50, not the -80 asked for. A
    // caller must use the applied value, or its anchor drifts from the column's edge.
    const ColumnResizeStep shrink = columnResizeStep(150, -80);
    EXPECT_EQ(shrink.storedWidth, 100);
    EXPECT_EQ(shrink.appliedDelta, -50);
    EXPECT_TRUE(shrink.atMinimum);
    const ColumnResizeStep grow = columnResizeStep(150, 20);
    EXPECT_EQ(grow.storedWidth, 170);
    EXPECT_EQ(grow.appliedDelta, 20);
    EXPECT_FALSE(grow.atMinimum);
}

TEST(FittingWidth, MeasuresTheHeaderAndRowsAroundTheVisibleOnesWithinItsBounds)
{
    // With no rows the measuring callback has no effect, and the header's 80 is raised to the
    // lower bound of 120.
    EXPECT_EQ(fittingColumnWidth(80, {}, 0, [](int64_t) { return 1000.0; }), 120);
    std::vector<int64_t> measured;
    // Visible rows 100 to 119 are widened by 50 on both sides, so rows 50 to 169 are measured. Row
    // 60 is off screen but still sets the width: 300 plus 34 is 334.
    const double width = fittingColumnWidth(80, {100, 20}, 1000, [&](int64_t row) {
        measured.push_back(row);
        return row == 60 ? std::optional(300.0) : std::optional(10.0);
    });
    EXPECT_EQ(width, 334);
    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(measured.front(), 50);
    EXPECT_EQ(measured.back(), 169);
    // A row without a measurement is skipped, and the header's 2000 is cut to the upper bound of
    // 800.
    EXPECT_EQ(fittingColumnWidth(2000, {0, 1}, 1, [](int64_t) { return std::nullopt; }), 800);
}

} // namespace
} // namespace vorn

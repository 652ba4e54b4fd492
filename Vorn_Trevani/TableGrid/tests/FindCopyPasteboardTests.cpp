// Find walks cells a step at a time and wraps around; copy writes
// tab-separated text and refuses selections past its cap; drag payloads from
// outside are read without trust.

#include "VornTrevani/TableGrid/TableGridCopy.h"
#include "VornTrevani/TableGrid/TableGridFinder.h"
#include "VornTrevani/TableGrid/TableGridPasteboard.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Cell = TableGridFinder::Cell;
using State = TableGridFinder::Step::State;

// A 3 × 4 table whose cells read "c<column>r<row>", with "needle" in two.
QString cellText(int64_t column, int64_t row)
{
    // Counting along rows of three, the matches are cell 1 * 3 + 1 = 4 and cell 3 * 3 + 0 = 9. The
    // capital N makes the lower-case query depend on a search that ignores case.
    if ((column == 1 && row == 1) || (column == 0 && row == 3))
        return "a Needle here";
    return QString("c%1r%2").arg(column).arg(row);
}

// Reads two cells per step, so a match further on is reached over several calls and the finder
// must keep its place between them. The loop ends once the state is no longer searching.
TableGridFinder::Step runToEnd(TableGridFinder& finder)
{
    TableGridFinder::Step step;
    do {
        step = finder.advance(cellText, 2);
    } while (step.state == State::searching);
    return step;
}

TEST(TableGridFinder, FindsTheNextMatchInRowOrderAndWrapsAround)
{
    TableGridFinder fromStart("needle", TableGridFinder::Direction::forward, 3, 4, std::nullopt);
    EXPECT_EQ(runToEnd(fromStart).cell, (Cell{1, 1}));

    // The start cell matches too, yet the search begins after it and reaches the other match
    // first.
    TableGridFinder next("needle", TableGridFinder::Direction::forward, 3, 4, Cell{1, 1});
    EXPECT_EQ(runToEnd(next).cell, (Cell{0, 3}));

    TableGridFinder wrapped("needle", TableGridFinder::Direction::forward, 3, 4, Cell{0, 3});
    EXPECT_EQ(runToEnd(wrapped).cell, (Cell{1, 1}));

    // Going back from cell 4 passes 3, 2, 1 and 0, wraps to 11, and meets the match at 9.
    TableGridFinder backwards("needle", TableGridFinder::Direction::backward, 3, 4, Cell{1, 1});
    EXPECT_EQ(runToEnd(backwards).cell, (Cell{0, 3}));
}

TEST(TableGridFinder, ReadsABoundedNumberOfCellsPerStep)
{
    // The table has 3 * 4 = 12 cells. The first call reads 5 and the second the remaining 7,
    // although it may read 100; cellsRead adds up over calls.
    TableGridFinder finder("absent", TableGridFinder::Direction::forward, 3, 4, std::nullopt);
    EXPECT_EQ(finder.advance(cellText, 5).state, State::searching);
    EXPECT_EQ(finder.cellsRead(), 5);
    EXPECT_EQ(finder.advance(cellText, 100).state, State::notFound);
    EXPECT_EQ(finder.cellsRead(), 12) << "every cell once, then the search ends";
}

TEST(TableGridFinder, ALoneMatchUnderTheStartIsFoundAgainAndKeptWhenIncluded)
{
    const auto one = [](int64_t column, int64_t row) { return column == 2 && row == 0 ? QString("x") : QString(); };
    // Without the last argument the start cell is looked at last, after the other five, hence 6
    // reads. With it set to true, the start cell comes first and one read is enough.
    TableGridFinder again("x", TableGridFinder::Direction::forward, 3, 2, Cell{2, 0});
    EXPECT_EQ(again.advance(one).cell, (Cell{2, 0}));
    EXPECT_EQ(again.cellsRead(), 6);
    TableGridFinder kept("x", TableGridFinder::Direction::forward, 3, 2, Cell{2, 0}, true);
    EXPECT_EQ(kept.advance(one).cell, (Cell{2, 0}));
    EXPECT_EQ(kept.cellsRead(), 1);
}

TEST(TableGridFinder, EmptyQueriesAndTablesFindNothing)
{
    TableGridFinder emptyQuery("", TableGridFinder::Direction::forward, 3, 4, std::nullopt);
    EXPECT_EQ(emptyQuery.advance(cellText).state, State::notFound);
    TableGridFinder emptyTable("x", TableGridFinder::Direction::forward, 0, 4, std::nullopt);
    EXPECT_EQ(emptyTable.advance(cellText).state, State::notFound);
    // Case matters only when asked for: the same pair matches under the default argument.
    EXPECT_FALSE(TableGridFinder::matches("abc", "B", Qt::CaseSensitive));
    EXPECT_TRUE(TableGridFinder::matches("abc", "B"));
}

TEST(TableGridCopy, WritesTabsBetweenColumnsAndLineFeedsBetweenRows)
{
    // Stands in for a table of 3 columns and 2 rows, taking the column first, while the array is
    // indexed by row first.
    const auto values = [](int64_t column, int64_t row) -> std::optional<QString> {
        static const QString texts[2][3] = {{"x", "a", "b"}, {"y", "c", "d"}};
        if (column == 0 && row == 1)
            return std::nullopt; // a value that is no text
        return texts[row][column];
    };
    EXPECT_EQ(TableGridCopy::tabSeparatedText(IndexSet{1, 2}, IndexSet{0, 1}, 3, 2, values).text, "a\tb\nc\td");
    // Empty index sets stand for the whole table here. The missing value leaves an empty field but
    // keeps its tab, so the second line starts with a tab and the later columns stay aligned.
    EXPECT_EQ(TableGridCopy::tabSeparatedText({}, {}, 3, 2, values).text, "x\ta\tb\n\tc\td");
    EXPECT_EQ(TableGridCopy::tabSeparatedText(IndexSet{1, 9}, IndexSet{1}, 3, 2, values).text, "c")
        << "indexes past the table are left out";
}

TEST(TableGridCopy, RefusesMoreCellsThanItsCapWithoutReadingThem)
{
    // Counts calls to the value callback. It stays at 0 because 20 * 1,000,000 cells is refused
    // from the count alone, before any value is fetched.
    int64_t read = 0;
    const TableGridCopy::Result result = TableGridCopy::tabSeparatedText({}, {}, 20, 1'000'000,
        [&](int64_t, int64_t) -> std::optional<QString> {
            ++read;
            return QString("v");
        });
    EXPECT_FALSE(result.text);
    EXPECT_EQ(result.cellCount, 20'000'000);
    EXPECT_EQ(read, 0);
    EXPECT_TRUE(result.error.startsWith("20,000,000 cells are selected")) << result.error.toStdString();
}

TEST(TableGridPasteboard, IndexSetsAndIdsRoundTripAndGarbageReadsAsNothing)
{
    // The gap between 2 and 7 checks that separate runs survive the round trip.
    const IndexSet columns{1, 2, 7};
    EXPECT_EQ(tableGridPasteboard::decodeIndexes(tableGridPasteboard::encodeIndexes(columns)), columns);
    EXPECT_EQ(tableGridPasteboard::decodeIndexes("not json"), std::nullopt);
    // This is well-formed JSON whose location is not a number; the whole payload is refused
    // instead of yielding a partial set.
    EXPECT_EQ(tableGridPasteboard::decodeIndexes(R"({"indexes":[{"location":"x"}]})"), std::nullopt);
    const Uuid id = Uuid::random();
    EXPECT_EQ(tableGridPasteboard::decodeDataSourceId(tableGridPasteboard::encodeDataSourceId(id)), id);
    EXPECT_EQ(tableGridPasteboard::decodeDataSourceId("1234"), std::nullopt);
}

} // namespace
} // namespace vorn

/*
 * Pins down how rankColumns orders columns against a typed query and which characters it marks.
 * Small helpers build columns of one fixed type and reduce results to names, so each test compares
 * a whole ranking at once. Between them the tests cover the four score levels, queries that match
 * nothing, and ties across frames.
 */
#include "VornTrevani/Search/ColumnSearch.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

FrameColumn column(const std::string& name, const Uuid& frame = Uuid(), const QString& frameName = "orders")
{
    return {frame, frameName, SchemaItem(name, CastableType::String(), "VARCHAR")};
}

std::vector<std::string> namesOf(const std::vector<ColumnSearchResult>& results)
{
    std::vector<std::string> names;
    for (const ColumnSearchResult& result : results)
        names.push_back(result.column.column.name);
    return names;
}

TEST(ColumnSearch, ExactPrefixContainsAndSubsequenceInTheirBuckets)
{
    const std::vector<FrameColumn> columns{column("paid"), column("id"), column("identifier"), column("i_d"),
        column("ID"), column("name")};
    const auto ranked = rankColumns(columns, "id");
    // "ID" and "id" both score 10 because case is ignored; the tie puts "ID" first although "id"
    // was passed earlier.
    EXPECT_EQ(namesOf(ranked), (std::vector<std::string>{"ID", "id", "identifier", "paid", "i_d"}));
    std::vector<double> scores;
    for (const auto& result : ranked)
        scores.push_back(result.relevanceScore);
    EXPECT_EQ(scores, (std::vector<double>{10, 10, 8, 5, 2}));
    EXPECT_EQ(ranked[0].matchResult.matchedRanges, (std::vector<SearchMatchRange>{{0, 2}}));
    // The pair is start and length, not start and end: "id" begins at index 2 of "paid" and is 2
    // long.
    EXPECT_EQ(ranked[3].matchResult.matchedRanges, (std::vector<SearchMatchRange>{{2, 2}})) << "paid: the occurrence";
    EXPECT_TRUE(ranked[4].matchResult.matchedRanges.empty()) << "a subsequence marks nothing";
}

TEST(ColumnSearch, SpacesCountAndLongerQueriesNeverMatch)
{
    const std::vector<FrameColumn> columns{column("order id"), column("orderid"), column("id")};
    EXPECT_EQ(namesOf(rankColumns(columns, "r i")), (std::vector<std::string>{"order id"}));
    EXPECT_TRUE(rankColumns(columns, "identifier").empty());
    EXPECT_TRUE(rankColumns(columns, "").empty());
}

TEST(ColumnSearch, SameNamesInTwoFramesKeepTheFramesOrder)
{
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    // The ids are random, so a tie broken by id instead of input order would fail on some runs.
    const auto ranked = rankColumns({column("total", a, "A"), column("total", b, "B")}, "tot");
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].column.frameName, "A");
    EXPECT_EQ(ranked[1].column.frameName, "B");
}

} // namespace
} // namespace vorn

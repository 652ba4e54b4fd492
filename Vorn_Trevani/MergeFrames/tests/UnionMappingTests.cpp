/*
 * Exercises the pure row operations behind the union sheet: choosing a column for one row,
 * ordering rows by a schema, and finding a matched row. Plain pairs go in through rowsOf() and
 * come back through shape(), so expectations compare columns and leave ids and types out. Each
 * ChooseCase runs as its own test.
 */
#include "VornTrevani/MergeFrames/UnionMapping.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Cell = std::optional<std::string>;
using Row = std::pair<Cell, Cell>;

// Every row gets the String type, since these tests look at how many types need recomputing and
// not at the types themselves.
unionMapping::Rows rowsOf(const std::vector<Row>& rows)
{
    unionMapping::Rows out;
    for (const auto& [a, b] : rows)
        out.emplace_back(a, b, CastableType::String());
    return out;
}

std::vector<Row> shape(const unionMapping::Rows& rows)
{
    std::vector<Row> out;
    for (const auto& row : rows)
        out.emplace_back(row.column1, row.column2);
    return out;
}

struct ChooseCase {
    const char* name;
    std::vector<Row> before;
    // Index into `before`, so it must be smaller than that list's size.
    size_t row;
    // 1 edits the first frame's column, 2 the second's.
    int side;
    Cell column;
    std::vector<Row> after;
    size_t recomputed; // how many row ids come back for new types
};

class ChooseColumn : public testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseColumn, MovesColumnsBetweenRows)
{
    const ChooseCase& c = GetParam();
    unionMapping::Rows rows = rowsOf(c.before);
    // Copied before the call, so the check below does not depend on where the row ends up.
    const Uuid chosen = rows[c.row].id();
    const std::vector<Uuid> touched = unionMapping::chooseColumn(rows, chosen, c.side, c.column);
    EXPECT_EQ(shape(rows), c.after);
    // The count can exceed the rows left: taking "X" from {"X", NULL} expects 3 ids although two
    // rows remain.
    EXPECT_EQ(touched.size(), c.recomputed);
    if (!touched.empty()) {
        EXPECT_NE(std::find(touched.begin(), touched.end(), chosen), touched.end()) << "the edited row is recomputed";
    }
}

const Cell none = std::nullopt;
INSTANTIATE_TEST_SUITE_P(Cases, ChooseColumn,
    testing::Values(ChooseCase{"SameColumnChangesNothing", {{"c1", "c2"}}, 0, 1, "c1", {{"c1", "c2"}}, 0},
        ChooseCase{"NullOnNullChangesNothing", {{none, "c2"}}, 0, 1, none, {{none, "c2"}}, 0},
        ChooseCase{"NullOnAMatchedRowAppendsTheColumn", {{"c1", "c2"}}, 0, 1, none, {{none, "c2"}, {"c1", none}}, 2},
        ChooseCase{"NullOnAnUnmatchedRowChangesNothing", {{"c1", none}}, 0, 1, none, {{"c1", none}}, 0},
        ChooseCase{"ColumnFromAnUnmatchedRow", {{"c1", "c2"}, {"X", none}}, 0, 1, "X", {{"X", "c2"}, {"c1", none}}, 3},
        ChooseCase{"ColumnFromAMatchedRow", {{none, "d2"}, {"X", "e2"}}, 0, 1, "X", {{"X", "d2"}, {none, "e2"}}, 2},
        ChooseCase{"SideTwoFromAnUnmatchedRow", {{"a", "b"}, {none, "z"}}, 0, 2, "z", {{"a", "z"}, {none, "b"}}, 3},
        ChooseCase{"ColumnInNoRow", {{"a", none}}, 0, 2, "q", {{"a", "q"}}, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(UnionMapping, OrdersByTheFirstFramesSchemaAndNeedsAMatch)
{
    unionMapping::Rows rows = rowsOf({{"b", "b"}, {none, "x"}, {"zz", "q"}, {"a", "a"}});
    unionMapping::Rows unsorted = rows;
    unionMapping::order(unsorted, std::nullopt);
    EXPECT_EQ(shape(unsorted), shape(rows)) << "without a schema the engine's order stays";
    // "a" and "b" move to the front in schema order; the NULL row and "zz", which the schema
    // lacks, follow in their earlier order.
    unionMapping::order(rows, std::vector<std::string>{"a", "b"});
    EXPECT_EQ(shape(rows), (std::vector<Row>{{"a", "a"}, {"b", "b"}, {none, "x"}, {"zz", "q"}}));

    EXPECT_TRUE(unionMapping::hasMatchedRow(rows));
    EXPECT_FALSE(unionMapping::hasMatchedRow(rowsOf({{"c1", none}, {none, "c2"}})));
    EXPECT_EQ(unionMapping::cellText(none), "NULL");
}

} // namespace
} // namespace vorn

// The Filter shelf's edits as values and the pills' summaries.

#include "VornTrevani/Exploration/ExplorationFilterCommands.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

FilterRule someRule(const std::string& column)
{
    FilterRule out;
    out.column = column;
    out.comparisonOperator = ComparisonOperator::EQUALS;
    return out;
}

} // namespace

TEST(ExplorationFilterCommands, ShelfEntriesSummariesAndEdits)
{
    ExplorationFilterState state;
    state.entries = {{"price", {}}, {"region", {someRule("region")}},
        {"date", {someRule("date"), someRule("date"), someRule("date"), someRule("date")}}};
    EXPECT_EQ(filterShelfEntries(state),
        (std::vector<FilterShelfEntry> {{"price", 0}, {"region", 1}, {"date", 4}}));
    EXPECT_EQ(filterPillSummary(0), QStringLiteral("Configure…"));
    EXPECT_EQ(filterPillSummary(1), std::nullopt);
    EXPECT_EQ(filterPillSummary(4), QStringLiteral("4 rules"));

    // Adding a column already there changes nothing; none empties the filter.
    EXPECT_EQ(addingFilterColumn(state, std::string("price")), state);
    EXPECT_EQ(addingFilterColumn(state, std::string("qty")).entries.back().column, "qty");
    EXPECT_TRUE(addingFilterColumn(state, std::nullopt).entries.empty());

    // Removing takes every entry of the column.
    ExplorationFilterState twice = state;
    twice.entries.push_back({"price", {someRule("price")}});
    EXPECT_EQ(filterShelfEntries(removingFilterColumn(twice, "price")),
        (std::vector<FilterShelfEntry> {{"region", 1}, {"date", 4}}));

    // Closing the popover: a column without a condition leaves the shelf.
    EXPECT_EQ(filterShelfEntries(finishingFilterEdit(state, "price")),
        (std::vector<FilterShelfEntry> {{"region", 1}, {"date", 4}}));
    EXPECT_EQ(finishingFilterEdit(state, "region"), state);
}

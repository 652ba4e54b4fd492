// The Filter shelf popover's rule store over an exploration's filter state.

#include "VornTrevani/Exploration/ExplorationFilterRuleStore.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

FilterRule rule(const char* column, ComparisonOperator op = ComparisonOperator::EQUALS)
{
    // Fields not set here keep their defaults, so two rules made with the same arguments compare
    // equal. The expectations below rely on that.
    FilterRule out;
    out.column = column;
    out.comparisonOperator = op;
    return out;
}

} // namespace

TEST(ExplorationFilterRuleStore, ApplyLeavesOneRuleAndClearKeepsTheColumnOnTheShelf)
{
    const DataChartPtr chart = DataChart::make(nullptr);
    ExplorationFilterState state;
    state.entries = {{"a", {rule("a"), rule("a", ComparisonOperator::NOT_EQUALS), rule("a")}}, {"b", {rule("b")}}};
    chart->setFilterState(state);
    ExplorationFilterRuleStore store(chart, nullptr);
    int changes = 0;
    store.setOnFilterChange([&] { ++changes; });

    EXPECT_EQ(store.rule("a"), rule("a")) << "the first of the column's rules";
    EXPECT_EQ(store.rule("c"), std::nullopt);

    const FilterRule applied = rule("a", ComparisonOperator::NOT_EQUALS);
    store.setRule(applied, "a");
    // Column "a" began with three rules. Setting one replaces them together, and the column keeps
    // its place before "b".
    EXPECT_EQ(chart->filterState().rules("a"), std::vector<FilterRule> {applied});
    EXPECT_EQ(chart->filterState().columns(), (std::vector<std::string> {"a", "b"}));

    store.setRule(rule("c"), "c");
    EXPECT_EQ(chart->filterState().columns(), (std::vector<std::string> {"a", "b", "c"}));

    store.clearRule("a");
    // The rule is gone but the column stays listed: its entry remains with no rules in it.
    EXPECT_EQ(store.rule("a"), std::nullopt);
    EXPECT_EQ(chart->filterState().columns(), (std::vector<std::string> {"a", "b", "c"}));
    // Setting no rule acts like clearing, so "b" loses its rule and only the one for "c" is left.
    store.setRule(std::nullopt, "b");
    EXPECT_EQ(chart->filterState().allRules(), std::vector<FilterRule> {rule("c")});
    // Three calls to setRule and one to clearRule, each reported once. Reading a rule reports
    // nothing.
    EXPECT_EQ(changes, 4);

    EXPECT_EQ(store.reader("a"), nullptr) << "no source frame, no values";
}

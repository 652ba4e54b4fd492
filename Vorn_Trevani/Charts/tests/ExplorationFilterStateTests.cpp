// An exploration's filters: the entry edits the Filter shelf makes and the
// stored form.

#include "VornTrevani/Charts/ExplorationFilterState.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Filter entries are edited by column, flattened into one list of rules and passed through JSON. A
// column may have more than one entry: setting, reading and clearing act on the first, while
// removing takes out every one. The helper makes rules that differ by their tag, so the
// comparisons can tell which entry's rules survived an edit.
FilterRule rule(const std::string& column, const char* tag)
{
    FilterRule out;
    out.column = column;
    out.comparisonOperator = ComparisonOperator::EQUALS;
    out.values = {OptionalDatabaseValue(AnyDatabaseValue(std::string(tag)))};
    return out;
}

ExplorationFilterState entries(std::vector<ExplorationFilterState::Entry> list) { return {std::move(list)}; }

} // namespace

TEST(ExplorationFilterState, SetRulesReplacesTheFirstEntryOrAppends)
{
    const FilterRule r = rule("a", "r");
    ExplorationFilterState both = entries({{"a", {rule("a", "x"), rule("a", "y")}}, {"b", {rule("b", "z")}}});
    // Both old rules of a give way to the single new one, and the entry keeps its place before b;
    // a column without an entry is added at the end instead.
    both.setRules({r}, "a");
    EXPECT_EQ(both, entries({{"a", {r}}, {"b", {rule("b", "z")}}}));
    ExplorationFilterState onlyB = entries({{"b", {rule("b", "z")}}});
    onlyB.setRules({r}, "a");
    EXPECT_EQ(onlyB, entries({{"b", {rule("b", "z")}}, {"a", {r}}}));
}

TEST(ExplorationFilterState, ClearKeepsTheColumnRemoveDropsEveryDuplicateAddIsOnce)
{
    ExplorationFilterState state = entries({{"a", {rule("a", "1")}}, {"b", {}}, {"a", {rule("a", "2")}}, {"c", {}}});
    EXPECT_EQ(state.rules("a"), std::vector<FilterRule> {rule("a", "1")}) << "the first entry of a column counts";
    // Only the first a is emptied. It stays in the column list, and the second a still supplies
    // the rule tagged 2.
    state.clearRules("a");
    EXPECT_EQ(state.columns(), (std::vector<std::string> {"a", "b", "a", "c"}));
    EXPECT_EQ(state.allRules(), std::vector<FilterRule> {rule("a", "2")});
    const ExplorationFilterState before = state;
    // Clearing a column that has no entry must not create one.
    state.clearRules("missing");
    EXPECT_EQ(state, before);
    state.removeEntries("a");
    EXPECT_EQ(state.columns(), (std::vector<std::string> {"b", "c"}));
    ExplorationFilterState added;
    added.addEntry("a");
    added.addEntry("a");
    EXPECT_EQ(added, entries({{"a", {}}}));
    EXPECT_TRUE(added.rules("zzz").empty());
}

TEST(ExplorationFilterState, AllRulesRunInEntryOrder)
{
    const auto state = entries({{"a", {rule("a", "1"), rule("a", "2")}}, {"b", {}}, {"c", {rule("c", "3")}}});
    // The entry b has no rules and so adds nothing between those of a and c.
    EXPECT_EQ(state.allRules(), (std::vector<FilterRule> {rule("a", "1"), rule("a", "2"), rule("c", "3")}));
}

TEST(ExplorationFilterState, StoredForm)
{
    EXPECT_EQ(ExplorationFilterState::empty().toJson().dump(), R"({"entries":[]})");
    // A null list and a missing one both mean no filters; an object in that place is an error, as
    // the last loop shows.
    EXPECT_EQ(ExplorationFilterState::fromJson(Json::parse(R"({"entries":null})")), ExplorationFilterState::empty());
    EXPECT_EQ(ExplorationFilterState::fromJson(Json::parse("{}")), ExplorationFilterState::empty());
    const auto state = entries({{"a", {rule("a", "1")}}, {"b", {}}});
    const Json written = state.toJson();
    EXPECT_EQ(written["entries"][0].begin().key(), "column");
    EXPECT_EQ(ExplorationFilterState::fromJson(written), state);
    // An entry needs both a text column and a rules list, even if the list is empty, and a rule
    // without its own members fails the whole reading.
    for (const char* text : {R"({"entries":[{"column":"a"}]})", R"({"entries":[{"rules":[]}]})",
             R"({"entries":[{"column":1,"rules":[]}]})", R"({"entries":{}})", R"({"entries":[{"column":"a","rules":[{}]}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)ExplorationFilterState::fromJson(Json::parse(text)), DecodingError);
    }
}

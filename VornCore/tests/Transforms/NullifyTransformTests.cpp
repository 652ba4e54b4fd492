/*
 * Covers the step that sets values of a column to NULL, picked by a list, by a range or, when both
 * are absent, in all rows, with filter rules to narrow the rows. The tests compare the description
 * and the exact JSON, read the JSON back directly and through the AnyTransform envelope, and check
 * equality and renaming. A range takes precedence over a list in the description, while the JSON
 * and a rename keep both.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/NullifyTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
using vorn::testing::expectRejected;

namespace {

AnyDatabaseValue text(const std::string& value) { return AnyDatabaseValue(value); }
// Numbers made here appear without quotes, so 0 and the text '0' would read differently.
AnyDatabaseValue small(int8_t value) { return AnyDatabaseValue(value); }

FilterRule equals(const std::string& column, const std::string& value)
{
    return FilterRule{column, ComparisonOperator::EQUALS, {text(value)}};
}

} // namespace

TEST(NullifyTransform, TitleNamesTheColumn)
{
    EXPECT_EQ(NullifyTransform("city", {}).title(), "Nullify column: city");
    EXPECT_EQ(NullifyTransform("city", {}).transformType(), TransformType::nullify);
}

TEST(NullifyTransform, DescriptionShowsTheRangeTheValuesOrAllRows)
{
    NullifyTransform both("c", {text("ignored")});
    // Set after construction to get a step with both a list and a range; the description must then
    // ignore the list.
    both.valueRange = ValueRange(small(1), small(5));

    struct Case {
        const char* name;
        NullifyTransform step;
        std::string expected;
    };
    // An empty list without a range means all rows here, not "no values". Rules add a "where" part
    // to whichever text was chosen, so an empty list with one rule reads "All rows where" followed
    // by the rule.
    const std::vector<Case> cases = {
        {"every value", {"c", {}}, "All rows"},
        {"every value in some rows", {"c", {}, {equals("k", "v")}}, "All rows where \"k\" = 'v'"},
        {"values", {"c", {text("n/a"), small(0), std::nullopt}}, "Values: 'n/a', 0, NULL"},
        {"range", {"c", ValueRange(small(-1), small(1))}, "Values from -1 to 1"},
        {"range wins over values", both, "Values from 1 to 5"},
        {"values in some rows", {"c", {text("x")}, {equals("k", "v")}}, "Values: 'x' where \"k\" = 'v'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.step.description(), c.expected);
        EXPECT_EQ(AnyTransform(c.step).description(), c.expected);
    }
}

TEST(NullifyTransform, WritesTheRangeOnlyWhenPresentAndReadsBack)
{
    const NullifyTransform subset("c", {text("a"), std::nullopt}, {equals("k", "v")});
    // No range is set, so its key is left off, while the absent list entry is written as null to
    // keep its place.
    EXPECT_EQ(subset.toJson().dump(),
        R"({"transformType":"nullify","column":"c","valueSubset":["a",null],"filterRules":)"
        R"([{"column":"k","comparisonOperator":{"EQUALS":{}},"values":["v"]}]})");
    const NullifyTransform range("c", ValueRange(small(1), text("z")));
    // The empty subset is still written, ahead of the range, because reading requires that key.
    // The ends of a range may be of different types, here a number and a text.
    EXPECT_EQ(range.toJson().dump(),
        R"({"transformType":"nullify","column":"c","valueSubset":[],"valueRange":{"start":1,"end":"z"},)"
        R"("filterRules":[]})");

    // The last step has neither values, range nor rules, so the plainest form makes the round trip
    // as well.
    for (const NullifyTransform& step : {subset, range, NullifyTransform("c", {})}) {
        SCOPED_TRACE(step.toJson().dump());
        EXPECT_EQ(NullifyTransform::fromJson(step.toJson()), step);
        const AnyTransform envelope(step);
        EXPECT_EQ(envelope.toJson()["type"], "nullify");
        EXPECT_EQ(NullifyTransform::fromJson(envelope.toJson()["base"]), step);
    }
}

TEST(NullifyTransform, ReadingNeedsTheSubsetAndTheRules)
{
    // A null range reads as no range, which makes this the step for all rows.
    EXPECT_EQ(NullifyTransform::fromJson(Json::parse(
                  R"({"transformType":"nullify","column":"c","valueSubset":[],"valueRange":null,"filterRules":[]})")),
        NullifyTransform("c", {}));

    using Kind = DecodingError::Kind;
    // The subset and the rules must be present even when empty. An empty object stands for no
    // value and is rejected also when it sits in a list nested in the subset. A range needs its
    // start as well as its end.
    expectRejected(NullifyTransform::fromJson,
        {
            {"missing subset", R"({"transformType":"nullify","column":"c","filterRules":[]})", Kind::keyNotFound},
            {"missing rules", R"({"transformType":"nullify","column":"c","valueSubset":[]})", Kind::keyNotFound},
            {"missing column", R"({"transformType":"nullify","valueSubset":[],"filterRules":[]})", Kind::keyNotFound},
            {"unknown value in a list",
                R"({"transformType":"nullify","column":"c","valueSubset":[[{}]],"filterRules":[]})",
                Kind::dataCorrupted},
            {"range without start",
                R"({"transformType":"nullify","column":"c","valueSubset":[],"valueRange":{"end":1},"filterRules":[]})",
                Kind::keyNotFound},
        });
}

TEST(NullifyTransform, EqualityComparesEveryFieldInOrder)
{
    const NullifyTransform step("c", {text("a"), text("b")});
    EXPECT_EQ(step, NullifyTransform("c", {text("a"), text("b")}));
    EXPECT_NE(step, NullifyTransform("c", {text("b"), text("a")}));
    // An absent entry differs from a text in the same position.
    EXPECT_NE(step, NullifyTransform("c", {text("a"), std::nullopt}));
    EXPECT_NE(step, NullifyTransform("c", {text("a"), text("b")}, {equals("k", "v")}));
    // The ranges share their start, so only a comparison of the ends tells them apart.
    EXPECT_NE(NullifyTransform("c", ValueRange(small(1), small(2))),
        NullifyTransform("c", ValueRange(small(1), small(3))));
}

TEST(NullifyTransform, RenamingAColumnKeepsTheValuesAndRange)
{
    // The name "price" is used for the column, a listed value, the rule's column and the rule's
    // value. Only the two column uses may change, and the range must survive the rewrite.
    NullifyTransform original("price", {text("price")}, {equals("price", "price")});
    original.valueRange = ValueRange(text("a"), text("b"));
    const AnyTransform step(original);
    const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(renamed.id(), step.id());
    NullifyTransform expected("cost", {text("price")}, {equals("cost", "price")});
    expected.valueRange = ValueRange(text("a"), text("b"));
    // Guards the dereference below: a null pointer ends the test here.
    ASSERT_NE(renamed.as<NullifyTransform>(), nullptr);
    EXPECT_EQ(*renamed.as<NullifyTransform>(), expected);
}

/*
 * Pins how a filter step is titled, described, written to JSON, read back, compared and renamed.
 * The two helpers build rules that the tests hand to FilterTransform, and several tests wrap the
 * step in AnyTransform to check that the envelope passes the same text and data through. JSON
 * output is compared as dumped text, so the key order counts too. Reading is checked both by round
 * trip and by a table of rejected inputs.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/FilterTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
using vorn::testing::expectRejected;

namespace {

// The value is stored as text, so it shows in quotes in descriptions, as in 'France'.
FilterRule equals(const std::string& column, const std::string& value)
{
    return FilterRule{column, ComparisonOperator::EQUALS, {AnyDatabaseValue(value)}};
}

// Low goes first in the value list, and both the description and the JSON rely on that order. The
// int8_t bounds must come out as numbers, 18 and 65, not as characters.
FilterRule between(const std::string& column, int8_t low, int8_t high)
{
    return FilterRule{column, ComparisonOperator::BETWEEN, {AnyDatabaseValue(low), AnyDatabaseValue(high)}};
}

} // namespace

TEST(FilterTransform, TitleIsAlwaysFilter)
{
    EXPECT_EQ(FilterTransform().title(), "Filter");
    EXPECT_EQ(AnyTransform(FilterTransform({equals("a", "b")})).title(), "Filter");
    EXPECT_EQ(FilterTransform().transformType(), TransformType::filter);
}

TEST(FilterTransform, DescriptionJoinsTheRuleSummariesWithAnd)
{
    // An empty rule list keeps all rows and has its own sentence, with no "where" part.
    EXPECT_EQ(FilterTransform().description(), "All rows kept (no rules)");
    EXPECT_EQ(FilterTransform({equals("Country", "France")}).description(),
        "Keeps only rows where \"Country\" = 'France'");
    EXPECT_EQ(AnyTransform(FilterTransform({equals("Country", "France"), between("Age", 18, 65)})).description(),
        "Keeps only rows where \"Country\" = 'France' and \"Age\" is between 18 and 65");
}

TEST(FilterTransform, WritesBothKeysAndReadsThemBack)
{
    EXPECT_EQ(FilterTransform().toJson().dump(), R"({"transformType":"filter","rules":[]})");

    const FilterTransform step({equals("Country", "France"), between("Age", 18, 65)});
    const Json written = step.toJson();
    EXPECT_EQ(written.dump(),
        R"({"transformType":"filter","rules":[{"column":"Country","comparisonOperator":{"EQUALS":{}},)"
        R"("values":["France"]},{"column":"Age","comparisonOperator":{"BETWEEN":{}},"values":[18,65]}]})");
    EXPECT_EQ(FilterTransform::fromJson(written), step);

    const AnyTransform envelope(step);
    // The envelope repeats the kind under "type" and puts the step's own JSON, tag included, under
    // "base", so "base" alone is enough to read the step.
    EXPECT_EQ(envelope.toJson()["type"], "filter");
    EXPECT_EQ(FilterTransform::fromJson(envelope.toJson()["base"]), step);
}

TEST(FilterTransform, ReadingNeedsBothKeysAndReadableRules)
{
    using Kind = DecodingError::Kind;
    // Each row gives a label, the JSON text and the expected error kind. An absent key, a null and
    // a wrong shape give three different kinds; an operator name in the wrong case counts as a
    // type mismatch.
    expectRejected(FilterTransform::fromJson,
        {
            {"missing tag", R"({"rules":[]})", Kind::keyNotFound},
            {"missing rules", R"({"transformType":"filter"})", Kind::keyNotFound},
            {"null rules", R"({"transformType":"filter","rules":null})", Kind::valueNotFound},
            {"rules not a list", R"({"transformType":"filter","rules":{}})", Kind::typeMismatch},
            {"operator in lower case",
                R"({"transformType":"filter","rules":[{"column":"c","comparisonOperator":{"equals":{}},"values":[]}]})",
                Kind::typeMismatch},
            {"rule without values",
                R"({"transformType":"filter","rules":[{"column":"c","comparisonOperator":{"EQUALS":{}}}]})",
                Kind::keyNotFound},
            {"not an object", R"([])", Kind::typeMismatch},
        });
}

TEST(FilterTransform, EqualityFollowsTheRulesInOrder)
{
    const FilterTransform step({equals("a", "1"), equals("b", "2")});
    EXPECT_EQ(step, FilterTransform({equals("a", "1"), equals("b", "2")}));
    // Swapping two rules makes a different step, although joining them with "and" in another order
    // would keep the same rows.
    EXPECT_NE(step, FilterTransform({equals("b", "2"), equals("a", "1")}));
    EXPECT_NE(step, FilterTransform({equals("a", "1")}));
    EXPECT_NE(AnyTransform(step), AnyTransform(FilterTransform()));
}

TEST(FilterTransform, RenamingAColumnRewritesOnlyTheRulesColumns)
{
    // The first rule has "price" as both column and value. Only the column may become "cost",
    // since the value is data to compare with.
    const AnyTransform step(FilterTransform({equals("price", "price"), between("size", 1, 2)}));
    const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(renamed.id(), step.id());
    // Stops the test here on a null pointer, because the next line dereferences it.
    ASSERT_NE(renamed.as<FilterTransform>(), nullptr);
    EXPECT_EQ(*renamed.as<FilterTransform>(), FilterTransform({equals("cost", "price"), between("size", 1, 2)}));
}

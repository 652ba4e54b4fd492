/*
 * Covers the step that turns chosen values of a column into one target value. The values come from
 * a list or from a range, the target may be absent, which stands for NULL, and filter rules can
 * narrow the rows. The tests follow these parts through the description, the JSON in both
 * directions, equality and column renaming. Both the bare step and its AnyTransform envelope are
 * checked where text or JSON is produced.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/MergeValuesTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
using vorn::testing::expectRejected;

namespace {

// Wraps a text so that the value lists below can mix texts, numbers and std::nullopt.
AnyDatabaseValue text(const std::string& value) { return AnyDatabaseValue(value); }
// The int8_t parameter makes this a small integer value, which is shown without quotes.
AnyDatabaseValue small(int8_t value) { return AnyDatabaseValue(value); }

FilterRule equals(const std::string& column, const std::string& value)
{
    return FilterRule{column, ComparisonOperator::EQUALS, {text(value)}};
}

} // namespace

TEST(MergeValuesTransform, TitleNamesTheColumn)
{
    const MergeValuesTransform step("city", {text("a")}, text("b"));
    EXPECT_EQ(step.title(), "Merge values in column: city");
    EXPECT_EQ(step.transformType(), TransformType::mergeValues);
}

TEST(MergeValuesTransform, DescriptionShowsTheMergedValuesAndWhatTheyBecome)
{
    // The full list has 101 entries, but the expected text collects only the first 100, the most a
    // description spells out.
    std::vector<OptionalDatabaseValue> many;
    std::string first100;
    for (int i = 1; i <= 101; ++i) {
        many.emplace_back(text(std::to_string(i)));
        // Every entry after the first brings its own separator: i = 1 adds '1' and i = 2 adds ,
        // '2' to the text.
        if (i <= 100)
            first100 += (i > 1 ? ", '" : "'") + std::to_string(i) + "'";
    }
    MergeValuesTransform both("c", {text("ignored")}, text("x"));
    // The constructors used here take a list or a range, so the range is set afterwards to get a
    // step that holds both.
    both.valueRange = ValueRange(small(1), small(9));

    struct Case {
        const char* name;
        MergeValuesTransform step;
        std::string expected;
    };
    // Absent values read as a bare NULL, while the text "NULL" keeps its quotes, so the two can be
    // told apart. Quotes, line breaks and the bar character in texts are escaped. A list of
    // exactly 100 is shown in full; with 101 the text ends in "and 1 more (101 total)". An empty
    // list leaves two spaces before "become".
    const std::vector<Case> cases = {
        {"list", {"c", {text("a"), text("b")}, text("c")}, "Values: 'a', 'b' become 'c'"},
        {"absent target and entry", {"c", {text("a"), std::nullopt, small(4)}, std::nullopt},
            "Values: 'a', NULL, 4 become NULL"},
        {"text NULL is quoted", {"c", {text("NULL")}, text("")}, "Values: 'NULL' become ''"},
        {"escaped texts", {"c", {text("it's"), text("a\nb")}, text("x|y")},
            "Values: 'it\\'s', 'a\\nb' become 'x\\u{7C}y'"},
        {"range", {"c", ValueRange(small(1), small(10)), text("low")}, "Values from 1 to 10 become 'low'"},
        {"range over texts", {"c", ValueRange(text("a"), text("m")), std::nullopt},
            "Values from 'a' to 'm' become NULL"},
        {"range wins over list", both, "Values from 1 to 9 become 'x'"},
        {"exactly 100", {"c", std::vector<OptionalDatabaseValue>(many.begin(), many.begin() + 100), text("x")},
            "Values: " + first100 + " become 'x'"},
        {"101 values", {"c", many, text("x")}, "Values: " + first100 + ", \u2026 and 1 more (101 total) become 'x'"},
        {"filter rules", {"c", {text("a")}, text("b"), {equals("k", "v"), equals("l", "w")}},
            "Values: 'a' become 'b' where \"k\" = 'v' and \"l\" = 'w'"},
        {"empty list", {"c", {}, text("b")}, "Values:  become 'b'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.step.description(), c.expected);
        EXPECT_EQ(AnyTransform(c.step).description(), c.expected);
    }
}

TEST(MergeValuesTransform, WritesOptionalKeysOnlyWhenPresent)
{
    const MergeValuesTransform list("c", {text("a"), std::nullopt}, std::nullopt);
    // An absent target or range drops its key, but an absent entry inside the list is written as
    // null, since leaving it out would change the list. Empty filter rules are still written.
    EXPECT_EQ(list.toJson().dump(),
        R"({"transformType":"mergeValues","column":"c","values":["a",null],"filterRules":[]})");

    MergeValuesTransform full("c", {small(3)}, text("z"), {equals("k", "v")});
    full.valueRange = ValueRange(small(1), small(2));
    // The range comes before the values in the text, and both are written when both are set, even
    // though the description shows only the range.
    EXPECT_EQ(full.toJson().dump(),
        R"({"transformType":"mergeValues","column":"c","valueRange":{"start":1,"end":2},"values":[3],)"
        R"("toValue":"z","filterRules":[{"column":"k","comparisonOperator":{"EQUALS":{}},"values":["v"]}]})");

    const MergeValuesTransform range("c", ValueRange(text("a"), text("b")), small(0));
    // Between them the three steps cover an absent and a present target, range and rule list, so
    // each optional part makes the round trip in both states.
    for (const MergeValuesTransform& step : {list, full, range}) {
        SCOPED_TRACE(step.toJson().dump());
        EXPECT_EQ(MergeValuesTransform::fromJson(step.toJson()), step);
        const AnyTransform envelope(step);
        EXPECT_EQ(envelope.toJson()["type"], "mergeValues");
        EXPECT_EQ(MergeValuesTransform::fromJson(envelope.toJson()["base"]), step);
    }
}

TEST(MergeValuesTransform, ReadingTreatsNullOptionalsAsAbsentAndNeedsTheLists)
{
    const MergeValuesTransform read = MergeValuesTransform::fromJson(Json::parse(
        R"({"transformType":"mergeValues","column":"c","valueRange":null,"values":[],"toValue":null,)"
        R"("filterRules":[]})"));
    // A null range and a null target read the same as missing keys, so the result equals a step
    // built without them.
    EXPECT_EQ(read, MergeValuesTransform("c", {}, std::nullopt));

    using Kind = DecodingError::Kind;
    // The column, both lists and the kind tag are required. An empty object is no known value and
    // gives dataCorrupted, both in the list and as target. A range must be an object with both
    // ends: [1,2] has the wrong type, and {"start":1} lacks a key.
    expectRejected(MergeValuesTransform::fromJson,
        {
            {"missing values", R"({"transformType":"mergeValues","column":"c","filterRules":[]})", Kind::keyNotFound},
            {"missing rules", R"({"transformType":"mergeValues","column":"c","values":[]})", Kind::keyNotFound},
            {"missing column", R"({"transformType":"mergeValues","values":[],"filterRules":[]})", Kind::keyNotFound},
            {"missing tag", R"({"column":"c","values":[],"filterRules":[]})", Kind::keyNotFound},
            {"values not a list", R"({"transformType":"mergeValues","column":"c","values":{},"filterRules":[]})",
                Kind::typeMismatch},
            {"unknown value", R"({"transformType":"mergeValues","column":"c","values":[{}],"filterRules":[]})",
                Kind::dataCorrupted},
            {"unknown target",
                R"({"transformType":"mergeValues","column":"c","values":[],"toValue":{},"filterRules":[]})",
                Kind::dataCorrupted},
            {"range without end",
                R"({"transformType":"mergeValues","column":"c","values":[],"valueRange":{"start":1},"filterRules":[]})",
                Kind::keyNotFound},
            {"range not an object",
                R"({"transformType":"mergeValues","column":"c","values":[],"valueRange":[1,2],"filterRules":[]})",
                Kind::typeMismatch},
        });
}

TEST(MergeValuesTransform, EqualityComparesEveryFieldInOrder)
{
    const MergeValuesTransform step("c", {text("a"), text("b")}, text("x"));
    EXPECT_EQ(step, MergeValuesTransform("c", {text("a"), text("b")}, text("x")));
    // The order of the values counts, although the same values would be merged.
    EXPECT_NE(step, MergeValuesTransform("c", {text("b"), text("a")}, text("x")));
    EXPECT_NE(step, MergeValuesTransform("c", {text("a"), text("b")}, std::nullopt));
    EXPECT_NE(step, MergeValuesTransform("d", {text("a"), text("b")}, text("x")));
    EXPECT_NE(step, MergeValuesTransform("c", {text("a"), text("b")}, text("x"), {equals("k", "v")}));
    MergeValuesTransform withRange = step;
    // Only the range differs from the copied step, so this fails if the comparison leaves that
    // field out.
    withRange.valueRange = ValueRange(text("a"), text("b"));
    EXPECT_NE(step, withRange);
}

TEST(MergeValuesTransform, RenamingAColumnKeepsTheValues)
{
    // "price" appears as column, listed value, target and rule column at once. A rename may touch
    // only the column and the rule's column; the other two are cell data.
    const AnyTransform step(MergeValuesTransform("price", {text("price")}, text("price"), {equals("price", "x")}));
    const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(renamed.id(), step.id());
    ASSERT_NE(renamed.as<MergeValuesTransform>(), nullptr);
    EXPECT_EQ(*renamed.as<MergeValuesTransform>(),
        MergeValuesTransform("cost", {text("price")}, text("price"), {equals("cost", "x")}));

    const AnyTransform range(MergeValuesTransform("price", ValueRange(small(1), small(2)), small(0)));
    // The step is held in a named variable so that it is still alive while the pointer taken from
    // it is used.
    const AnyTransform renamedRangeStep = range.replacingColumnReferences("price", "cost");
    const auto* renamedRange = renamedRangeStep.as<MergeValuesTransform>();
    ASSERT_NE(renamedRange, nullptr);
    EXPECT_EQ(*renamedRange, MergeValuesTransform("cost", ValueRange(small(1), small(2)), small(0)));
}

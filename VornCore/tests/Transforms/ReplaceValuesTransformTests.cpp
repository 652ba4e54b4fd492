/*
 * Pins down what a replace-values step shows, stores and compares: its title and description, its
 * exact JSON, its equality and what a column rename touches. Steps are built directly and checked
 * either alone or wrapped in an AnyTransform, whose JSON puts the step's own object under "base".
 * JSON is compared as dumped text, so the order of keys is part of the tested format. Bad input
 * goes through expectRejected, which compares the kind of error and not its message.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/ReplaceValuesTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
using vorn::testing::expectRejected;

namespace {

// The std::string parameter settles the type before AnyDatabaseValue picks a constructor; a bare
// literal is a pointer and could convert to bool instead.
AnyDatabaseValue text(const std::string& value) { return AnyDatabaseValue(value); }
AnyDatabaseValue small(int8_t value) { return AnyDatabaseValue(value); }

FilterRule equals(const std::string& column, const std::string& value)
{
    return FilterRule{column, ComparisonOperator::EQUALS, {text(value)}};
}

} // namespace

TEST(ReplaceValuesTransform, TitleNamesTheColumn)
{
    EXPECT_EQ(ReplaceValuesTransform("city", {}).title(), "Replace values in column: city");
    EXPECT_EQ(ReplaceValuesTransform("city", {}).transformType(), TransformType::replaceValues);
}

TEST(ReplaceValuesTransform, DescriptionListsEachMappingThenTheRules)
{
    // 101 mappings is one more than the description spells out, so the last case must end in "and
    // 1 more (101 total)". first100 collects the expected text for 1 to 100 alone, starting "1 to
    // NULL, 2 to NULL".
    std::vector<ReplaceValuesMap> many;
    std::string first100;
    for (int i = 1; i <= 101; ++i) {
        // The cast loses nothing, because 101 is still below the int8_t maximum of 127.
        many.emplace_back(small(static_cast<int8_t>(i)), std::nullopt);
        if (i <= 100)
            first100 += (i > 1 ? ", " : "") + std::to_string(i) + " to NULL";
    }

    struct Case {
        const char* name;
        ReplaceValuesTransform step;
        std::string expected;
    };
    // The prefix "Replaces: " keeps its trailing space when there are no mappings, and the rules
    // add " where", hence the two spaces in the second case. An absent side reads as NULL. Quotes
    // and tabs inside a text come out as backslash escapes.
    const std::vector<Case> cases = {
        {"no mappings", {"c", {}}, "Replaces: "},
        {"no mappings in some rows", {"c", {}, {equals("k", "v")}}, "Replaces:  where \"k\" = 'v'"},
        {"two mappings", {"c", {{text("a"), text("b")}, {std::nullopt, small(0)}}}, "Replaces: 'a' to 'b', NULL to 0"},
        {"escaped", {"c", {{text("O'Neil"), text("tab\there")}}}, "Replaces: 'O\\'Neil' to 'tab\\there'"},
        {"101 mappings", {"c", many}, "Replaces: " + first100 + ", \u2026 and 1 more (101 total)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.step.description(), c.expected);
        EXPECT_EQ(AnyTransform(c.step).description(), c.expected);
    }
}

TEST(ReplaceValuesTransform, MappingWritesOnlyThePresentSides)
{
    struct Case {
        ReplaceValuesMap mapping;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{std::nullopt, std::nullopt}, "{}"},
        {{text("a"), std::nullopt}, R"({"fromValue":"a"})"},
        {{std::nullopt, small(7)}, R"({"toValue":7})"},
        {{AnyDatabaseValue(true), text("yes")}, R"({"fromValue":true,"toValue":"yes"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.mapping.toJson().dump(), c.expected);
        EXPECT_EQ(ReplaceValuesMap::fromJson(c.mapping.toJson()), c.mapping);
    }
    // An explicit null reads as an absent side, although writing leaves the key out, so both JSON
    // forms give equal mappings.
    EXPECT_EQ(ReplaceValuesMap::fromJson(Json::parse(R"({"fromValue":null,"toValue":null})")),
        ReplaceValuesMap(std::nullopt, std::nullopt));
}

TEST(ReplaceValuesTransform, WritesAllKeysInOrderAndReadsThemBack)
{
    // The list holds a repeated pair and a pair with both sides absent. Writing must keep the
    // duplicate and must turn the empty pair into {}, or the positions of later mappings would
    // shift.
    const ReplaceValuesTransform step("c",
        {{text("a"), text("b")}, {std::nullopt, std::nullopt}, {text("a"), text("b")}},
        {equals("k", "v")});
    EXPECT_EQ(step.toJson().dump(),
        R"({"transformType":"replaceValues","column":"c","mappings":[{"fromValue":"a","toValue":"b"},{},)"
        R"({"fromValue":"a","toValue":"b"}],"filterRules":[{"column":"k","comparisonOperator":{"EQUALS":{}},)"
        R"("values":["v"]}]})");
    EXPECT_EQ(ReplaceValuesTransform::fromJson(step.toJson()), step);

    const AnyTransform envelope(step);
    EXPECT_EQ(envelope.toJson()["type"], "replaceValues");
    EXPECT_EQ(ReplaceValuesTransform::fromJson(envelope.toJson()["base"]), step);
}

TEST(ReplaceValuesTransform, ReadingNeedsEveryKey)
{
    using Kind = DecodingError::Kind;
    // The tag is required even though the caller already knows the kind. A list in place of a
    // mapping is a typeMismatch, while a mapping whose value is an unrecognised object is
    // dataCorrupted.
    expectRejected(ReplaceValuesTransform::fromJson,
        {
            {"missing tag", R"({"column":"c","mappings":[],"filterRules":[]})", Kind::keyNotFound},
            {"missing column", R"({"transformType":"replaceValues","mappings":[],"filterRules":[]})",
                Kind::keyNotFound},
            {"missing mappings", R"({"transformType":"replaceValues","column":"c","filterRules":[]})",
                Kind::keyNotFound},
            {"missing rules", R"({"transformType":"replaceValues","column":"c","mappings":[]})", Kind::keyNotFound},
            {"mapping not an object",
                R"({"transformType":"replaceValues","column":"c","mappings":[[]],"filterRules":[]})",
                Kind::typeMismatch},
            {"unknown value",
                R"({"transformType":"replaceValues","column":"c","mappings":[{"fromValue":{}}],"filterRules":[]})",
                Kind::dataCorrupted},
        });
}

TEST(ReplaceValuesTransform, EqualityComparesMappingsInOrder)
{
    const ReplaceValuesTransform step("c", {{text("a"), text("b")}, {text("c"), std::nullopt}});
    EXPECT_EQ(step, ReplaceValuesTransform("c", {{text("a"), text("b")}, {text("c"), std::nullopt}}));
    EXPECT_NE(step, ReplaceValuesTransform("c", {{text("c"), std::nullopt}, {text("a"), text("b")}}));
    // An absent target stands for NULL and must stay distinct from an empty text.
    EXPECT_NE(step, ReplaceValuesTransform("c", {{text("a"), text("b")}, {text("c"), text("")}}));
    EXPECT_NE(step,
        ReplaceValuesTransform("c", {{text("a"), text("b")}, {text("c"), std::nullopt}}, {equals("k", "v")}));
    EXPECT_NE(step, ReplaceValuesTransform("d", {{text("a"), text("b")}, {text("c"), std::nullopt}}));
}

TEST(ReplaceValuesTransform, RenamingAColumnKeepsTheMappings)
{
    // "price" appears as the step's column, as mapping text and as the rule's column. The rename
    // must change the first and the last and leave the mapping text alone, since that is cell
    // data.
    const AnyTransform step(ReplaceValuesTransform("price", {{text("price"), text("price")}}, {equals("price", "1")}));
    const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(renamed.id(), step.id());
    // ASSERT ends the test here if the kind is wrong, before the pointer is dereferenced below.
    ASSERT_NE(renamed.as<ReplaceValuesTransform>(), nullptr);
    EXPECT_EQ(*renamed.as<ReplaceValuesTransform>(),
        ReplaceValuesTransform("cost", {{text("price"), text("price")}}, {equals("cost", "1")}));
}

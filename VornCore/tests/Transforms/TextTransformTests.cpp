/*
 * Runs one set of typed tests over the capitalize, lowercase, uppercase and trim steps, which
 * share the same fields and JSON layout and differ in tag and title. KindTraits supplies the
 * expected tag and title for each kind, so a typed test body holds no kind-specific text. The
 * plain tests after them cover equality, descriptions and decoding errors using one or two kinds
 * as samples.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/CapitalizeTransform.h"
#include "VornCore/Transforms/LowercaseTransform.h"
#include "VornCore/Transforms/TrimTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
using vorn::testing::expectRejected;

namespace {

// Builds a rule with the EQUALS operator and one text value; the column is a parameter so that
// rename tests can aim rules at different columns.
FilterRule countryIs(const std::string& column, const std::string& country)
{
    return FilterRule{column, ComparisonOperator::EQUALS, {AnyDatabaseValue(country)}};
}

// Declared without a body on purpose of lookup: a kind listed in TextKinds but lacking a
// specialization fails to compile instead of running with empty expectations.
template <class Kind>
struct KindTraits;
template <>
struct KindTraits<CapitalizeTransform> {
    static constexpr const char* raw = "capitalize";
    static constexpr const char* title = "Capitalize column: name";
};
template <>
struct KindTraits<LowercaseTransform> {
    static constexpr const char* raw = "lowercase";
    static constexpr const char* title = "Lowercase column: name";
};
template <>
struct KindTraits<UppercaseTransform> {
    static constexpr const char* raw = "uppercase";
    static constexpr const char* title = "Uppercase column: name";
};
template <>
struct KindTraits<TrimTransform> {
    static constexpr const char* raw = "trim";
    static constexpr const char* title = "Trim column: name";
};

// Empty because the typed tests share no state; it exists to give TYPED_TEST_SUITE a fixture
// template to instantiate per kind.
template <class Kind>
class TextTransformKind : public ::testing::Test {
};

using TextKinds = ::testing::Types<CapitalizeTransform, LowercaseTransform, UppercaseTransform, TrimTransform>;

// GoogleTest calls GetName for each type in the list and uses the result in the suite name, so a
// failure shows "trim" rather than a bare index.
class KindNames {
public:
    template <class Kind>
    static std::string GetName(int) { return KindTraits<Kind>::raw; }
};

} // namespace

TYPED_TEST_SUITE(TextTransformKind, TextKinds, KindNames);

TYPED_TEST(TextTransformKind, CarriesItsOwnKindAndTitle)
{
    const TypeParam step("name", {});
    EXPECT_EQ(rawValue(step.transformType()), KindTraits<TypeParam>::raw);
    EXPECT_EQ(step.title(), KindTraits<TypeParam>::title);

    const AnyTransform envelope(step);
    EXPECT_EQ(rawValue(envelope.transformType()), KindTraits<TypeParam>::raw);
    EXPECT_EQ(envelope.title(), KindTraits<TypeParam>::title);
    // The typed accessor returns a null pointer when the envelope holds some other kind, so a
    // non-null result proves that the concrete type survived the wrapping.
    ASSERT_NE(envelope.template as<TypeParam>(), nullptr);
}

TYPED_TEST(TextTransformKind, WritesItsKeysInOrderAndReadsThemBack)
{
    // The value "b,c" contains a comma, so the test would notice if the subset were stored as one
    // joined text instead of a list.
    const TypeParam step("name", {"a", "b,c"}, {countryIs("Country", "France")});
    const Json written = step.toJson();
    EXPECT_EQ(written.dump(),
        std::string(R"({"transformType":")") + KindTraits<TypeParam>::raw
            + R"(","column":"name","valueSubset":["a","b,c"],"filterRules":[{"column":"Country",)"
            + R"("comparisonOperator":{"EQUALS":{}},"values":["France"]}]})");
    EXPECT_EQ(TypeParam::fromJson(written), step);

    // Empty lists are still written as [], which matters because reading refuses an object that
    // lacks either key.
    const TypeParam empty("name", {});
    EXPECT_EQ(empty.toJson().dump(), std::string(R"({"transformType":")") + KindTraits<TypeParam>::raw
            + R"(","column":"name","valueSubset":[],"filterRules":[]})");
}

TYPED_TEST(TextTransformKind, TravelsInsideTheEnvelope)
{
    const AnyTransform envelope(TypeParam("name", {"x"}));
    const Json written = envelope.toJson();
    EXPECT_EQ(written["type"], KindTraits<TypeParam>::raw);
    EXPECT_EQ(written["base"]["transformType"], KindTraits<TypeParam>::raw);
    EXPECT_EQ(TypeParam::fromJson(written["base"]), TypeParam("name", {"x"}));
}

TYPED_TEST(TextTransformKind, ReadsAnObjectTaggedWithAnotherKindAsItsOwnKind)
{
    // The tag must name a known kind but need not match the type doing the reading. Reading a trim
    // object as uppercase gives an uppercase step, which then writes its own tag.
    for (const char* other : {"capitalize", "lowercase", "uppercase", "trim", "filter"}) {
        SCOPED_TRACE(other);
        Json object = TypeParam("name", {"x"}).toJson();
        object["transformType"] = other;
        const TypeParam read = TypeParam::fromJson(object);
        EXPECT_EQ(read, TypeParam("name", {"x"}));
        EXPECT_EQ(read.toJson()["transformType"], KindTraits<TypeParam>::raw);
    }
    // A tag that names no known kind is refused, so the tag is decoded even though its value does
    // not choose the type.
    Json unknown = TypeParam("name", {}).toJson();
    unknown["transformType"] = "explode";
    EXPECT_EQ(vorn::testing::decodingErrorOf(TypeParam::fromJson, unknown.dump()),
        std::optional(DecodingError::Kind::dataCorrupted));
}

TYPED_TEST(TextTransformKind, RenamesTheColumnAndRuleColumnsButNotTheValues)
{
    // "price" is used as the column, as a subset value, as a rule's column and as that rule's
    // value. After the rename the two column uses read "cost" and the two values still read
    // "price"; the rule on "other" is untouched.
    const AnyTransform step(TypeParam("price", {"price"}, {countryIs("price", "price"), countryIs("other", "x")}));
    const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(renamed.id(), step.id());
    const auto* value = renamed.template as<TypeParam>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, TypeParam("cost", {"price"}, {countryIs("cost", "price"), countryIs("other", "x")}));

    EXPECT_EQ(step.replacingColumnReferences("missing", "cost"), step);
}

TEST(TextTransform, StepsOfDifferentKindsWithEqualFieldsAreNotEqual)
{
    const AnyTransform trim(TrimTransform("name", {"a"}));
    EXPECT_EQ(trim, AnyTransform(TrimTransform("name", {"a"})));
    // Trim and uppercase hold identical fields here, so the kind itself has to take part in the
    // envelope's comparison.
    EXPECT_FALSE(trim == AnyTransform(UppercaseTransform("name", {"a"})));
    EXPECT_FALSE(AnyTransform(CapitalizeTransform("name", {})) == AnyTransform(LowercaseTransform("name", {})));
}

TEST(TextTransform, EqualityComparesEveryFieldAndTheOrderOfValues)
{
    const TrimTransform step("name", {"a", "b"}, {countryIs("c", "x")});
    EXPECT_EQ(step, TrimTransform("name", {"a", "b"}, {countryIs("c", "x")}));
    EXPECT_NE(step, TrimTransform("name", {"b", "a"}, {countryIs("c", "x")}));
    EXPECT_NE(step, TrimTransform("other", {"a", "b"}, {countryIs("c", "x")}));
    EXPECT_NE(step, TrimTransform("name", {"a", "b"}, {countryIs("c", "y")}));
    // Leaving out the last argument means no rules, which differs from a step that has one.
    EXPECT_NE(step, TrimTransform("name", {"a", "b"}));
}

TEST(TextTransform, DescriptionListsTheValuesAsTheyStandThenTheRules)
{
    std::vector<std::string> many;
    for (int i = 1; i <= 101; ++i)
        many.push_back("v" + std::to_string(i));
    std::string first100;
    // The separator goes in front of every entry but the first, giving "v1, v2" and so on with
    // nothing trailing.
    for (int i = 1; i <= 100; ++i)
        first100 += (i > 1 ? ", v" : "v") + std::to_string(i);

    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::vector<FilterRule> rules;
        std::string expected;
    };
    // An empty subset means all rows, and the noun changes to "values" from two upwards. The cases
    // at 100 and 101 sit on either side of the cut: 100 values are listed in full, one more adds
    // the tail. Subset values stay raw, unlike the quoted values in the rules.
    const std::vector<Case> cases = {
        {"every row", {}, {}, "All rows"},
        {"one value", {"abc"}, {}, "For value: abc"},
        {"two values", {"abc", "def"}, {}, "For values: abc, def"},
        {"no quoting or escaping", {"a,b"}, {}, "For value: a,b"},
        {"quote and tab kept raw", {"it's\t"}, {}, "For value: it's\t"},
        {"exactly 100", std::vector<std::string>(many.begin(), many.begin() + 100), {}, "For values: " + first100},
        {"101 values", many, {}, "For values: " + first100 + ", \u2026 and 1 more (101 total)"},
        {"one rule", {}, {countryIs("Country", "France")}, "All rows where \"Country\" = 'France'"},
        {"values and two rules", {"x"}, {countryIs("A", "a"), countryIs("B", "b")},
            "For value: x where \"A\" = 'a' and \"B\" = 'b'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One kind is checked directly and another through the envelope, against the same expected
        // text, because the description does not mention the kind.
        EXPECT_EQ(CapitalizeTransform("name", c.values, c.rules).description(), c.expected);
        EXPECT_EQ(AnyTransform(TrimTransform("name", c.values, c.rules)).description(), c.expected);
    }
}

TEST(TextTransform, ReadingNeedsAllFourKeysWithTheRightShapes)
{
    // Unknown keys such as "extra" are ignored when reading.
    EXPECT_EQ(TrimTransform::fromJson(Json::parse(
                  R"({"transformType":"trim","column":"c","valueSubset":[],"filterRules":[],"extra":1})")),
        TrimTransform("c", {}));

    using Kind = DecodingError::Kind;
    // Null is reported differently by position: under "filterRules" it is valueNotFound, but as an
    // element of "valueSubset" it is a typeMismatch. An error inside a rule comes out with its own
    // kind, here keyNotFound for the incomplete rule.
    expectRejected(TrimTransform::fromJson,
        {
            {"missing tag", R"({"column":"c","valueSubset":[],"filterRules":[]})", Kind::keyNotFound},
            {"missing column", R"({"transformType":"trim","valueSubset":[],"filterRules":[]})", Kind::keyNotFound},
            {"missing values", R"({"transformType":"trim","column":"c","filterRules":[]})", Kind::keyNotFound},
            {"missing rules", R"({"transformType":"trim","column":"c","valueSubset":[]})", Kind::keyNotFound},
            {"null rules", R"({"transformType":"trim","column":"c","valueSubset":[],"filterRules":null})",
                Kind::valueNotFound},
            {"column not text", R"({"transformType":"trim","column":3,"valueSubset":[],"filterRules":[]})",
                Kind::typeMismatch},
            {"values not a list", R"({"transformType":"trim","column":"c","valueSubset":"a","filterRules":[]})",
                Kind::typeMismatch},
            {"value not text", R"({"transformType":"trim","column":"c","valueSubset":["a",1],"filterRules":[]})",
                Kind::typeMismatch},
            {"null value", R"({"transformType":"trim","column":"c","valueSubset":[null],"filterRules":[]})",
                Kind::typeMismatch},
            {"rules not a list", R"({"transformType":"trim","column":"c","valueSubset":[],"filterRules":{}})",
                Kind::typeMismatch},
            {"unreadable rule",
                R"({"transformType":"trim","column":"c","valueSubset":[],"filterRules":[{"column":"c"}]})",
                Kind::keyNotFound},
            {"tag in another case", R"({"transformType":"Trim","column":"c","valueSubset":[],"filterRules":[]})",
                Kind::dataCorrupted},
            {"not an object", R"([])", Kind::typeMismatch},
        });

    // expectRejected compares kinds alone, so this block checks that the message names the missing
    // key.
    try {
        TrimTransform::fromJson(Json::parse(R"({"transformType":"trim","column":"c","valueSubset":[]})"));
        // Without this line the test would pass silently if reading succeeded.
        ADD_FAILURE() << "expected a DecodingError";
    } catch (const DecodingError& error) {
        EXPECT_STREQ(error.what(), "No value associated with key \"filterRules\".");
    }
}

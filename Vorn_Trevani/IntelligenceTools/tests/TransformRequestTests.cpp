// Column resolution, value parsing, filter rules and their SQL conditions:
// what the model's texts become before any step exists.

#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

namespace rq = transformRequest;

SchemaItem item(std::string name, CastableTypeId id)
{
    return SchemaItem(std::move(name), CastableType(id), "");
}

Schema schema()
{
    Schema value;
    // Price and price differ in case alone, which makes a lookup by any other spelling ambiguous.
    // The name with double quotes inside tests the quoting of identifiers, and the other columns
    // give the value parser one column for each type it is tried on.
    value.columns = {item("Price", CastableTypeId::Double), item("price", CastableTypeId::Double), item("count", CastableTypeId::BigInt),
        item("flag", CastableTypeId::Bool), item("name", CastableTypeId::String), item("day", CastableTypeId::Date),
        item("odd \"c\"", CastableTypeId::String), item("stamp", CastableTypeId::Timestamp),
        item("zoned", CastableTypeId::TimestampTZ), item("clock", CastableTypeId::Time)};
    return value;
}

// Turns a refusal into text that can be compared, and success into "(no error)". Exceptions of
// other types pass through and fail the test.
std::string errorText(const std::function<void()>& work)
{
    try {
        work();
    } catch (const IntelligenceRecoverableError& error) {
        return error.message();
    }
    return "(no error)";
}

TEST(ColumnResolution, ExactFirstThenOneCaseInsensitiveMatch)
{
    const Schema columns = schema();
    // Price comes first in the schema, so taking the first match without regard to case would
    // return the wrong column.
    EXPECT_EQ(rq::resolveColumn("price", "trim", columns).name, "price");
    EXPECT_EQ(rq::resolveColumn("COUNT", "trim", columns).name, "count");
    // PRICE has no exact match and two that differ in case, so it is refused rather than guessed.
    // COUNT above has a single such match and is accepted.
    EXPECT_EQ(errorText([&] { (void)rq::resolveColumn("PRICE", "trim", columns); }), "No column named \"PRICE\".");
    // Spaces around a name are not trimmed away, but a name that is blank counts as a missing
    // argument.
    EXPECT_EQ(errorText([&] { (void)rq::resolveColumn(" price", "trim", columns); }), "No column named \" price\".");
    EXPECT_EQ(errorText([&] { (void)rq::resolveColumn("  ", "trim", columns); }), "The trim operation needs the \"column\" argument.");
    // One blank entry refuses the whole list; it is not skipped.
    EXPECT_EQ(errorText([&] { (void)rq::resolveColumns(std::vector<std::string>{"count", "", "name"}, "sort_rows", columns); }),
        "The sort_rows operation needs the \"column\" argument.");
}

struct ValueCase {
    const char* column;
    const char* text;
    std::string parsed; // toString() of the value, or the error message
};

// Values of different types and refusals are compared as one kind of text, so a single table can
// hold both.
class ValueParsing : public ::testing::TestWithParam<ValueCase> { };

TEST_P(ValueParsing, AcceptsOnlyTheColumnsOwnForm)
{
    const Schema columns = schema();
    const SchemaItem& column = rq::resolveColumn(GetParam().column, "filter_rows", columns);
    std::string result;
    try {
        result = rq::parseValue(GetParam().text, column).toString();
    } catch (const IntelligenceRecoverableError& error) {
        result = error.message();
    }
    EXPECT_EQ(result, GetParam().parsed);
}

std::string notParsing(const std::string& value, const std::string& column, const std::string& type)
{
    return "\"" + value + "\" doesn't parse as " + type + ", the type of column \"" + column + "\".";
}

// Date and timestamp columns add advice on the format to the plain refusal; the two helpers are
// otherwise the same text.
std::string notDate(const std::string& value, const std::string& column, const std::string& type)
{
    return "\"" + value + "\" doesn't parse as " + type + ", the type of column \"" + column
        + "\". Write dates as ISO-8601: \"2026-08-10\", or \"2026-08-10 14:30:00\" when the time matters.";
}

// BOOLEAN text is trimmed and its case ignored, but "y" is not accepted. Numbers are not trimmed,
// and 9223372036854775808 is refused as one past the BIGINT maximum instead of wrapping round. A
// seventh fraction digit is cut, so .1234567 becomes .123456. A trailing Z is accepted while
// +02:00 is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ValueParsing,
    ::testing::Values(ValueCase{"flag", " Yes ", "true"}, ValueCase{"flag", "off", "false"},
        ValueCase{"flag", "y", notParsing("y", "flag", "BOOLEAN")}, ValueCase{"count", "+42", "42"}, ValueCase{"count", "-7", "-7"},
        ValueCase{"count", "4.0", notParsing("4.0", "count", "BIGINT")}, ValueCase{"count", "1,000", notParsing("1,000", "count", "BIGINT")},
        ValueCase{"count", " 42", notParsing(" 42", "count", "BIGINT")},
        ValueCase{"count", "9223372036854775808", notParsing("9223372036854775808", "count", "BIGINT")},
        ValueCase{"price", "2.5e3", "2500.0"}, ValueCase{"price", "-0.5", "-0.5"},
        // Only finite decimals: these read as doubles on the platform but
        // not as a number in SQL.
        ValueCase{"price", "nan", notParsing("nan", "price", "DOUBLE")}, ValueCase{"price", "inf", notParsing("inf", "price", "DOUBLE")},
        ValueCase{"price", "-Infinity", notParsing("-Infinity", "price", "DOUBLE")},
        ValueCase{"price", "0x1p3", notParsing("0x1p3", "price", "DOUBLE")}, ValueCase{"price", "1e999", notParsing("1e999", "price", "DOUBLE")},
        ValueCase{"price", " 1", notParsing(" 1", "price", "DOUBLE")}, ValueCase{"name", " x ", " x "},
        ValueCase{"day", "2024-13-01", notDate("2024-13-01", "day", "DATE")},
        // Dates and timestamps read as the filters read a typed value: in
        // UTC, a time allowed on a date, a fraction kept to the column's
        // unit, no zone offsets.
        ValueCase{"day", "2024-01-31", "2024-01-31 00:00:00 +0000"},
        ValueCase{"day", "2024-01-31 14:30", "2024-01-31 14:30:00 +0000"},
        ValueCase{"stamp", "2024-01-31T14:30:05.1234567Z", "2024-01-31 14:30:05.123456"},
        ValueCase{"stamp", "2024-01-31T14:30:00+02:00", notDate("2024-01-31T14:30:00+02:00", "stamp", "TIMESTAMP")},
        ValueCase{"zoned", "31/01/2024", notDate("31/01/2024", "zoned", "TIMESTAMP_TZ")},
        ValueCase{"clock", "14:30", "14:30"}));

TEST(FilterRules, ChecksComparisonValueCountAndNullUse)
{
    const Schema columns = schema();
    // The column defaults to name, a text column, so the checks on comparison and count are not
    // mixed up with values that fail to parse.
    const auto rule = [&](std::string comparison, std::vector<std::optional<std::string>> values, std::string column = "name") {
        return errorText([&] { (void)rq::filterRule({column, comparison, values}, columns); });
    };
    // The comparison's case is ignored, but the next check shows that a leading space is not.
    EXPECT_EQ(rule("EQUALS", {"a"}), "(no error)");
    EXPECT_EQ(rule(" equals", {"a"}),
        "\" equals\" is not a comparison. Use equals, not_equals, less_than, less_than_or_equals, greater_than, "
        "greater_than_or_equals, is_in, is_not_in, between, or not_between.");
    // Both list comparisons share one message, so is_not_in is reported as is_in.
    EXPECT_EQ(rule("is_not_in", {}), "is_in needs at least 1 value for \"name\".");
    EXPECT_EQ(rule("between", {"a", "b", "c"}), "between and not_between need exactly 2 values, got 3 for \"name\".");
    EXPECT_EQ(rule("equals", {"a", "b"}), "equals takes exactly 1 value, got 2 for \"name\". Use is_in for a value list.");
    EXPECT_EQ(rule("greater_than", {std::nullopt}, "price"),
        "NULL can't be compared with greater_than on \"price\" \u2014 use equals/not_equals NULL, or include NULL in is_in/is_not_in.");
    EXPECT_EQ(rule("greater_than", {"nan"}, "price"), notParsing("nan", "price", "DOUBLE"));
    EXPECT_EQ(rule("between", {"nan", std::nullopt}, "price"),
        "NULL can't be compared with between on \"price\" \u2014 use equals/not_equals NULL, or include NULL in is_in/is_not_in.")
        << "a NULL is checked before the values are parsed";
    // A list holding just NULL satisfies the minimum of one value, and the NULL stays in the rule
    // as an empty optional instead of being dropped.
    const FilterRule nullRule = rq::filterRule({"name", "is_in", {std::nullopt}}, columns);
    ASSERT_EQ(nullRule.values.size(), 1u);
    EXPECT_FALSE(nullRule.values[0].has_value());
}

TEST(FilterRules, AllNegativeRulesOnSeveralColumnsAreRefused)
{
    // Looks for a part of the message, so the rest of its wording may change without breaking this
    // test.
    EXPECT_NE(errorText([] { rq::checkAllNegativeRules({{"country", "not_equals", {"MX"}}, {"state", "is_not_in", {"V"}}}); })
                  .find("All-negative rules on different columns"),
        std::string::npos);
    // Both conditions must hold for a refusal: rules on more than one column, and no positive rule
    // among them. Here the column is the same, and in the next check equals is a positive rule.
    EXPECT_EQ(errorText([] { rq::checkAllNegativeRules({{"c", "not_equals", {"a"}}, {"c", "is_not_in", {"b"}}}); }), "(no error)");
    EXPECT_EQ(errorText([] { rq::checkAllNegativeRules({{"a", "not_equals", {"a"}}, {"b", "equals", {"b"}}}); }), "(no error)");
}

struct ConditionCase {
    FilterRulePayload rule;
    std::string sql;
};

class SqlConditions : public ::testing::TestWithParam<ConditionCase> { };

// The condition is built from the parsed value and not from the model's text, so +1 is written as
// 1, 2.50 as 2.5 and yes as TRUE.
TEST_P(SqlConditions, AreWrittenFromParsedValues)
{
    EXPECT_EQ(rq::sqlCondition(GetParam().rule, schema()), GetParam().sql);
}

// Quotes are doubled, single ones in values and double ones in names, so neither can end its token
// early. A NULL is taken out of the list and tested with IS NULL or IS NOT NULL, because IN and
// NOT IN never match NULL in SQL. The join is OR for is_in and AND for is_not_in. A time given for
// a DATE column is dropped: 2024-03-01 23:59 becomes DATE '2024-03-01'.
INSTANTIATE_TEST_SUITE_P(Cases, SqlConditions,
    ::testing::Values(ConditionCase{{"name", "equals", {"O'Brien"}}, "\"name\" = 'O''Brien'"},
        ConditionCase{{"odd \"c\"", "equals", {"x"}}, "\"odd \"\"c\"\"\" = 'x'"},
        ConditionCase{{"name", "is_in", {"x", std::nullopt}}, "(\"name\" IN ('x') OR \"name\" IS NULL)"},
        ConditionCase{{"name", "is_not_in", {"x", std::nullopt}}, "(\"name\" NOT IN ('x') AND \"name\" IS NOT NULL)"},
        ConditionCase{{"name", "not_equals", {std::nullopt}}, "\"name\" IS NOT NULL"},
        ConditionCase{{"flag", "equals", {"yes"}}, "\"flag\" = TRUE"},
        ConditionCase{{"count", "between", {"+1", "10"}}, "\"count\" BETWEEN 1 AND 10"},
        ConditionCase{{"price", "greater_than", {"2.50"}}, "\"price\" > 2.5"},
        ConditionCase{{"day", "less_than", {"2024-03-01"}}, "\"day\" < DATE '2024-03-01'"},
        ConditionCase{{"day", "equals", {"2024-03-01 23:59"}}, "\"day\" = DATE '2024-03-01'"},
        ConditionCase{{"stamp", "between", {"2024-03-01", "2024-03-01 14:30:05.5"}},
            "\"stamp\" BETWEEN TIMESTAMP '2024-03-01 00:00:00.000000' AND TIMESTAMP '2024-03-01 14:30:05.500000'"},
        ConditionCase{{"zoned", "greater_than", {"2024-03-01 14:30"}}, "\"zoned\" > TIMESTAMPTZ '2024-03-01 14:30:00.000000+00'"},
        ConditionCase{{"clock", "is_in", {"14:30", "o'clock"}}, "\"clock\" IN (TIME '14:30', TIME 'o''clock')"}));

TEST(FilterRules, ARemovalOfNullsIsOneKeepingRule)
{
    // Removing the rows where name is x or NULL equals keeping those where it is neither, so the
    // removal can be a single is_not_in filter.
    const auto inverse = rq::inverseNullRule({{"name", "is_in", {"x", std::nullopt}}}, schema());
    ASSERT_TRUE(inverse);
    EXPECT_EQ(inverse->comparisonOperator, ComparisonOperator::IS_NOT_IN);
    // A rule without NULL gives no inverse. Keeping name <> 'x' would also lose the rows where
    // name is NULL, which a removal of x must keep.
    EXPECT_FALSE(rq::inverseNullRule({{"name", "equals", {"x"}}}, schema()));
    EXPECT_EQ(rq::ruleText({"state", "is_in", {"Veracruz", std::nullopt}}), "\"state\" is_in Veracruz, NULL");
}

} // namespace
} // namespace vorn

/*
 * Checks a filter rule in the forms it takes: the summary a person reads, its JSON, and the record
 * given to the engine. Most tests build a FilterRule from a column, an operator and a list of
 * optional values, where nullopt stands for NULL, and compare the whole output text. The reading
 * tests feed JSON to FilterRule::fromJson and compare either the rule or the DecodingError. The
 * operator's case name is what JSON stores, while its number is what the engine record carries.
 */
#include "VornCore/Filters/FilterRule.h"

#include "VornCore/Foundation/Json.h"
#include "Foundation/DecodingMessage.h"
#include "Values/ValuePrinting.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

OptionalDatabaseValue text(const char* value) { return AnyDatabaseValue(value); }
// Takes int8_t on purpose: the integer width is part of a value's equality, so the type used here
// decides which comparisons hold.
OptionalDatabaseValue number(int8_t value) { return AnyDatabaseValue(value); }

// Returns the message of the DecodingError, or "no error" if the JSON is read after all, which
// then shows up in the failed comparison.
std::string decodingMessage(const char* json)
{
    return vorn::testing::decodingMessageOf([&] { (void)FilterRule::fromJson(Json::parse(json)); }, "no error");
}

} // namespace

TEST(FilterRule, SummaryShowsTheOperandsEachOperatorUses)
{
    struct Case {
        FilterRule rule;
        const char* summary;
    };
    const Case cases[] = {
        {{"Country", ComparisonOperator::EQUALS, {text("France")}}, R"("Country" = 'France')"},
        {{"C", ComparisonOperator::NOT_EQUALS, {number(1), number(2)}}, R"("C" != 1)"},
        {{"C", ComparisonOperator::LESS_THAN_OR_EQUALS, {std::nullopt}}, R"("C" <= NULL)"},
        {{"C", ComparisonOperator::GREATER_THAN, {text("it's")}}, R"("C" > 'it\'s')"},
        {{"C", ComparisonOperator::GREATER_THAN_OR_EQUALS, {number(0)}}, R"("C" >= 0)"},
        {{"Score", ComparisonOperator::LESS_THAN, {}}, R"("Score" < ?)"},
        {{"C", ComparisonOperator::EQUALS, {}}, R"("C" = ?)"},
        {{"Age", ComparisonOperator::BETWEEN, {number(18), number(65)}}, R"("Age" is between 18 and 65)"},
        {{"C", ComparisonOperator::BETWEEN, {}}, R"("C" is between ? and ?)"},
        {{"C", ComparisonOperator::NOT_BETWEEN, {number(1)}}, R"("C" is not between 1 and ?)"},
        {{"C", ComparisonOperator::NOT_BETWEEN, {number(1), number(2), number(3)}}, R"("C" is not between 1 and 2)"},
        {{"Code", ComparisonOperator::IS_NOT_IN, {text("A"), text("B"), std::nullopt}}, R"("Code" is not in ('A', 'B', NULL))"},
        {{"C", ComparisonOperator::IS_IN, {}}, R"("C" is in ())"},
        // The column name is shown as it is, quotes and all.
        {{"a\"b|c", ComparisonOperator::EQUALS, {text("x|y")}}, R"("a"b|c" = 'x\u{7C}y')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(c.rule.summary(), c.summary);
    }
}

TEST(FilterRule, LongValueListsAreCutInTheSummary)
{
    FilterRule rule {"n", ComparisonOperator::IS_IN, {}};
    for (int i = 0; i < 150; ++i)
        rule.values.push_back(AnyDatabaseValue(int32_t(i)));
    const std::string summary = rule.summary();
    // Finding the text at position 0, with the search limited to that position, means that the
    // summary starts with it.
    EXPECT_EQ(summary.rfind("\"n\" is in (0, 1, 2, ", 0), 0U);
    // The values are 0 to 149. The first 100 are written, ending in 99, and the remaining 50 are
    // only counted; the line after this makes sure that 100 itself is not listed.
    EXPECT_NE(summary.find(", 99, \u2026 and 50 more (150 total))"), std::string::npos);
    EXPECT_EQ(summary.find(", 100"), std::string::npos);
}

TEST(FilterRule, SummaryClauseJoinsRulesWithAnd)
{
    // Without rules the clause is empty. With rules it brings its own leading space, so it can be
    // appended to a sentence in either case.
    EXPECT_EQ(summaryClause({}), "");
    const FilterRule a {"A", ComparisonOperator::EQUALS, {number(1)}};
    const FilterRule b {"B", ComparisonOperator::IS_IN, {text("x")}};
    EXPECT_EQ(summaryClause({a}), R"( where "A" = 1)");
    EXPECT_EQ(summaryClause({a, b}), R"( where "A" = 1 and "B" is in ('x'))");
}

TEST(FilterRule, EqualityComparesValuesInOrder)
{
    const FilterRule rule {"C", ComparisonOperator::IS_IN, {number(1), std::nullopt, text("x")}};
    EXPECT_EQ(rule, (FilterRule {"C", ComparisonOperator::IS_IN, {number(1), std::nullopt, text("x")}}));
    EXPECT_NE(rule, (FilterRule {"C", ComparisonOperator::IS_IN, {text("x"), std::nullopt, number(1)}}));
    EXPECT_NE(rule, (FilterRule {"C", ComparisonOperator::IS_NOT_IN, {number(1), std::nullopt, text("x")}}));
    EXPECT_NE(rule, (FilterRule {"D", ComparisonOperator::IS_IN, {number(1), std::nullopt, text("x")}}));
    // The number is the same, but int16_t 1 does not equal the int8_t 1 in the rule.
    EXPECT_NE(rule, (FilterRule {"C", ComparisonOperator::IS_IN, {AnyDatabaseValue(int16_t(1)), std::nullopt, text("x")}}));
    EXPECT_NE(rule, (FilterRule {"C", ComparisonOperator::IS_IN, {number(1), std::nullopt}}));
}

TEST(FilterRule, JsonWritesKeysInOrderAndReadsBack)
{
    const FilterRule rule {"Age", ComparisonOperator::BETWEEN, {number(10), std::nullopt, text("20")}};
    const Json json = rule.toJson();
    // The operator is written as an object whose single key is the case name. NULL keeps its place
    // in the list as null.
    EXPECT_EQ(json.dump(), R"({"column":"Age","comparisonOperator":{"BETWEEN":{}},"values":[10,null,"20"]})");
    // JSON holds no integer width, yet 10 reads back equal to the int8_t it was written from.
    EXPECT_EQ(FilterRule::fromJson(json), rule);

    const FilterRule empty {"x", ComparisonOperator::NOT_EQUALS, {}};
    EXPECT_EQ(empty.toJson().dump(), R"({"column":"x","comparisonOperator":{"NOT_EQUALS":{}},"values":[]})");

    // The order of keys does not matter, and both the unknown key "extra" and the content of the
    // operator's object are ignored. 1.5 comes back as a float, not a double.
    const FilterRule reordered = FilterRule::fromJson(Json::parse(
        R"({"values":[1.5],"extra":true,"comparisonOperator":{"IS_IN":{"ignored":1}},"column":"c"})"));
    EXPECT_EQ(reordered, (FilterRule {"c", ComparisonOperator::IS_IN, {AnyDatabaseValue(1.5F)}}));

    const std::vector<FilterRule> rules = {rule, empty};
    EXPECT_EQ(filterRulesFromJson(toJson(rules)), rules);
    // A list of rules must be an array; an object is refused even when it is empty.
    EXPECT_THROW(filterRulesFromJson(Json::object()), DecodingError);
}

TEST(FilterRule, EveryOperatorRoundTripsByItsCaseName)
{
    for (const ComparisonOperator op : allComparisonOperators) {
        SCOPED_TRACE(std::string(caseName(op)));
        EXPECT_EQ(toJson(op), json::caseObject(caseName(op)));
        EXPECT_EQ(comparisonOperatorFromJson(toJson(op)), op);
    }
    // These numbers go into the engine record as they are, so reordering or inserting operators
    // must not change them.
    EXPECT_EQ(engineCode(ComparisonOperator::EQUALS), 0);
    EXPECT_EQ(engineCode(ComparisonOperator::NOT_BETWEEN), 9);
}

TEST(FilterRule, ReadingFailsWithTheReadersErrors)
{
    // The count covers only keys that name a case. {} and the lower-case "equals" both give none,
    // and EQUALS with IS_IN gives two; all three end in this message.
    const char* wrongCount = "Invalid number of keys found, expected one.";
    EXPECT_EQ(decodingMessage(R"({"column":"c","comparisonOperator":{},"values":[]})"), wrongCount);
    EXPECT_EQ(decodingMessage(R"({"column":"c","comparisonOperator":{"equals":{}},"values":[]})"), wrongCount);
    EXPECT_EQ(decodingMessage(R"({"column":"c","comparisonOperator":{"EQUALS":{},"IS_IN":{}},"values":[]})"), wrongCount);
    // Keys that name no case are skipped.
    EXPECT_EQ(FilterRule::fromJson(Json::parse(R"({"column":"c","comparisonOperator":{"EQUALS":{},"x":{}},"values":[]})"))
                  .comparisonOperator,
        ComparisonOperator::EQUALS);

    EXPECT_EQ(decodingMessage(R"({"comparisonOperator":{"EQUALS":{}},"values":[]})"), "No value associated with key \"column\".");
    EXPECT_EQ(decodingMessage(R"({"column":"c","values":[]})"), "No value associated with key \"comparisonOperator\".");
    EXPECT_EQ(decodingMessage(R"({"column":"c","comparisonOperator":{"EQUALS":{}}})"), "No value associated with key \"values\".");
    EXPECT_EQ(decodingMessage(R"({"column":"c","comparisonOperator":{"EQUALS":{}},"values":[{}]})"), "Unknown database value type");

    // One value of the wrong JSON type at each place: the column, the operator's content, the
    // operator, the values, and the rule as a whole. Only the kind of error is compared here, not
    // its text.
    for (const char* json : {R"({"column":1,"comparisonOperator":{"EQUALS":{}},"values":[]})",
             R"({"column":"c","comparisonOperator":{"EQUALS":[]},"values":[]})",
             R"({"column":"c","comparisonOperator":"EQUALS","values":[]})",
             R"({"column":"c","comparisonOperator":{"EQUALS":{}},"values":{}})", "[]"}) {
        SCOPED_TRACE(json);
        try {
            FilterRule::fromJson(Json::parse(json));
            ADD_FAILURE() << "read";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        }
    }
}

TEST(FilterRule, ConvertsToTheEngineRecord)
{
    const FilterRule rule {"Prix €", ComparisonOperator::NOT_BETWEEN, {number(1), std::nullopt, text("x")}};
    const cvorn::CFilterRule record = rule.toCFilterRule();
    EXPECT_EQ(record.column, "Prix €");
    EXPECT_EQ(record.comparisonOperator, 9);
    // Stops the test if the size differs, since the lines below index into the list.
    ASSERT_EQ(record.values.size(), 3U);
    EXPECT_EQ(record.values[0], cvorn::CAnyDBValue(int8_t(1)));
    // NULL becomes a null engine value in the same position instead of being left out, so the
    // operands keep their order.
    EXPECT_TRUE(record.values[1].isNull());
    EXPECT_EQ(record.values[2], cvorn::CAnyDBValue("x"));

    const std::vector<cvorn::CFilterRule> records = toCFilterRules({rule, {"a", ComparisonOperator::IS_IN, {}}});
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0], record);
    // IS_IN has the engine code 6. A rule without values is converted like any other and is not
    // dropped.
    EXPECT_EQ(records[1].comparisonOperator, 6);
    EXPECT_TRUE(records[1].values.empty());
}

// Temporal values written by the assistant: parsed in the column's type in
// UTC and written as the engine's typed literals.

#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/TemporalFilterValues.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The name "when" matters to the refusal test below, whose expected message quotes it.
SchemaItem column(CastableTypeId id)
{
    return SchemaItem("when", CastableType(id), "");
}

} // namespace

TEST(TemporalFilterValues, LiteralsCarryTheColumnsKeywordAndQuoteTheText)
{
    struct Case {
        CastableTypeId type;
        std::string text;
        std::optional<std::string> literal;
    };
    // The fraction follows the column's unit: six digits for Timestamp, none for TimestampS, three
    // for TimestampMS, so .25 becomes .250. Time and TimeTZ text goes into the literal as written
    // with its single quotes doubled, which keeps the whole text inside one SQL string. Types that
    // are not temporal give no literal.
    const std::vector<Case> cases = {
        {CastableTypeId::Date, "2024-01-31", "DATE '2024-01-31'"},
        {CastableTypeId::TimestampTZ, "2024-01-31 14:30:00", "TIMESTAMPTZ '2024-01-31 14:30:00.000000+00'"},
        {CastableTypeId::Timestamp, "2024-01-31T14:30", "TIMESTAMP '2024-01-31 14:30:00.000000'"},
        {CastableTypeId::TimestampS, "2024-01-31 14:30:05", "TIMESTAMP '2024-01-31 14:30:05'"},
        {CastableTypeId::TimestampMS, "2024-01-31 14:30:05.25", "TIMESTAMP '2024-01-31 14:30:05.250'"},
        {CastableTypeId::Time, "14:30", "TIME '14:30'"},
        {CastableTypeId::TimeTZ, "14:30'); DROP TABLE t; --", "TIMETZ '14:30''); DROP TABLE t; --'"},
        {CastableTypeId::Integer, "2024-01-31", std::nullopt},
        {CastableTypeId::String, "x'y", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(temporalSQLLiteral(c.text, column(c.type)), c.literal) << c.text;
    // The TIME literal above is therefore built from the raw text, without a parsed value behind
    // it.
    EXPECT_FALSE(parseTemporalValue("14:30", column(CastableTypeId::Time))) << "times are not parsed";
    EXPECT_FALSE(parseTemporalValue("12", column(CastableTypeId::Integer)));
}

TEST(TemporalFilterValues, AnUnparsableDateIsRefusedWithTheISOAdvice)
{
    // Day 31 of month 31 is wrong in either reading order, and the refusal comes as an exception
    // rather than as an empty literal, which is the answer for a column that is not temporal.
    try {
        (void)temporalSQLLiteral("31/31/2024", column(CastableTypeId::Date));
        FAIL() << "accepted";
    } catch (const IntelligenceDataStoreError& error) {
        EXPECT_EQ(error.message(), "\"31/31/2024\" doesn't parse as DATE, the type of column \"when\". Write dates as "
                                   "ISO-8601: \"2026-08-10\", or \"2026-08-10 14:30:00\" when the time matters.");
    }
}

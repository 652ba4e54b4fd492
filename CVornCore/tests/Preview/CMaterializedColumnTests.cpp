/*
 * Checks how single database values are read as display text, as whole seconds and as day numbers,
 * and that the typed readers throw on a value of another kind.
 */
#include "CVornCore/Preview/CMaterializedColumn.h"

#include <gtest/gtest.h>

using namespace cvorn;

TEST(CMaterializedColumnReaders, CoercedTextOfEveryKind)
{
    struct Case {
        CAnyDBValue value;
        const char* text;
    };
    // Temporal values count from 1970 in their own unit, so -1 gives the last day or millisecond
    // of 1969. The time 3723000001 is in microseconds: 3600 + 120 + 3 seconds and one microsecond.
    // Fractions lose their trailing zeros, and a null reads NULL inside a list too.
    const Case cases[] = {
        {CAnyDBValue(), "NULL"},
        {CAnyDBValue::DECIMAL("-0.05"), "-0.05"},
        {CAnyDBValue("plain"), "plain"},
        {CAnyDBValue(true), "true"},
        {CAnyDBValue(int8_t(-8)), "-8"},
        {CAnyDBValue(uint64_t(18446744073709551615ULL)), "18446744073709551615"},
        {CAnyDBValue(0.1), "0.1"},
        {CAnyDBValue(1.5f), "1.5"},
        {CAnyDBValue::DATE(-1), "1969-12-31"},
        {CAnyDBValue::TIMESTAMP(1500000), "1970-01-01 00:00:01.5"},
        {CAnyDBValue::TIMESTAMP_MS(-1), "1969-12-31 23:59:59.999"},
        {CAnyDBValue::TIMESTAMP_S(86400), "1970-01-02 00:00:00"},
        {CAnyDBValue::TIMESTAMP_NS(1), "1970-01-01 00:00:00.000000001"},
        {CAnyDBValue::TIME(3723000001), "01:02:03.000001"},
        {CAnyDBValue::LIST({CAnyDBValue(int32_t(1)), CAnyDBValue(), CAnyDBValue("x")}), "[1, NULL, x]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getCoercedString(c.value), c.text);
}

TEST(CMaterializedColumnReaders, TimestampSecondsRoundTowardThePast)
{
    EXPECT_EQ(getTimestampSeconds(CAnyDBValue::TIMESTAMP(1999999)), 1);
    // Division that truncates would give 0 here; one microsecond before 1970 belongs to second -1.
    EXPECT_EQ(getTimestampSeconds(CAnyDBValue::TIMESTAMP_TZ(-1)), -1);
    // An exact negative second must not be rounded down further, to -2.
    EXPECT_EQ(getTimestampSeconds(CAnyDBValue::TIMESTAMP_NS(-1000000000)), -1);
    EXPECT_EQ(getTimestampSeconds(CAnyDBValue::TIMESTAMP_S(42)), 42);
    // A bare integer carries no time unit, so it is refused, not guessed.
    EXPECT_THROW((void)getTimestampSeconds(CAnyDBValue(int64_t(5))), std::logic_error);
    EXPECT_EQ(getDate(CAnyDBValue::DATE(19723)), 19723);
    EXPECT_THROW((void)getDate(CAnyDBValue(int32_t(5))), std::logic_error);
}

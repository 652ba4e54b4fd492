/*
 * Checks the three temporal value types: HighPrecisionDate, an instant counted in a chosen unit;
 * Time, a signed count of microseconds; and TimeWithTimeZone, a time of day and an offset packed
 * into one integer. For each type the tests cover the text form, the ordering and the JSON form.
 * Much of the data sits at the edges, with negative counts, the limits of 64 bits and years before
 * 1, because splitting a count into seconds and fraction is easiest to get wrong there.
 */
#include "VornCore/Values/HighPrecisionDate.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Values/Time.h"
#include "VornCore/Values/TimeWithTimeZone.h"

#include "Foundation/DecodingMessage.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vorn;

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr int64_t kSeconds = 1700000000;

// Returns the message of the decoding error, or "no error" when decoding succeeds, so a wrongly
// accepted input shows up as a plain text mismatch.
std::string decodingMessage(const Json& value)
{
    return vorn::testing::decodingMessageOf([&] { (void)HighPrecisionDate::fromJson(value); }, "no error");
}

} // namespace

TEST(HighPrecisionDate, DescriptionShowsUtcTimeAndPaddedFraction)
{
    struct Case {
        HighPrecisionDate date;
        const char* text;
    };
    // The width of the fraction follows the precision: 3, 6 or 9 digits, also when it is zero.
    // Negative counts round down to the second before: -500 milliseconds is second -1 plus 500
    // milliseconds, so 23:59:59.500. The 1582 row lies one day before the Gregorian calendar
    // began, a date that a mixed Julian and Gregorian calendar would skip.
    const Case cases[] = {
        {{DatePrecision::microseconds, kSeconds * 1000000 + 123456}, "2023-11-14 22:13:20.123456"},
        {{DatePrecision::milliseconds, -500}, "1969-12-31 23:59:59.500"},
        {{DatePrecision::nanoseconds, 5}, "1970-01-01 00:00:00.000000005"},
        {{DatePrecision::microseconds, 0}, "1970-01-01 00:00:00.000000"},
        // Proleptic Gregorian, as the engine shows these days.
        {{DatePrecision::milliseconds, -12219292800000 - 86400000}, "1582-10-14 00:00:00.000"},
        // Years before 1 show as the year of the era, and the era: a date
        // BC never reads as the same day AD.
        {{DatePrecision::microseconds, std::numeric_limits<int64_t>::min()}, "290309-12-21 (BC) 19:59:05.224192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.date.description(), c.text);
    }
}

TEST(HighPrecisionDate, DisplayTextShowsTheFractionOnlyWhereThereIsOne)
{
    // Trailing zeros go, so 410000 microseconds show as .41, and a whole second shows neither
    // digits nor dot. Leading zeros must stay, or 5 nanoseconds would read as half a second.
    const std::pair<HighPrecisionDate, const char*> cases[] = {
        {{DatePrecision::microseconds, kSeconds * 1000000 + 410000}, "2023-11-14 22:13:20.41"},
        {{DatePrecision::microseconds, kSeconds * 1000000}, "2023-11-14 22:13:20"},
        {{DatePrecision::milliseconds, -500}, "1969-12-31 23:59:59.5"},
        {{DatePrecision::nanoseconds, 5}, "1970-01-01 00:00:00.000000005"},
        {{DatePrecision::microseconds, -63517780799750000}, "0044-03-15 (BC) 12:00:00.25"},
    };
    for (const auto& [date, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(date.displayText(), text);
    }
}

TEST(HighPrecisionDate, ComparesInstantsAcrossPrecisionsExactly)
{
    const HighPrecisionDate oneSecondMs(DatePrecision::milliseconds, 1000);
    EXPECT_EQ(oneSecondMs, HighPrecisionDate(DatePrecision::microseconds, 1000000));
    EXPECT_EQ(oneSecondMs, HighPrecisionDate(DatePrecision::nanoseconds, 1000000000));
    // One millisecond is 1000000 nanoseconds, a single one less than the other side. Cutting both
    // to milliseconds would make them equal, so the comparison has to work in the finer unit.
    EXPECT_LT(HighPrecisionDate(DatePrecision::milliseconds, 1), HighPrecisionDate(DatePrecision::nanoseconds, 1000001));
    EXPECT_GT(HighPrecisionDate(DatePrecision::milliseconds, -1), HighPrecisionDate(DatePrecision::nanoseconds, -1000001));
    // The same count in different units is a different instant.
    EXPECT_NE(HighPrecisionDate(DatePrecision::milliseconds, 1), HighPrecisionDate(DatePrecision::microseconds, 1));

    // A far millisecond date whose nanosecond count leaves 64 bits still compares.
    const HighPrecisionDate far(DatePrecision::milliseconds, std::numeric_limits<int64_t>::max());
    const HighPrecisionDate latestNs(DatePrecision::nanoseconds, std::numeric_limits<int64_t>::max());
    EXPECT_GT(far, latestNs);
    // The far past is checked as well, where an overflow when scaling could turn a negative count
    // positive.
    EXPECT_LT(HighPrecisionDate(DatePrecision::milliseconds, std::numeric_limits<int64_t>::min()), latestNs);
}

TEST(HighPrecisionDate, FromDateDropsTheFractionTowardZeroAndAddsTheSubsecond)
{
    // The .9 is dropped and the separate subsecond takes its place: 10 * 1000 + 250 = 10250.
    const auto ms = HighPrecisionDate::fromDate(Date::fromSecondsSince1970(10.9), 250, DatePrecision::milliseconds);
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->underlyingValue(), 10250);
    // Toward zero makes -1.5 into -1 second, or -1000000 microseconds; rounding down would give
    // -2000000.
    const auto negative = HighPrecisionDate::fromDate(Date::fromSecondsSince1970(-1.5), 0, DatePrecision::microseconds);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->underlyingValue(), -1000000);
    // Beyond the nanosecond range (about 2262) there is no value.
    EXPECT_FALSE(HighPrecisionDate::fromDate(Date::fromSecondsSince1970(1e10), 0, DatePrecision::nanoseconds));
    // Not-a-number has no whole second to convert, so the result is empty.
    EXPECT_FALSE(HighPrecisionDate::fromDate(Date {std::numeric_limits<double>::quiet_NaN()}, 0, DatePrecision::milliseconds));
}

TEST(HighPrecisionDate, JsonRoundTripsAndRejectsBadPrecisions)
{
    const HighPrecisionDate date(DatePrecision::nanoseconds, -42);
    // The precision is written as an object whose one key names the case, with an empty object as
    // its value.
    EXPECT_EQ(date.toJson().dump(), R"({"precision":{"nanoseconds":{}},"underlyingValue":-42})");
    EXPECT_EQ(HighPrecisionDate::fromJson(date.toJson()), date);

    // The order of the keys does not matter, and an unknown key such as "x" is skipped.
    const HighPrecisionDate five = HighPrecisionDate::fromJson(Json::parse(R"({"underlyingValue":5,"precision":{"milliseconds":{}},"x":1})"));
    EXPECT_EQ(five.precision(), DatePrecision::milliseconds);
    EXPECT_EQ(five.underlyingValue(), 5);
    // Keys that name no case are ignored.
    EXPECT_EQ(HighPrecisionDate::fromJson(Json::parse(R"({"precision":{"seconds":{},"microseconds":{}},"underlyingValue":5})")).precision(),
        DatePrecision::microseconds);

    // Exactly one known precision key is required; none and two give the same message.
    EXPECT_EQ(decodingMessage(Json::parse(R"({"precision":{},"underlyingValue":5})")), "Invalid number of keys found, expected one.");
    EXPECT_EQ(decodingMessage(Json::parse(R"({"precision":{"milliseconds":{},"nanoseconds":{}},"underlyingValue":5})")),
        "Invalid number of keys found, expected one.");
    EXPECT_EQ(decodingMessage(Json::parse(R"({"precision":{"milliseconds":{}}})")), "No value associated with key \"underlyingValue\".");
    // Wrong JSON types must fail as well: a case that holds a number, a precision given as a plain
    // string, and a count that is not whole. Only the error type is checked here.
    EXPECT_THROW(HighPrecisionDate::fromJson(Json::parse(R"({"precision":{"milliseconds":1},"underlyingValue":5})")), DecodingError);
    EXPECT_THROW(HighPrecisionDate::fromJson(Json::parse(R"({"precision":"milliseconds","underlyingValue":5})")), DecodingError);
    EXPECT_THROW(HighPrecisionDate::fromJson(Json::parse(R"({"precision":{"milliseconds":{}},"underlyingValue":1.5})")), DecodingError);
}

TEST(Time, DescriptionKeepsHoursAndSign)
{
    struct Case {
        int64_t micros;
        const char* text;
    };
    // Hours do not wrap at a day, so 86400000000 microseconds read 24:00:00. The sign stands in
    // front of the whole text and the digits show the magnitude, unlike a date, where -1 would
    // show as the end of the previous second. The smallest 64-bit value is included because its
    // magnitude does not fit in the signed type.
    const Case cases[] = {
        {(13 * 3600 + 5 * 60 + 9) * 1000000LL + 123, "13:05:09.000123"},
        {86400000000LL, "24:00:00.000000"},
        {-1, "-00:00:00.000001"},
        {0, "00:00:00.000000"},
        {std::numeric_limits<int64_t>::min(), "-2562047788:00:54.775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Time(c.micros).description(), c.text);
    }
    // A negative time sorts before zero, by its signed count.
    EXPECT_LT(Time(-1), Time(0));
    EXPECT_EQ(Time::fromJson(Time(77).toJson()), Time(77));
    EXPECT_EQ(Time(77).toJson().dump(), R"({"underlyingValue":77})");
}

TEST(TimeWithTimeZone, PacksTheEngineLayout)
{
    const auto value = TimeWithTimeZone::fromTime(Time((13 * 3600 + 5 * 60 + 9) * 1000000LL), 7200);
    // The low 24 bits hold 57599 minus the offset, not the offset itself: 57599 - 7200 = 50399. A
    // larger offset therefore has smaller low bits.
    EXPECT_EQ(value.bits() & 0xFFFFFF, 50399U);
    EXPECT_EQ(value.offsetSeconds(), 7200);
    EXPECT_EQ(value.timeOfDay(), (13 * 3600 + 5 * 60 + 9) * 1000000ULL);
    EXPECT_EQ(TimeWithTimeZone::fromJson(value.toJson()), value);
    // JSON carries the packed integer, so the text changes if the layout does.
    EXPECT_EQ(value.toJson().dump(), R"({"bits":)" + std::to_string(value.bits()) + "}");
}

TEST(TimeWithTimeZone, DescriptionShowsOffsetSecondsOnlyWhenNeeded)
{
    struct Case {
        int64_t micros;
        int32_t offset;
        const char* text;
    };
    // Offset seconds appear only if they are not zero: 30 gives +00:00:30, while 7200 gives
    // +02:00. The sign covers the whole offset, so -19800 reads -05:30.
    const Case cases[] = {
        {(13 * 3600 + 5 * 60 + 9) * 1000000LL, 7200, "13:05:09.000000+02:00"},
        {86399999999LL, -(5 * 3600 + 30 * 60), "23:59:59.999999-05:30"},
        {10 * 3600 * 1000000LL, 30, "10:00:00.000000+00:00:30"},
        {0, 0, "00:00:00.000000+00:00"},
        {0, -57599, "00:00:00.000000-15:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeWithTimeZone::fromTime(Time(c.micros), c.offset).description(), c.text);
    }
}

TEST(TimeWithTimeZone, OrdersByInstantThenLargerOffsetFirst)
{
    const auto hour = [](int64_t h) { return Time(h * 3600 * 1000000LL); };
    // 12:00+02:00 is 10:00 UTC, before 11:00+00:00.
    EXPECT_LT(TimeWithTimeZone::fromTime(hour(12), 7200), TimeWithTimeZone::fromTime(hour(11), 0));
    // The same instant with different offsets: unequal, the larger offset first.
    const auto plusOne = TimeWithTimeZone::fromTime(hour(13), 3600);
    // 13:00+01:00 and 12:00+00:00 are both 12:00 UTC, so only the offset can decide between them.
    const auto utc = TimeWithTimeZone::fromTime(hour(12), 0);
    EXPECT_NE(plusOne, utc);
    EXPECT_LT(plusOne, utc);
    // The reverse direction has to be false, as sorting needs a strict order.
    EXPECT_FALSE(utc < plusOne);
    // The largest stored time of day does not wrap the order.
    const auto latest = TimeWithTimeZone::fromTime(Time((1LL << 40) - 1), -57599);
    // 2^40 - 1 microseconds is about 305 hours, far more than 23, and both sides share one offset,
    // so the time alone decides.
    EXPECT_LT(TimeWithTimeZone::fromTime(hour(23), -57599), latest);
}

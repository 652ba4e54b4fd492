/*
 * Checks how TemporalStringParser turns text into a date or timestamp value for a requested column
 * type. The type decides the kind and precision of the result, while the accepted layouts are
 * tested apart from it. A fraction of a second is split from the text first, the rest has to match
 * a layout, and the digits are then cut to the precision of the type. Text or types that do not
 * fit give an empty optional, not an error. Expected values are built from whole UTC seconds since
 * 1970, scaled to the unit under test.
 */
#include "VornCore/Values/TemporalStringParser.h"

#include "Values/ValuePrinting.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vorn;

namespace {

// 2024-01-02 03:04:05 UTC and 2024-03-01 12:30:45 UTC.
constexpr int64_t k20240102At030405 = 1704164645;
constexpr int64_t k20240301At123045 = 1709296245;
// Midnight of the same day: 1709296245 less 12:30:45, which is 45045 seconds.
constexpr int64_t k20240301 = 1709251200;

OptionalDatabaseValue parse(std::string_view text, CastableTypeId type) { return TemporalStringParser::value(text, type); }

// Date holds its seconds as a double, which is exact for the whole seconds used here.
AnyDatabaseValue date(int64_t seconds) { return AnyDatabaseValue(Date::fromSecondsSince1970(static_cast<double>(seconds))); }
// The value counts units of the given precision since 1970, so callers must scale the seconds
// themselves.
AnyDatabaseValue timestamp(DatePrecision precision, int64_t value) { return AnyDatabaseValue(HighPrecisionDate(precision, value)); }

} // namespace

TEST(TemporalStringParser, ParsedTypesAreTheDateAndTimestampTypes)
{
    // Comparing whole sets makes both a missing and an extra type fail, whatever the order they
    // are listed in.
    EXPECT_EQ(TemporalStringParser::parsedTypes(),
        (std::set<CastableTypeId> {CastableTypeId::Date, CastableTypeId::Timestamp, CastableTypeId::TimestampS,
            CastableTypeId::TimestampMS, CastableTypeId::TimestampNS, CastableTypeId::TimestampTZ}));
    // The text is a valid date, so the empty result can only come from the type.
    for (const CastableTypeId type : {CastableTypeId::Time, CastableTypeId::TimeTZ, CastableTypeId::String,
             CastableTypeId::Array, CastableTypeId::BigInt}) {
        EXPECT_FALSE(parse("2024-03-01", type));
    }
}

TEST(TemporalStringParser, EachTypeGetsItsKindAndPrecision)
{
    // Nine different digits show exactly where each precision cuts: 123, 123456 or 123456789.
    const std::string_view text = "2024-01-02T03:04:05.123456789Z";
    struct Case {
        CastableTypeId type;
        AnyDatabaseValue expected;
    };
    // Date keeps the time of day and drops just the fraction, so it expects 03:04:05 and not
    // midnight. TimestampS gives a Date as well, as it has no smaller unit to keep.
    const Case cases[] = {
        {CastableTypeId::Timestamp, timestamp(DatePrecision::microseconds, k20240102At030405 * 1000000 + 123456)},
        {CastableTypeId::TimestampTZ, timestamp(DatePrecision::microseconds, k20240102At030405 * 1000000 + 123456)},
        {CastableTypeId::TimestampMS, timestamp(DatePrecision::milliseconds, k20240102At030405 * 1000 + 123)},
        {CastableTypeId::TimestampNS, timestamp(DatePrecision::nanoseconds, k20240102At030405 * 1000000000 + 123456789)},
        {CastableTypeId::Date, date(k20240102At030405)},
        {CastableTypeId::TimestampS, date(k20240102At030405)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const OptionalDatabaseValue value = parse(text, c.type);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->kind(), c.expected.kind());
        EXPECT_EQ(*value, c.expected);
        if (const auto* hp = value->as<HighPrecisionDate>()) {
            // The precision needs its own check because HighPrecisionDate compares instants: 1000
            // milliseconds equal 1000000 microseconds.
            EXPECT_EQ(hp->precision(), c.expected.as<HighPrecisionDate>()->precision());
        }
    }
}

TEST(TemporalStringParser, AcceptsTheFiveLayouts)
{
    struct Case {
        const char* text;
        int64_t seconds;
    };
    // Surrounding whitespace is ignored, a missing seconds part counts as 0 (hence the minus 45),
    // and a missing time means midnight. A closing Z in either case changes nothing, since text
    // without a zone is read as UTC already. The second before 1970 must give -1.
    const Case cases[] = {
        {"2024-03-01 12:30:45", k20240301At123045},
        {"2024-03-01T12:30:45", k20240301At123045},
        {"  2024-03-01 12:30:45 \n", k20240301At123045},
        {"2024-03-01T12:30", k20240301At123045 - 45},
        {"2024-03-01 12:30", k20240301At123045 - 45},
        {"2024-03-01", k20240301},
        {"\t2024-03-01\n", k20240301},
        {"2024-03-01T12:30:45Z", k20240301At123045},
        {"2024-03-01T12:30:45z", k20240301At123045},
        {"1969-12-31 23:59:59", -1},
        // Proleptic Gregorian: the engine's day numbers before 1582 too.
        {"1500-03-01", -14826672000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Date is the type used here because it keeps the whole seconds, which lets one column of
        // seconds describe each layout.
        const OptionalDatabaseValue value = parse(c.text, CastableTypeId::Date);
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, date(c.seconds));
    }
}

TEST(TemporalStringParser, RejectsOtherShapes)
{
    // One closing Z is taken off, so "ZZ" leaves a Z that matches no layout. Fields out of range
    // are refused and not carried over: February 30 does not become March 1, nor 24:00:00 the next
    // day. Offsets such as +02:00 are refused with or without a fraction, as is the year 0000.
    for (const char* text : {"", "   ", "2024-03-01T12:30:45ZZ", "2024-03-01 12:30:45.", "2024-03-01T12:30:45.5+02:00",
             "2024-03-01T12:30:45+02:00", "01-03-2024", "2024/03/01", "2024-13-01", "2024-02-30", "2024-03-01 24:00:00",
             "2024-03-01 12:60", "2024-03-01 12:30:45.12a", "2024-03-01 12:30:45 UTC", "March 1, 2024", "2024-03-01T",
             "2024-03-01 12:30:45.5.5", "0000-01-01"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse(text, CastableTypeId::Timestamp));
    }
}

TEST(TemporalStringParser, FractionsAreCutNotRounded)
{
    // The 64-bit type matters, as s * 1000000000 is about 1.7e18.
    const int64_t s = k20240301At123045;
    EXPECT_EQ(parse("2024-03-01T12:30:45.123Z", CastableTypeId::TimestampMS), timestamp(DatePrecision::milliseconds, s * 1000 + 123));
    EXPECT_EQ(parse("2024-03-01T12:30:45.5", CastableTypeId::TimestampMS), timestamp(DatePrecision::milliseconds, s * 1000 + 500));
    EXPECT_EQ(parse("2024-03-01T12:30:45.5", CastableTypeId::TimestampS), date(s));
    EXPECT_EQ(parse("2024-03-01T12:30:45.1234567891", CastableTypeId::TimestampNS),
        timestamp(DatePrecision::nanoseconds, s * 1000000000 + 123456789));
    // Rounding would carry .999999 into the next second; cutting leaves 999 milliseconds.
    EXPECT_EQ(parse("2024-03-01T12:30:45.999999", CastableTypeId::TimestampMS), timestamp(DatePrecision::milliseconds, s * 1000 + 999));

    // 1709296245 - 45 - 1800 = 1709294400, which is 12:00:00 that day.
    const int64_t noon = k20240301At123045 - 45 - 30 * 60;
    EXPECT_EQ(parse("2024-03-01 12:00:00.1234567", CastableTypeId::TimestampMS), timestamp(DatePrecision::milliseconds, noon * 1000 + 123));
    EXPECT_EQ(parse("2024-03-01 12:00:00.1234567", CastableTypeId::Timestamp), timestamp(DatePrecision::microseconds, noon * 1000000 + 123456));
    // Short fractions are filled with zeros on the right, so 1234567 means 123456700 nanoseconds.
    EXPECT_EQ(parse("2024-03-01 12:00:00.1234567", CastableTypeId::TimestampNS),
        timestamp(DatePrecision::nanoseconds, noon * 1000000000 + 123456700));
    // The fraction moves forward in time before 1970 too: -1 second plus 500 milliseconds is -500,
    // not -1500.
    EXPECT_EQ(parse("1969-12-31 23:59:59.5", CastableTypeId::TimestampMS), timestamp(DatePrecision::milliseconds, -500));
    // A date without a time still takes a fraction.
    EXPECT_EQ(parse("2024-03-01.25", CastableTypeId::TimestampMS), timestamp(DatePrecision::milliseconds, k20240301 * 1000 + 250));
}

TEST(TemporalStringParser, NanosecondTimestampsOutsideTheirRangeGiveNothing)
{
    // A signed 64-bit count of nanoseconds reaches from 1677 to April 2262, so one date is tried
    // beyond each end. The same 2300 date works as a microsecond timestamp, which shows that the
    // limit belongs to the precision and not to the layout.
    EXPECT_FALSE(parse("2300-01-01", CastableTypeId::TimestampNS));
    EXPECT_FALSE(parse("1600-01-01", CastableTypeId::TimestampNS));
    EXPECT_TRUE(parse("2300-01-01", CastableTypeId::Timestamp));
    EXPECT_TRUE(parse("2262-01-01", CastableTypeId::TimestampNS));
}

TEST(TemporalStringParser, SplitsFractionsAtTheFirstDot)
{
    struct Case {
        const char* text;
        const char* match;
        const char* digits;
    };
    // The split happens only when everything after the first dot is numeric and there is at least
    // one digit. Otherwise the text stays whole, dot included, and later fails to match a layout;
    // this is how "12:30:45." and a second dot end up rejected.
    const Case cases[] = {
        {"12:30:45.123Z", "12:30:45", "123"},
        {"12:30:45.123z", "12:30:45", "123"},
        {"12:30:45.", "12:30:45.", ""},
        {"a.b", "a.b", ""},
        {"1.2.3", "1.2.3", ""},
        {"x.\u0663\u0664", "x", "\u0663\u0664"}, // Arabic-Indic digits are numeric
        {"noDot", "noDot", ""},
        {"ZZ", "Z", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto split = TemporalStringParser::splitFraction(c.text);
        EXPECT_EQ(split.textToMatch, c.match);
        EXPECT_EQ(split.fractionDigits, c.digits);
    }
    // The digits are read as a fraction of a second, filled up or cut to nine places: "5" is
    // 500000000 and a tenth digit is dropped.
    EXPECT_EQ(TemporalStringParser::nanoseconds(""), 0);
    EXPECT_EQ(TemporalStringParser::nanoseconds("5"), 500000000);
    EXPECT_EQ(TemporalStringParser::nanoseconds("1234567899"), 123456789);
    // These digits pass the split above but count as zero here, since they are not ASCII.
    EXPECT_EQ(TemporalStringParser::nanoseconds("\u0663\u0664"), 0);
}

TEST(TemporalStringParser, ParsesFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // The workers only count mismatches, and the main thread makes the single assertion once they
    // are done.
    std::atomic<int> wrong {0};
    for (int t = 0; t < 8; ++t) {
        // t is copied because the loop changes it while the thread runs; wrong is shared by
        // reference and must outlive the threads.
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 200; ++i) {
                // Stays within 1 to 28, and the shift by t makes the threads parse different days
                // at the same step.
                const int day = 1 + (i + t) % 28;
                const std::string text = "2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T06:00:00.25";
                const auto value = TemporalStringParser::value(text, CastableTypeId::TimestampMS);
                // 1706745600 is 2024-02-01 00:00:00 UTC. For day 3 the sum is 1706745600 + 172800
                // + 21600 = 1706940000 seconds, so 1706940000250 milliseconds.
                const int64_t expected = (1706745600 + int64_t(day - 1) * 86400 + 6 * 3600) * 1000 + 250;
                if (!value || *value != AnyDatabaseValue(HighPrecisionDate(DatePrecision::milliseconds, expected)))
                    ++wrong;
            }
        });
    }
    // Joining comes before the count is read, so that no worker is still adding to it; destroying
    // a thread that was not joined would end the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

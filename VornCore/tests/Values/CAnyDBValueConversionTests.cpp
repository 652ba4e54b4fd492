/*
 * Checks the conversion between AnyDatabaseValue and the engine's CAnyDBValue in both directions.
 * Two tables pair a value with the record it must become, and a record with the value it must be
 * read as; smaller tests cover absent values, malformed text and the full round trip. The two
 * directions are not exact mirrors: a decimal comes back as text, a DATE keeps whole days only,
 * and lists lose their NULL elements when read. A missing value is an empty optional on one side
 * and a NULL record on the other.
 */
#include "Values/CAnyDBValueConversion.h"

#include "Values/ValuePrinting.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vorn;
using cvorn::CAnyDBValue;
using cvorn::CAnyDBValue_fromNull;

TEST(CAnyDBValueConversion, EachKindBecomesTheMatchingEngineRecord)
{
    // The name is used for the failure trace alone, so a failing row can be told from its
    // neighbours inside the loop.
    struct Case {
        const char* name;
        AnyDatabaseValue value;
        CAnyDBValue record;
    };
    // Dates become day numbers by rounding down, not toward zero: 86400 * 3 + 5 seconds gives day
    // 3, and -43200 seconds, half a day before 1970, gives day -1. Timestamps keep their count and
    // their unit, so -7 milliseconds stays -7 in a TIMESTAMP_MS. A date the engine cannot hold,
    // such as 1e20 seconds, becomes NULL.
    const Case cases[] = {
        {"platform int", AnyDatabaseValue(PlatformInt {-3}), CAnyDBValue(int64_t(-3))},
        {"int8", AnyDatabaseValue(int8_t(-3)), CAnyDBValue(int8_t(-3))},
        {"int16", AnyDatabaseValue(int16_t(300)), CAnyDBValue(int16_t(300))},
        {"int32", AnyDatabaseValue(int32_t(70000)), CAnyDBValue(int32_t(70000))},
        {"int64", AnyDatabaseValue(int64_t(1) << 40), CAnyDBValue(int64_t(1) << 40)},
        {"uint8", AnyDatabaseValue(uint8_t(200)), CAnyDBValue(uint8_t(200))},
        {"uint16", AnyDatabaseValue(uint16_t(60000)), CAnyDBValue(uint16_t(60000))},
        {"uint32", AnyDatabaseValue(uint32_t(4000000000U)), CAnyDBValue(uint32_t(4000000000U))},
        {"uint64", AnyDatabaseValue(std::numeric_limits<uint64_t>::max()), CAnyDBValue(std::numeric_limits<uint64_t>::max())},
        {"float", AnyDatabaseValue(0.5F), CAnyDBValue(0.5F)},
        {"double", AnyDatabaseValue(0.1), CAnyDBValue(0.1)},
        {"string", AnyDatabaseValue("héllo"), CAnyDBValue("héllo")},
        {"bool", AnyDatabaseValue(true), CAnyDBValue(true)},
        {"date", AnyDatabaseValue(Date::fromSecondsSince1970(86400 * 3 + 5)), CAnyDBValue::DATE(3)},
        {"date before 1970", AnyDatabaseValue(Date::fromSecondsSince1970(-43200)), CAnyDBValue::DATE(-1)},
        {"ms", AnyDatabaseValue(HighPrecisionDate(DatePrecision::milliseconds, -7)), CAnyDBValue::TIMESTAMP_MS(-7)},
        {"us", AnyDatabaseValue(HighPrecisionDate(DatePrecision::microseconds, 7)), CAnyDBValue::TIMESTAMP(7)},
        {"ns", AnyDatabaseValue(HighPrecisionDate(DatePrecision::nanoseconds, 7)), CAnyDBValue::TIMESTAMP_NS(7)},
        {"time", AnyDatabaseValue(Time(9)), CAnyDBValue::TIME(9)},
        {"time tz", AnyDatabaseValue(TimeWithTimeZone(9)), CAnyDBValue::TIME_TZ(9)},
        {"decimal", AnyDatabaseValue(*Decimal::fromString("-12.50")), CAnyDBValue::DECIMAL("-12.5")},
        {"list", AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int8_t(1)), AnyDatabaseValue("a")}),
            CAnyDBValue::LIST({CAnyDBValue(int8_t(1)), CAnyDBValue("a")})},
        {"date beyond the engine", AnyDatabaseValue(Date {1e20}), CAnyDBValue_fromNull()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toCAnyDBValue(c.value), c.record);
    }
}

// The vector conversion must keep one record for each input, in the same order, with NULL standing
// in for an absent entry; dropping it would shift the values behind it.
TEST(CAnyDBValueConversion, AbsentValuesBecomeNull)
{
    EXPECT_TRUE(optionalToCAnyDBValue(std::nullopt).isNull());
    EXPECT_EQ(optionalToCAnyDBValue(AnyDatabaseValue(true)), CAnyDBValue(true));
    const std::vector<CAnyDBValue> records = toCAnyDBValueVector({AnyDatabaseValue("a"), std::nullopt});
    // The fatal form stops the test here on a wrong size, before the indexing below could read
    // past the end.
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0], CAnyDBValue("a"));
    EXPECT_TRUE(records[1].isNull());
}

TEST(CAnyDBValueConversion, EngineRecordsBecomeCellValues)
{
    struct Case {
        const char* name;
        CAnyDBValue record;
        AnyDatabaseValue value;
    };
    // DATE(-1) reads as -86400 seconds, the midnight that starts the day before 1970. A decimal
    // turns into its text with the trailing zero kept, "12.50". NULL elements vanish from lists,
    // so 1, NULL, 3 becomes 1, 3 and the last element moves from index 2 to index 1. An ARRAY is
    // read as a list too, also when it holds another list.
    const Case cases[] = {
        {"tinyint", CAnyDBValue(int8_t(-1)), AnyDatabaseValue(int8_t(-1))},
        {"ubigint", CAnyDBValue(uint64_t(5)), AnyDatabaseValue(uint64_t(5))},
        {"double", CAnyDBValue(2.5), AnyDatabaseValue(2.5)},
        {"decimal", CAnyDBValue::DECIMAL("12.50"), AnyDatabaseValue("12.50")},
        {"string", CAnyDBValue("x"), AnyDatabaseValue("x")},
        {"time", CAnyDBValue::TIME(-1), AnyDatabaseValue(Time(-1))},
        {"time tz", CAnyDBValue::TIME_TZ(42), AnyDatabaseValue(TimeWithTimeZone(42))},
        {"date", CAnyDBValue::DATE(-1), AnyDatabaseValue(Date::fromSecondsSince1970(-86400))},
        {"timestamp", CAnyDBValue::TIMESTAMP(5), AnyDatabaseValue(HighPrecisionDate(DatePrecision::microseconds, 5))},
        {"timestamp tz", CAnyDBValue::TIMESTAMP_TZ(5), AnyDatabaseValue(HighPrecisionDate(DatePrecision::microseconds, 5))},
        {"timestamp s", CAnyDBValue::TIMESTAMP_S(60), AnyDatabaseValue(Date::fromSecondsSince1970(60))},
        {"timestamp ms", CAnyDBValue::TIMESTAMP_MS(5), AnyDatabaseValue(HighPrecisionDate(DatePrecision::milliseconds, 5))},
        {"timestamp ns", CAnyDBValue::TIMESTAMP_NS(5), AnyDatabaseValue(HighPrecisionDate(DatePrecision::nanoseconds, 5))},
        {"list without its NULLs", CAnyDBValue::LIST({CAnyDBValue(int32_t(1)), CAnyDBValue_fromNull(), CAnyDBValue(int32_t(3))}),
            AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int32_t(1)), AnyDatabaseValue(int32_t(3))})},
        {"array", CAnyDBValue::ARRAY({CAnyDBValue::LIST({CAnyDBValue(true)})}),
            AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(true)})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OptionalDatabaseValue value = fromCAnyDBValue(c.record);
        // The value is dereferenced below, so an empty result has to end the test; the rows after
        // it are then not run.
        ASSERT_TRUE(value);
        EXPECT_EQ(value->kind(), c.value.kind());
        EXPECT_EQ(*value, c.value);
    }
    EXPECT_FALSE(fromCAnyDBValue(CAnyDBValue_fromNull()));
    // A named local gives the pointer form an address that stays valid during the call.
    const CAnyDBValue kept(int8_t(4));
    EXPECT_EQ(fromCAnyDBValue(&kept), AnyDatabaseValue(int8_t(4)));
    // The cast gives the null its pointer type, so this reaches the same pointer form as the line
    // above, where null means no value.
    EXPECT_FALSE(fromCAnyDBValue(static_cast<const CAnyDBValue*>(nullptr)));
    // A TIMESTAMP_TZ keeps its instant as a microsecond timestamp.
    EXPECT_EQ(fromCAnyDBValue(CAnyDBValue::TIMESTAMP_TZ(5))->as<HighPrecisionDate>()->precision(), DatePrecision::microseconds);
}

TEST(CAnyDBValueConversion, EngineTextIsDecodedWithReplacement)
{
    // Three kinds of broken UTF-8 in one string: 0xFF can never start a character, 0xC3 needs a
    // continuation byte but meets "(", and 0xE2 0x82 ends one byte short. Each gives one
    // replacement character, and the "(" after 0xC3 survives because it is not swallowed as part
    // of the broken sequence.
    const OptionalDatabaseValue value = fromCAnyDBValue(CAnyDBValue(std::string("ok\xff\xc3(\xe2\x82")));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value->as<std::string>(), "ok\uFFFD\uFFFD(\uFFFD");
    // Well-formed text of two-byte and four-byte characters must pass through unchanged.
    EXPECT_EQ(*fromCAnyDBValue(CAnyDBValue("caf\u00e9 \U0001F600"))->as<std::string>(), "caf\u00e9 \U0001F600");
}

TEST(CAnyDBValueConversion, ValuesSurviveTheRoundTrip)
{
    // The values here have an exact counterpart on both sides. The date is a whole number of days,
    // 86400 * 19000 seconds, since a time of day would be lost in the DATE record. A decimal would
    // not return as the same kind, because records of that type are read as text.
    for (const AnyDatabaseValue& value : {AnyDatabaseValue(int16_t(-2)), AnyDatabaseValue(uint32_t(7)), AnyDatabaseValue(1.25F),
             AnyDatabaseValue("t"), AnyDatabaseValue(false), AnyDatabaseValue(HighPrecisionDate(DatePrecision::nanoseconds, -1)),
             AnyDatabaseValue(Time(1)), AnyDatabaseValue(TimeWithTimeZone(1)), AnyDatabaseValue(Date::fromSecondsSince1970(86400 * 19000)),
             AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int8_t(4))})}) {
        SCOPED_TRACE(value.toString());
        EXPECT_EQ(fromCAnyDBValue(toCAnyDBValue(value)), value);
    }
}

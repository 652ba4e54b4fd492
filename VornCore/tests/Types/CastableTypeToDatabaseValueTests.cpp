/*
 * Checks how a CastableType turns text into an optional AnyDatabaseValue. Tables of type, text and
 * expected result go through one shared helper, which compares presence, kind and value in that
 * order; NaN and the millisecond timestamp are examined by hand. Booleans and numbers must match
 * in full, text-like kinds pass through as strings, dates and timestamps are held against
 * TemporalStringParser, and invalid or nested types give no value.
 */
#include "VornCore/Types/CastableType.h"
#include "VornCore/Values/AnyDatabaseValue.h"
#include "VornCore/Values/TemporalStringParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vorn;

namespace {

// One table row. An absent expected value means the text must be refused, which is not the same as
// a present value holding an empty string.
struct Reading {
    CastableType type;
    std::string text;
    std::optional<AnyDatabaseValue> expected;
};

// A fatal assertion in here returns from this helper alone, so the first row whose presence
// differs ends its table while the calling test goes on.
void expectReadings(const std::vector<Reading>& readings)
{
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.type.description() + " from \"" + r.text + "\"");
        const std::optional<AnyDatabaseValue> value = r.type.toDatabaseValue(r.text);
        // Presence has to agree before anything is dereferenced: past this line, a present value
        // implies that r.expected is present too.
        ASSERT_EQ(value.has_value(), r.expected.has_value());
        if (value) {
            EXPECT_EQ(value->kind(), r.expected->kind());
            EXPECT_EQ(*value, *r.expected);
        }
    }
}

const std::optional<AnyDatabaseValue> nothing = std::nullopt;

} // namespace

TEST(CastableTypeToDatabaseValue, BoolReadsOnlyLowerCaseWords)
{
    expectReadings({
        {CastableType::Bool(), "true", AnyDatabaseValue(true)},
        {CastableType::Bool(), "false", AnyDatabaseValue(false)},
        {CastableType::Bool(), "TRUE", nothing},
        {CastableType::Bool(), "1", nothing},
        {CastableType::Bool(), " true", nothing},
        {CastableType::Bool(), "", nothing},
    });
}

TEST(CastableTypeToDatabaseValue, IntegersReadSignedDecimalDigitsWithinTheKindsRange)
{
    // A single sign and leading zeros are accepted, then the range decides: TinyInt takes -128 but
    // neither 128 nor -129. Unsigned kinds allow a minus sign as well, so "-0" gives 0 while "-1"
    // falls below the range. The last row passes the length 2 to keep the NUL inside the text;
    // built from the bare literal, the string would end before it and read as 1.
    expectReadings({
        {CastableType::Integer(), "+12", AnyDatabaseValue(int32_t(12))},
        {CastableType::Integer(), "-0", AnyDatabaseValue(int32_t(0))},
        {CastableType::Integer(), "007", AnyDatabaseValue(int32_t(7))},
        {CastableType::Integer(), " 12", nothing},
        {CastableType::Integer(), "12 ", nothing},
        {CastableType::Integer(), "1.0", nothing},
        {CastableType::Integer(), "1,000", nothing},
        {CastableType::Integer(), "", nothing},
        {CastableType::Integer(), "+", nothing},
        {CastableType::Integer(), "-", nothing},
        {CastableType::Integer(), "+-1", nothing},
        {CastableType::Integer(), "0x10", nothing},
        {CastableType::Integer(), "2147483648", nothing},
        {CastableType::Integer(), "-2147483648", AnyDatabaseValue(int32_t(INT32_MIN))},
        {CastableType::TinyInt(), "128", nothing},
        {CastableType::TinyInt(), "-128", AnyDatabaseValue(int8_t(-128))},
        {CastableType::TinyInt(), "-129", nothing},
        {CastableType::SmallInt(), "32767", AnyDatabaseValue(int16_t(32767))},
        {CastableType::SmallInt(), "-32769", nothing},
        {CastableType::BigInt(), "-9223372036854775808", AnyDatabaseValue(int64_t(INT64_MIN))},
        {CastableType::BigInt(), "9223372036854775807", AnyDatabaseValue(int64_t(INT64_MAX))},
        {CastableType::BigInt(), "9223372036854775808", nothing},
        {CastableType::BigInt(), "-99999999999999999999999", nothing},
        {CastableType::UTinyInt(), "-1", nothing},
        {CastableType::UTinyInt(), "-0", AnyDatabaseValue(uint8_t(0))},
        {CastableType::UTinyInt(), "255", AnyDatabaseValue(uint8_t(255))},
        {CastableType::UTinyInt(), "256", nothing},
        {CastableType::USmallInt(), "65535", AnyDatabaseValue(uint16_t(65535))},
        {CastableType::UInteger(), "+4294967295", AnyDatabaseValue(uint32_t(4294967295U))},
        {CastableType::UInteger(), "4294967296", nothing},
        {CastableType::UBigInt(), "18446744073709551615", AnyDatabaseValue(uint64_t(UINT64_MAX))},
        {CastableType::UBigInt(), "18446744073709551616", nothing},
        {CastableType::Integer(), std::string("1\0", 2), nothing},
    });
}

TEST(CastableTypeToDatabaseValue, FloatsReadTheWholeTextInThePosixLocale)
{
    // Overflow differs from the integer kinds: "1e999" gives infinity instead of no value.
    // Hexadecimal floats count too, "0x1p3" being 1 times 2 to the power 3, or 8. Whitespace on
    // either side or a decimal comma refuses the whole text, so "1,5" does not come back as 1.
    expectReadings({
        {CastableType::Double(), "1e3", AnyDatabaseValue(1000.0)},
        {CastableType::Double(), "-2.5", AnyDatabaseValue(-2.5)},
        {CastableType::Double(), "+.5", AnyDatabaseValue(0.5)},
        {CastableType::Double(), "0x1p3", AnyDatabaseValue(8.0)},
        {CastableType::Double(), "inf", AnyDatabaseValue(HUGE_VAL)},
        {CastableType::Double(), "1e999", AnyDatabaseValue(HUGE_VAL)},
        {CastableType::Double(), " 1", nothing},
        {CastableType::Double(), "\t1", nothing},
        {CastableType::Double(), "1 ", nothing},
        {CastableType::Double(), "1,5", nothing},
        {CastableType::Double(), "", nothing},
        {CastableType::Double(), "abc", nothing},
        {CastableType::Float(), "0.1", AnyDatabaseValue(0.1f)},
        {CastableType::Float(), "1e3", AnyDatabaseValue(1000.0f)},
        {CastableType::Float(), "x", nothing},
    });
    // NaN is unequal to itself, so a table row would fail even for a correct result; std::isnan is
    // asked instead.
    const auto notANumber = CastableType::Double().toDatabaseValue("nan");
    ASSERT_TRUE(notANumber);
    ASSERT_NE(notANumber->as<double>(), nullptr);
    EXPECT_TRUE(std::isnan(*notANumber->as<double>()));
}

TEST(CastableTypeToDatabaseValue, TextKindsKeepTheTextUnchecked)
{
    // Nothing is validated against the type: "twelve" passes despite precision 10 and scale 2, and
    // "25:99" is kept as a Time.
    const CastableType decimal(CastableTypeId::Decimal, ExtraTypeInfo {.precision = 10, .scale = 2});
    expectReadings({
        {CastableType::String(), " any text ", AnyDatabaseValue(std::string(" any text "))},
        {CastableType::String(), "", AnyDatabaseValue(std::string())},
        {decimal, "twelve", AnyDatabaseValue(std::string("twelve"))},
        {CastableType(CastableTypeId::Decimal), "1.25", AnyDatabaseValue(std::string("1.25"))},
        {CastableType::Time(), "25:99", AnyDatabaseValue(std::string("25:99"))},
        {CastableType::TimeTZ(), "12:00+02", AnyDatabaseValue(std::string("12:00+02"))},
    });
}

TEST(CastableTypeToDatabaseValue, DatesAndTimestampsGoThroughTheTemporalParser)
{
    const std::vector<CastableTypeId> temporal = {CastableTypeId::Date, CastableTypeId::Timestamp,
        CastableTypeId::TimestampS, CastableTypeId::TimestampMS, CastableTypeId::TimestampNS, CastableTypeId::TimestampTZ};
    for (CastableTypeId id : temporal) {
        SCOPED_TRACE(rawValue(id));
        // The two bad texts matter as much as the good ones, because both sides must then agree on
        // having no value.
        for (const char* text : {"2024-03-01", "2024-03-01T12:30:45.123Z", "not a date", ""}) {
            const auto mine = CastableType(id).toDatabaseValue(text);
            const auto parsers = TemporalStringParser::value(text, id);
            ASSERT_EQ(mine.has_value(), parsers.has_value()) << text;
            if (mine) {
                EXPECT_EQ(*mine, *parsers) << text;
            }
        }
    }
    const auto millis = CastableType::TimestampMS().toDatabaseValue("2024-03-01T12:30:45.5");
    ASSERT_TRUE(millis);
    ASSERT_NE(millis->as<HighPrecisionDate>(), nullptr);
    // 12:30:45 UTC on that day is 1709296245 seconds after 1970; times 1000, plus 500 for the half
    // second, gives this count.
    EXPECT_EQ(millis->as<HighPrecisionDate>()->underlyingValue(), 1709296245500);
}

TEST(CastableTypeToDatabaseValue, InvalidArraysAndListsReadNothing)
{
    // The list has a String element type, so it is refused even though its type is fully
    // described.
    const CastableType list(CastableTypeId::List, ExtraTypeInfo {.nestedType = CastableType::String()});
    for (const CastableType& type : {CastableType(CastableTypeId::Invalid), list, CastableType(CastableTypeId::Array)})
        for (const char* text : {"", "[1, 2]", "x"})
            EXPECT_FALSE(type.toDatabaseValue(text)) << type.description() << " " << text;
}

/*
 * Checks AnyDatabaseValue from construction through text output, equality, typed access and JSON,
 * then Decimal parsing and printing. Most tests walk a table of values and expected results, with
 * the current row named in the failure trace. Text must not depend on the locale, so some tests
 * switch ICU's process-wide default through a guard object that restores it on leaving the scope.
 * Equality needs equal kinds, which makes the JSON tests strict: a number that reads back as
 * another kind counts as different.
 */
#include "VornCore/Values/AnyDatabaseValue.h"

#include "VornCore/Foundation/Json.h"
#include "Foundation/DecodingMessage.h"
#include "Values/ValuePrinting.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace vorn;

namespace {

// Sets the ICU default locale for one test and restores the previous one.
class ScopedLocale {
public:
    // The old default is captured in the initializer list, before the body replaces it; the other
    // way round, the destructor would restore the test's own locale.
    explicit ScopedLocale(const char* name)
        : m_previous(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~ScopedLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_previous, status);
    }

private:
    // Held by value, so it stays valid while the default is something else.
    icu::Locale m_previous;
};

std::string readError(const Json& value)
{
    return vorn::testing::decodingMessageOf([&] { (void)AnyDatabaseValue::fromJson(value); }, "no error");
}

// Half an hour before midnight UTC, so formatting in a zone an hour ahead would show March 6 and
// give itself away.
const Date k20240305At2330 = Date::fromSecondsSince1970(1709681400); // 2024-03-05 23:30:00 UTC

} // namespace

TEST(AnyDatabaseValue, ToStringOfEachKind)
{
    const ScopedLocale english("en_US");
    struct Case {
        AnyDatabaseValue value;
        const char* text;
    };
    // Floating-point text has the fewest digits that still identify the value: 0.1 + 0.2 needs 17
    // digits, and 0.1F prints as 0.1 because it is judged as a float, not widened first. Small and
    // large magnitudes switch to an exponent, as 0.0001 against 9.9e-05 and 1e15 against 1e+17
    // show. Times before 1970 round down, so -0.5 seconds falls in 23:59:59 of the day before, not
    // in 00:00:00.
    const Case cases[] = {
        {AnyDatabaseValue(PlatformInt {-7}), "-7"},
        {AnyDatabaseValue(int8_t(-128)), "-128"},
        {AnyDatabaseValue(uint8_t(255)), "255"},
        {AnyDatabaseValue(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {AnyDatabaseValue(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {AnyDatabaseValue(3.0), "3.0"},
        {AnyDatabaseValue(-42.0), "-42.0"},
        {AnyDatabaseValue(-0.0), "-0.0"},
        {AnyDatabaseValue(1e17), "1e+17"},
        {AnyDatabaseValue(1e15), "1000000000000000.0"},
        {AnyDatabaseValue(0.1), "0.1"},
        {AnyDatabaseValue(1234.5), "1234.5"},
        {AnyDatabaseValue(0.1 + 0.2), "0.30000000000000004"},
        {AnyDatabaseValue(14998.95), "14998.95"},
        {AnyDatabaseValue(14998.949999999999), "14998.949999999999"},
        {AnyDatabaseValue(0.0001), "0.0001"},
        {AnyDatabaseValue(0.000099), "9.9e-05"},
        {AnyDatabaseValue(1.0 / 3.0), "0.3333333333333333"},
        {AnyDatabaseValue(1e20), "1e+20"},
        {AnyDatabaseValue(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {AnyDatabaseValue(-std::numeric_limits<double>::infinity()), "-inf"},
        {AnyDatabaseValue(2.0F), "2.0"},
        {AnyDatabaseValue(1e7F), "10000000.0"},
        {AnyDatabaseValue(1.5F), "1.5"},
        {AnyDatabaseValue(0.1F), "0.1"},
        {AnyDatabaseValue(1e-5F), "1e-05"},
        {AnyDatabaseValue(std::numeric_limits<float>::quiet_NaN()), "nan"},
        {AnyDatabaseValue("héllo"), "héllo"},
        {AnyDatabaseValue(true), "true"},
        {AnyDatabaseValue(false), "false"},
        {AnyDatabaseValue(Date {}), "2001-01-01 00:00:00 +0000"},
        {AnyDatabaseValue(Date::fromSecondsSince1970(-0.5)), "1969-12-31 23:59:59 +0000"},
        {AnyDatabaseValue(*Decimal::fromString("12.50")), "12.5"},
        {AnyDatabaseValue(DatabaseValueList {}), "[]"},
        {AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int64_t(1)), AnyDatabaseValue("a")}), "[1, a]"},
        // A text that would read as something else inside a list is quoted.
        {AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue("a, b"), AnyDatabaseValue("NULL"), AnyDatabaseValue(""),
             AnyDatabaseValue("it's"), AnyDatabaseValue(19.0)}),
            "['a, b', 'NULL', '', 'it\\'s', 19.0]"},
        {AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int8_t(1)),
             AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int8_t(2)), AnyDatabaseValue(int8_t(3))})}),
            "[1, [2, 3]]"},
        {AnyDatabaseValue(HighPrecisionDate(DatePrecision::milliseconds, -500)), "1969-12-31 23:59:59.500"},
        {AnyDatabaseValue(Time(-1)), "-00:00:00.000001"},
        {AnyDatabaseValue(TimeWithTimeZone::fromTime(Time(0), 3600)), "00:00:00.000000+01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

// One value reads alike for every user: the text is the engine's, which
// knows no locale.
TEST(AnyDatabaseValue, DoubleTextIsTheSameInEveryLocale)
{
    // German number formatting uses a decimal comma and groups with dots, so a locale-aware path
    // would turn 1234.5 into 1.234,5.
    const ScopedLocale german("de_DE");
    EXPECT_EQ(AnyDatabaseValue(0.1).toString(), "0.1");
    EXPECT_EQ(AnyDatabaseValue(1234.5).toString(), "1234.5");
    EXPECT_EQ(AnyDatabaseValue(1234.0).toString(), "1234.0");
    EXPECT_EQ(AnyDatabaseValue(0.5F).toString(), "0.5");
}

TEST(AnyDatabaseValue, DoubleTextIsSafeFromManyThreads)
{
    // Declared before the threads and therefore destroyed after them, so the default locale stays
    // put while they run.
    const ScopedLocale english("en_US");
    std::vector<std::thread> threads;
    // Mismatches are counted atomically by the workers and asserted once on the main thread.
    std::atomic<int> wrong {0};
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it; wrong can be a reference
        // since the threads are joined before it goes out of scope.
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 500; ++i) {
                // Multiples of one eighth are exact in binary, so the decimal text has no rounding
                // tail. With t = 2 and i = 5, x is 3.375; the next line builds 2 + 5 / 4 = 3 by
                // integer division, and 5 % 4 = 1 selects "375".
                const double x = t + i / 4.0 + 0.125;
                const std::string expected = std::to_string(t + i / 4) + "." + (i % 4 == 0 ? "125" : i % 4 == 1 ? "375" : i % 4 == 2 ? "625" : "875");
                if (AnyDatabaseValue(x).toString() != expected)
                    ++wrong;
            }
        });
    }
    // Joining comes before reading the counter, or late mismatches would be missed; destroying a
    // thread that is still joinable would also end the process.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(AnyDatabaseValue, ToStringAsColumnTypeFormatsDatesInUtc)
{
    const AnyDatabaseValue date(k20240305At2330);
    EXPECT_EQ(date.toString(CastableTypeId::Date), "2024-03-05");
    for (const CastableTypeId type : {CastableTypeId::Timestamp, CastableTypeId::TimestampS, CastableTypeId::TimestampMS,
             CastableTypeId::TimestampNS, CastableTypeId::TimestampTZ})
        EXPECT_EQ(date.toString(type), "2024-03-05 23:30:00");
    // A column type that is not a date or timestamp falls back to the plain text, offset included.
    EXPECT_EQ(date.toString(CastableTypeId::String), date.toString());
    // Twelve hours before 1970 is noon on December 31; dividing by 86400 and truncating toward
    // zero would wrongly give 1970-01-01.
    EXPECT_EQ(AnyDatabaseValue(Date::fromSecondsSince1970(-43200)).toString(CastableTypeId::Date), "1969-12-31");

    // The column type affects Date values but not this kind, which keeps its time and six
    // fractional digits even for a Date column. The LL suffix matters, as the product does not fit
    // in 32 bits.
    const AnyDatabaseValue timestamp(HighPrecisionDate(DatePrecision::microseconds, 1709681400LL * 1000000));
    EXPECT_EQ(timestamp.toString(CastableTypeId::Date), "2024-03-05 23:30:00.000000");
    EXPECT_EQ(AnyDatabaseValue(int8_t(5)).toString(CastableTypeId::Date), "5");
}

TEST(AnyDatabaseValue, EqualityNeedsTheSameKind)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(AnyDatabaseValue(int8_t(1)), AnyDatabaseValue(int16_t(1)));
    // Both hold 5 in an integer, yet PlatformInt is a kind of its own and does not equal int64_t.
    EXPECT_NE(AnyDatabaseValue(PlatformInt {5}), AnyDatabaseValue(int64_t(5)));
    EXPECT_EQ(AnyDatabaseValue(PlatformInt {5}), AnyDatabaseValue(PlatformInt {5}));
    EXPECT_NE(AnyDatabaseValue(1.5F), AnyDatabaseValue(1.5));
    EXPECT_EQ(AnyDatabaseValue(0.0), AnyDatabaseValue(-0.0));
    EXPECT_NE(AnyDatabaseValue(nan), AnyDatabaseValue(nan));
    EXPECT_NE(AnyDatabaseValue("1"), AnyDatabaseValue(int8_t(1)));
    EXPECT_EQ(AnyDatabaseValue(k20240305At2330), AnyDatabaseValue(k20240305At2330));
    // Decimals compare by numeric value, so the trailing zero has no effect.
    EXPECT_EQ(AnyDatabaseValue(*Decimal::fromString("1.50")), AnyDatabaseValue(*Decimal::fromString("1.5")));
    // Precision is not part of the identity either: 1000 milliseconds and 1000000 microseconds are
    // the same instant.
    EXPECT_EQ(AnyDatabaseValue(HighPrecisionDate(DatePrecision::milliseconds, 1000)),
        AnyDatabaseValue(HighPrecisionDate(DatePrecision::microseconds, 1000000)));
    EXPECT_NE(AnyDatabaseValue(Time(5)), AnyDatabaseValue(Time(6)));
}

TEST(AnyDatabaseValue, StringsCompareByCanonicalEquivalence)
{
    // The left side is one code point, the right side an e followed by a combining acute accent. A
    // byte comparison would call them different.
    EXPECT_EQ(AnyDatabaseValue("caf\u00e9"), AnyDatabaseValue("cafe\u0301"));
    EXPECT_EQ(AnyDatabaseValue("\u212a"), AnyDatabaseValue("K")); // Kelvin sign decomposes to K
    EXPECT_NE(AnyDatabaseValue("cafe"), AnyDatabaseValue("caf\u00e9"));
    EXPECT_NE(AnyDatabaseValue("abc"), AnyDatabaseValue("abd"));
    EXPECT_NE(AnyDatabaseValue("\ufb01"), AnyDatabaseValue("fi")); // compatibility only, not canonical
}

TEST(AnyDatabaseValue, ListsCompareElementByElement)
{
    const auto list = [](std::initializer_list<AnyDatabaseValue> elements) { return AnyDatabaseValue(DatabaseValueList(elements)); };
    const AnyDatabaseValue a = list({AnyDatabaseValue(int8_t(1)), AnyDatabaseValue("x")});
    const AnyDatabaseValue copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_EQ(a, list({AnyDatabaseValue(int8_t(1)), AnyDatabaseValue("x")}));
    EXPECT_NE(a, list({AnyDatabaseValue("x"), AnyDatabaseValue(int8_t(1))}));
    EXPECT_NE(a, list({AnyDatabaseValue(int8_t(1))}));
    EXPECT_NE(a, list({AnyDatabaseValue(int16_t(1)), AnyDatabaseValue("x")}));
    const AnyDatabaseValue withNan = list({AnyDatabaseValue(std::numeric_limits<double>::quiet_NaN())});
    const AnyDatabaseValue sameList = withNan;
    // A copied list must still compare its elements, since NaN differs from itself; a shortcut
    // that treats shared storage as equal would break this.
    EXPECT_NE(withNan, sameList);
}

TEST(AnyDatabaseValue, AsAnswersOnlyForTheExactKind)
{
    const AnyDatabaseValue platform(PlatformInt {3});
    EXPECT_EQ(platform.kind(), AnyDatabaseValue::Kind::platformInt);
    ASSERT_NE(platform.as<PlatformInt>(), nullptr);
    EXPECT_EQ(platform.as<PlatformInt>()->value, 3);
    // Access does not convert between kinds: a mismatch gives a null pointer, even where the
    // number would fit. Callers therefore check the pointer or the kind before dereferencing.
    EXPECT_EQ(platform.as<int64_t>(), nullptr);
    const AnyDatabaseValue text(std::string("t"));
    EXPECT_TRUE(text.isString());
    EXPECT_FALSE(platform.isString());
    EXPECT_EQ(*text.as<std::string>(), "t");
    const AnyDatabaseValue list(DatabaseValueList {text});
    ASSERT_NE(list.as<DatabaseValueList>(), nullptr);
    EXPECT_EQ(list.as<DatabaseValueList>()->size(), 1U);
    EXPECT_EQ(list.kind(), AnyDatabaseValue::Kind::list);
    EXPECT_EQ(AnyDatabaseValue(3.0F).as<double>(), nullptr);
}

TEST(AnyDatabaseValue, WritesTheBareValue)
{
    struct Case {
        AnyDatabaseValue value;
        const char* json;
    };
    // A Date is written as seconds since the start of 2001, which is 978307200 seconds after 1970,
    // so the row with 10.5 added gives 10.5. The kind is not recorded in the JSON: int8_t 5
    // becomes a bare 5, and float and double 1.5 look alike.
    const Case cases[] = {
        {AnyDatabaseValue(PlatformInt {-3}), "-3"},
        {AnyDatabaseValue(int8_t(5)), "5"},
        {AnyDatabaseValue(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {AnyDatabaseValue(1.5), "1.5"},
        {AnyDatabaseValue(1.5F), "1.5"},
        {AnyDatabaseValue("a\"b"), R"("a\"b")"},
        {AnyDatabaseValue(true), "true"},
        {AnyDatabaseValue(Date::fromSecondsSince1970(978307200 + 10.5)), "10.5"},
        {AnyDatabaseValue(*Decimal::fromString("-12.50")), "-12.5"},
        {AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int8_t(1)), AnyDatabaseValue("a")}), R"([1,"a"])"},
        {AnyDatabaseValue(HighPrecisionDate(DatePrecision::milliseconds, 5)), R"({"precision":{"milliseconds":{}},"underlyingValue":5})"},
        {AnyDatabaseValue(Time(9)), R"({"underlyingValue":9})"},
        {AnyDatabaseValue(TimeWithTimeZone(7)), R"({"bits":7})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(c.value.toJson().dump(), c.json);
    }
}

TEST(AnyDatabaseValue, WritingANonFiniteNumberFails)
{
    // JSON has no notation for NaN or infinity, so writing throws instead of putting null in their
    // place. The list cases show that one bad element fails the whole write.
    EXPECT_THROW((void)AnyDatabaseValue(std::numeric_limits<double>::quiet_NaN()).toJson(), EncodingError);
    EXPECT_THROW((void)AnyDatabaseValue(std::numeric_limits<float>::infinity()).toJson(), EncodingError);
    EXPECT_THROW((void)AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(std::nan(""))}).toJson(), EncodingError);
    EXPECT_THROW((void)toJson(std::vector<OptionalDatabaseValue> {AnyDatabaseValue(std::nan(""))}), EncodingError);
}

TEST(AnyDatabaseValue, ReadingPicksTheFirstKindThatFits)
{
    struct Case {
        const char* json;
        AnyDatabaseValue expected;
    };
    // Integers take the narrowest signed width that holds them, so 300 becomes int16_t and not
    // uint16_t; uint64_t comes in once int64_t is exceeded. A whole number such as 5.0 counts as
    // an integer. Fractions become float only if nothing is lost: 1.5 is exact, while 0.1 stays a
    // double. An object with both precision and underlyingValue must not be taken for a Time,
    // which has underlyingValue alone.
    const Case cases[] = {
        {"5", AnyDatabaseValue(int8_t(5))},
        {"-128", AnyDatabaseValue(int8_t(-128))},
        {"300", AnyDatabaseValue(int16_t(300))},
        {"70000", AnyDatabaseValue(int32_t(70000))},
        {"1099511627776", AnyDatabaseValue(int64_t(1099511627776))},
        {"9223372036854775808", AnyDatabaseValue(uint64_t(9223372036854775808ULL))},
        {"18446744073709551615", AnyDatabaseValue(std::numeric_limits<uint64_t>::max())},
        {"5.0", AnyDatabaseValue(int8_t(5))},
        {"1.5", AnyDatabaseValue(1.5F)},
        {"0.1", AnyDatabaseValue(0.1)},
        {"1e300", AnyDatabaseValue(1e300)},
        {"1e-300", AnyDatabaseValue(1e-300)},
        {R"("2024-01-02")", AnyDatabaseValue("2024-01-02")},
        {"true", AnyDatabaseValue(true)},
        {R"({"precision":{"nanoseconds":{}},"underlyingValue":7})", AnyDatabaseValue(HighPrecisionDate(DatePrecision::nanoseconds, 7))},
        {R"({"underlyingValue":7})", AnyDatabaseValue(Time(7))},
        {R"({"bits":7})", AnyDatabaseValue(TimeWithTimeZone(7))},
        {R"([1,"a",[true]])", AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(int8_t(1)), AnyDatabaseValue("a"),
                                   AnyDatabaseValue(DatabaseValueList {AnyDatabaseValue(true)})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const AnyDatabaseValue read = AnyDatabaseValue::fromJson(Json::parse(c.json));
        EXPECT_EQ(read.kind(), c.expected.kind());
        EXPECT_EQ(read, c.expected);
    }
}

// Equality also demands the same kind, so 0.1F has to be written with its widened digits; the
// short text 0.1 would read back as a double and fail.
TEST(AnyDatabaseValue, ValuesSurviveAWriteAndReadByValue)
{
    // Kinds may narrow (a 64-bit 5 comes back 8-bit), but a number never
    // comes back as a different number.
    for (const AnyDatabaseValue& value : {AnyDatabaseValue(0.1), AnyDatabaseValue(0.1F), AnyDatabaseValue(1e300),
             AnyDatabaseValue(-2.5F), AnyDatabaseValue(123456.789)}) {
        SCOPED_TRACE(value.toString());
        // Going through dump and parse tests the printed digits as well, not just the in-memory
        // Json number.
        const AnyDatabaseValue read = AnyDatabaseValue::fromJson(Json::parse(value.toJson().dump()));
        EXPECT_EQ(read, value);
    }
}

TEST(AnyDatabaseValue, ReadingFailsForUnknownShapes)
{
    // Partial objects fail like unknown ones, and the null inside [1,null] rejects the whole list
    // instead of being skipped.
    for (const char* json : {"null", "{}", R"({"precision":{},"underlyingValue":5})", R"({"precision":{"milliseconds":{}}})",
             R"({"name":"x"})", R"({"bits":-1})", "[1,null]"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(readError(Json::parse(json)), "Unknown database value type");
    }
    // Each pass wraps the previous array in another one. Reading such depth has to end in a
    // DecodingError, not in exhausting the stack through recursion.
    Json deep = Json::array();
    for (int i = 0; i < 1000; ++i)
        deep = Json::array({deep});
    EXPECT_THROW(AnyDatabaseValue::fromJson(deep), DecodingError);
}

TEST(AnyDatabaseValue, OptionalListsWriteAbsentValuesAsNull)
{
    // Null stands for an absent value in this list form, whereas AnyDatabaseValue::fromJson
    // refuses null, both alone and inside a list.
    const std::vector<OptionalDatabaseValue> values = {AnyDatabaseValue(int8_t(1)), std::nullopt, AnyDatabaseValue("x")};
    const Json json = toJson(values);
    EXPECT_EQ(json.dump(), R"([1,null,"x"])");
    EXPECT_EQ(optionalValuesFromJson(json), values);
    EXPECT_TRUE(optionalValuesFromJson(Json::array()).empty());
    EXPECT_THROW(optionalValuesFromJson(Json::object()), DecodingError);
    // Allowing null does not loosen the other elements: an empty object still fails.
    EXPECT_THROW(optionalValuesFromJson(Json::parse(R"([{}])")), DecodingError);
}

TEST(Decimal, ReadsAndWritesPlainNotation)
{
    struct Case {
        const char* text;
        const char* description;
    };
    // Output has no exponent and no trailing fractional zeros: 1.2e5 becomes 120000 and 7E-3
    // becomes 0.007. Negative zero loses its sign here, unlike a double, which prints -0.0.
    const Case cases[] = {
        {"12.50", "12.5"}, {"-0.001", "-0.001"}, {"1.2e5", "120000"}, {"+.5", "0.5"}, {"-0", "0"}, {"000", "0"}, {"7E-3", "0.007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decimal = Decimal::fromString(c.text);
        ASSERT_TRUE(decimal);
        EXPECT_EQ(decimal->description(), c.description);
    }
    // A sign or point without digits, an exponent without digits, a leading space and an exponent
    // as large as 99999 all give no value.
    for (const char* bad : {"", "-", ".", "1.2.3", "1e", "abc", "1e99999", " 1"})
        EXPECT_FALSE(Decimal::fromString(bad)) << bad;
    // Zeros before the decimal point are significant and must survive the trimming that turns
    // 12.50 into 12.5.
    EXPECT_EQ(Decimal(-1200).description(), "-1200");
    EXPECT_EQ(Decimal(1200), *Decimal::fromString("1.2e3"));
}

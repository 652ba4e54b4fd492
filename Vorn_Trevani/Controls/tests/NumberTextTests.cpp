/*
 * Checks the three steps a number passes through around a text field: reading text into an
 * optional double, writing a double in decimal or whole form, and clamping or rounding it. Reading
 * and writing are table driven, while the clamping test concentrates on infinities and NaN, which
 * must not come out of the clamp.
 */
#include "VornTrevani/Controls/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace vorn {
namespace {

struct ReadCase {
    const char* name;
    const char* text;
    // nullopt means that the text is refused, which differs from a text that reads as 0.
    std::optional<double> expected;
};

class NumberReading : public testing::TestWithParam<ReadCase> {};

TEST_P(NumberReading, ReadsOnlyPlainCLocaleLiterals)
{
    const ReadCase& c = GetParam();
    const std::optional<double> read = readNumber(QString::fromUtf8(c.text));
    // Must be an ASSERT: once both sides agree on having a value, testing one of them is enough to
    // dereference both.
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
    if (read) {
        EXPECT_EQ(*read, *c.expected);
    }
}

// The whole text must be a literal, so blanks, units and a dangling exponent are refused. Range
// errors are treated unevenly: 1e400 is too large and refused, but 1e-400 is too small and reads
// as 0.0.
INSTANTIATE_TEST_SUITE_P(Cases, NumberReading,
    testing::Values(ReadCase {"point", "1.5", 1.5}, ReadCase {"comma", "1,5", std::nullopt},
        ReadCase {"exponent", "1e2", 100.0}, ReadCase {"signedExponent", "-2.5E-1", -0.25},
        ReadCase {"plusSign", "+3", 3.0}, ReadCase {"leadingPoint", ".5", 0.5}, ReadCase {"trailingPoint", "5.", 5.0},
        ReadCase {"nan", "nan", std::nullopt}, ReadCase {"NaN", "NaN", std::nullopt}, ReadCase {"inf", "inf", std::nullopt},
        ReadCase {"infinity", "-Infinity", std::nullopt}, ReadCase {"hexFloat", "0x1p3", std::nullopt},
        ReadCase {"overflow", "1e400", std::nullopt}, ReadCase {"underflow", "1e-400", 0.0},
        ReadCase {"leadingBlank", " 1", std::nullopt}, ReadCase {"trailingBlank", "1 ", std::nullopt},
        ReadCase {"loneMinus", "-", std::nullopt}, ReadCase {"empty", "", std::nullopt},
        ReadCase {"danglingExponent", "1e", std::nullopt}, ReadCase {"unit", "12px", std::nullopt},
        ReadCase {"arabicDigit", "\u0661", std::nullopt}, ReadCase {"largeButFinite", "1e300", 1e300}),
    [](const auto& row) { return std::string(row.param.name); });

struct TextCase {
    const char* name;
    double value;
    bool showsDecimal;
    const char* text;
};

class NumberWriting : public testing::TestWithParam<TextCase> {};

TEST_P(NumberWriting, WritesDecimalOrWholeForms)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(numberText(c.value, c.showsDecimal), QString::fromUtf8(c.text));
}

// The decimal form keeps ".0" on whole numbers up to 2^53 - 1 = 9007199254740991, while 1e16 is
// already written with an exponent. The whole form cuts toward zero, so -2.9 gives -2, and it
// stops at the int64 limits instead of overflowing.
INSTANTIATE_TEST_SUITE_P(Cases, NumberWriting,
    testing::Values(TextCase {"wholeKeepsAFraction", 3, true, "3.0"}, TextCase {"quarter", 0.25, true, "0.25"},
        TextCase {"twelve", 12, true, "12.0"}, TextCase {"tiny", 0.00001, true, "1e-05"},
        TextCase {"hugeFrom2To53", 1e16, true, "1e+16"}, TextCase {"belowTwoTo53", 9007199254740991.0, true, "9007199254740991.0"},
        TextCase {"shortestRoundTrip", 0.1 + 0.2, true, "0.30000000000000004"}, TextCase {"zero", 0, true, "0.0"},
        TextCase {"truncatesDown", 2.9, false, "2"}, TextCase {"truncatesTowardZero", -2.9, false, "-2"},
        TextCase {"wholeTwelve", 12.7, false, "12"}, TextCase {"aboveInt64", 1e300, false, "9223372036854775807"},
        TextCase {"belowInt64", -1e300, false, "-9223372036854775808"},
        TextCase {"noNumberIsZero", std::numeric_limits<double>::quiet_NaN(), false, "0"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(NumberClamping, NeverLetsANonFiniteValueThrough)
{
    EXPECT_EQ(clampNumber(150, 0, 100), 100);
    EXPECT_EQ(clampNumber(-5, 0, 100), 0);
    EXPECT_EQ(clampNumber(0, 0, 100), 0) << "a number equal to the minimum gives the minimum";
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinite or NaN bounds cannot limit anything, so the result must be finite even when no
    // bound is usable.
    EXPECT_TRUE(std::isfinite(clampNumber(inf, -inf, inf)));
    EXPECT_TRUE(std::isfinite(clampNumber(-inf, nan, nan)));
    // NaN falls back to the minimum when that is finite, here 1, and to 0 when the minimum is
    // infinite, as on the next line.
    EXPECT_EQ(clampNumber(nan, 1, 400), 1);
    EXPECT_EQ(clampNumber(nan, -inf, inf), 0);
    EXPECT_EQ(roundedToInt(359.6), 360);
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(roundedToInt(2.5), 3);
    EXPECT_EQ(roundedToInt(-2.5), -3);
    EXPECT_EQ(roundedToInt(nan), 0);
}

} // namespace
} // namespace vorn

/*
 * Checks colorFromHex for std::string_view and for QString: one table of texts runs through both
 * forms, so they must agree, and a second test adds the exact ends and characters outside ASCII.
 * Blanks around the text and each # are dropped, and six or eight digits in either letter case
 * must remain.
 */
#include "VornTrevani/Distributions/HexColor.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorn {
namespace {

struct HexCase {
    const char* name;
    std::string text;
    std::optional<chart::Color> expected;
};

class HexColorReading : public testing::TestWithParam<HexCase> {};

TEST_P(HexColorReading, ReadsSixOrEightDigitsAndNothingElse)
{
    const HexCase& c = GetParam();
    EXPECT_EQ(colorFromHex(std::string_view(c.text)), c.expected);
    EXPECT_EQ(colorFromHex(QString::fromStdString(c.text)), c.expected);
}

// The hexadecimal byte 80 as a colour component: 128 / 255, about 0.502.
constexpr double third = 128.0 / 255;

// The name of each row becomes part of its test's name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, HexColorReading,
    testing::Values(HexCase {"sixDigitsAmidBlanks", " #61aef0\n", chart::Color::srgb(0x61 / 255.0, 0xae / 255.0, 0xf0 / 255.0)},
        HexCase {"redWithHalfAlpha", "#FF000080", chart::Color::srgb(1, 0, 0, third)},
        HexCase {"greenWithoutHash", " 00ff00 ", chart::Color::srgb(0, 1, 0)},
        HexCase {"everyHashIsDropped", "##80#8080", chart::Color::srgb(third, third, third)},
        HexCase {"middleGrey", "808080", chart::Color::srgb(third, third, third)},
        HexCase {"fiveDigits", "#61AEF", std::nullopt}, HexCase {"threeDigits", "#FFF", std::nullopt},
        HexCase {"notADigitFirst", "GG0000", std::nullopt},
        HexCase {"notADigitLast", "12345G", std::nullopt}, HexCase {"empty", "", std::nullopt},
        HexCase {"sevenDigits", "#1234567", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HexColorReading, WhiteAndBlackAreExactAndNonAsciiIsRefused)
{
    EXPECT_EQ(colorFromHex(std::string_view("FFFFFF")), chart::Color::srgb(1, 1, 1));
    EXPECT_EQ(colorFromHex(std::string_view("000000")), chart::Color::srgb(0, 0, 0));
    EXPECT_EQ(colorFromHex(QStringLiteral("\u00A0FFFFFF\u00A0")), chart::Color::srgb(1, 1, 1));
    // U+0661 is a decimal digit in Unicode but not a hexadecimal one here, so a general digit test
    // would wrongly accept this text.
    EXPECT_EQ(colorFromHex(QStringLiteral("FFFFF\u0661")), std::nullopt);
}

} // namespace
} // namespace vorn

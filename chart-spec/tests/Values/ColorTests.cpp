/*
 * Checks a colour in its two text forms, hex strings and JSON objects, and in comparison and
 * hashing. Two parameterised suites cover the hex parser and the hex printer separately, and a
 * later test joins them by parsing and printing the same text. The JSON tests show that components
 * outside 0...1 pass through unchanged, so clamping happens in the hex printer and not on reading
 * or writing JSON. Non-finite components can exist in memory but make encoding throw.
 */
#include "ChartSpec/Support/Hashing.h"
#include "ChartSpec/Values/Color.h"

#include "ChartSpecTestSupport.h"

#include <cmath>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// A hex text and the colour it stands for; std::nullopt marks a text that must be refused.
struct HexCase {
    const char* text;
    std::optional<Color> color;
};

class ColorFromHex : public ::testing::TestWithParam<HexCase> { };

TEST_P(ColorFromHex, ReadsTheThreeFormsAndNothingElse)
{
    // Both sides are optionals, so one comparison covers success and refusal alike. The streamed
    // text names the failing case.
    EXPECT_EQ(Color::fromHexString(GetParam().text), GetParam().color) << GetParam().text;
}

// Three, six and eight digits are read, with alpha in the last pair: "#00000080" is black at
// 128/255, and "#ff000000" is fully transparent red. Four, five and seven digits are refused, as
// are a missing # and a leading space. The plus sign is tolerated in pairs but not in the
// three-digit form, hence the refusal of "#+ab".
INSTANTIATE_TEST_SUITE_P(Texts, ColorFromHex,
    ::testing::Values(HexCase {"#FFF", Color::srgb(1, 1, 1)}, HexCase {"#fff", Color::srgb(1, 1, 1)},
        HexCase {"#ffffff", Color::srgb(1, 1, 1)}, HexCase {"#0A0b0C", Color::srgb(10 / 255.0, 11 / 255.0, 12 / 255.0)},
        HexCase {"#00000080", Color::srgb(0, 0, 0, 128 / 255.0)}, HexCase {"#ff000000", Color::srgb(1, 0, 0, 0)},
        // The standard integer parse takes a leading "+" in a pair.
        HexCase {"#+f+f+f", Color::srgb(15 / 255.0, 15 / 255.0, 15 / 255.0)}, HexCase {"ffffff", std::nullopt},
        HexCase {"", std::nullopt}, HexCase {"#", std::nullopt}, HexCase {"#ffff", std::nullopt},
        HexCase {"#fffff", std::nullopt}, HexCase {"#fffffff", std::nullopt}, HexCase {"#gg0000", std::nullopt},
        HexCase {"##12345", std::nullopt}, HexCase {" #ffffff", std::nullopt}, HexCase {"#+ab", std::nullopt}));

// A colour and the exact hex text it must print.
struct HexTextCase {
    Color color;
    const char* text;
};

class ColorHexString : public ::testing::TestWithParam<HexTextCase> { };

TEST_P(ColorHexString, PrintsSixDigitsWhenOpaqueElseEight)
{
    EXPECT_EQ(GetParam().color.hexString(), GetParam().text);
}

// Each component is scaled by 255 and rounded: 0.5 gives 127.5, which prints as 80 (128). An alpha
// of 0.999 rounds to ff but is still below 1, so the eight-digit form is used; 1.5 counts as
// opaque and prints six digits.
INSTANTIATE_TEST_SUITE_P(Colors, ColorHexString,
    ::testing::Values(HexTextCase {Color::srgb(1, 0.5, 0), "#ff8000"}, HexTextCase {Color::srgb(1, 0.5, 0, 0.5), "#ff800080"},
        HexTextCase {Color::srgb(1, 0, 0), "#ff0000"},
        // The form follows alpha itself, not its byte.
        HexTextCase {Color::srgb(0, 0, 0, 0.999), "#000000ff"}, HexTextCase {Color::srgb(0, 0, 0, 1.5), "#000000"},
        // Components outside 0...1 (decoded charts) are clamped, NaN counts as 0.
        HexTextCase {Color::srgb(1.5, -0.2, NAN, 1), "#ff0000"}, HexTextCase {Color::srgb(0, 0, 0, NAN), "#00000000"}));

TEST(Color, SixAndEightDigitTextsComeBackInLowerCase)
{
    for (const char* text : {"#A1B2C3", "#a1b2c380", "#00000000", "#FFFFFF"}) {
        const auto color = Color::fromHexString(text);
        // ASSERT leaves the test here if parsing failed, which keeps the dereference below from
        // touching an empty optional.
        ASSERT_TRUE(color) << text;
        std::string lower(text);
        for (char& c : lower)
            c = char(std::tolower(c));
        // The printer writes lower case, so the upper-case inputs are compared after lowering
        // them.
        EXPECT_EQ(color->hexString(), lower);
    }
    // Eight digits ending in ff come back in the six-digit form.
    EXPECT_EQ(Color::fromHexString("#123456ff")->hexString(), "#123456");
}

TEST(Color, JsonObjectHasFourComponentsAndAlphaDefaultsToOne)
{
    // Alpha is written even when it is 1, unlike in the hex form.
    EXPECT_EQ(encoded(Color::srgb(0.35, 0.34, 0.84)), R"({"r":0.35,"g":0.34,"b":0.84,"a":1})");
    EXPECT_EQ(decoded<Color>(R"({"r":1,"g":0,"b":0})"), Color::srgb(1, 0, 0, 1));
    // For alpha, null means the same as absent and gives 1. The unknown key x is skipped.
    EXPECT_EQ(decoded<Color>(R"({"r":1,"g":0,"b":0,"a":null,"x":7})"), Color::srgb(1, 0, 0, 1));
    // A written 0 has to be kept apart from a missing alpha, or transparent colours would turn
    // opaque.
    EXPECT_EQ(decoded<Color>(R"({"r":1,"g":0,"b":0,"a":0})"), Color::srgb(1, 0, 0, 0));
    // Nothing is clamped either way.
    EXPECT_EQ(decoded<Color>(R"({"r":1.5,"g":-0.5,"b":0})").red, 1.5);
    EXPECT_EQ(encoded(decoded<Color>(R"({"r":1.5,"g":-0.5,"b":0})")), R"({"r":1.5,"g":-0.5,"b":0,"a":1})");
}

TEST(Color, MalformedObjectsFailWithTheirKind)
{
    // The path before the colon is empty because a missing key is reported at the object itself,
    // here the root.
    EXPECT_EQ(describe(decodingErrorOf<Color>(R"({"r":1,"g":0})")), R"(keyNotFound at : No value associated with key "b".)");
    // Null is a default for alpha only; in r, g or b it is an error, with a kind that differs from
    // that of a missing key.
    EXPECT_EQ(decodingErrorOf<Color>(R"({"r":1,"g":0,"b":null})").kind(), DecodingError::Kind::valueNotFound);
    EXPECT_EQ(pathOf(decodingErrorOf<Color>(R"({"r":1,"g":"0","b":0})")), "g");
    EXPECT_EQ(decodingErrorOf<Color>(R"({"r":1,"g":"0","b":0})").kind(), DecodingError::Kind::typeMismatch);
    // Hex strings and arrays are not alternative JSON forms of a colour; an object is required.
    EXPECT_EQ(decodingErrorOf<Color>(R"("#ffffff")").kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingErrorOf<Color>(R"([1,0,0])").kind(), DecodingError::Kind::typeMismatch);
}

TEST(Color, ZeroAndNegativeZeroAreEqualAndHashAlike)
{
    const Color zero = Color::srgb(0, 0, 0);
    // -0.0 compares equal to 0.0 but has a different bit pattern. Hashing the raw bits would give
    // equal colours different hashes and break lookups in hashed containers.
    const Color negativeZero = Color::srgb(-0.0, -0.0, -0.0);
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(hashValue(zero), hashValue(negativeZero));
    EXPECT_NE(zero, Color::srgb(0, 0, 0, 0.5));
    EXPECT_EQ(Color::srgb(1, 0.5, 0).withAlpha(0.25), Color::srgb(1, 0.5, 0, 0.25));
}

TEST(Color, NonFiniteComponentsCannotBeWritten)
{
    try {
        (void)encodeValue(Color::srgb(0, INFINITY, 0));
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        ADD_FAILURE() << "written";
    } catch (const vorn::EncodingError& error) {
        EXPECT_EQ(describeCodingPath(error.codingPath()), "g");
    }
}

} // namespace

/*
 * Checks the JSON that property patches carry. Patches come from the factories on PropertyPatch,
 * and the tests compare the dumped value, the whole encoded object or the encoded list with exact
 * text, so key order and number formatting count too. Numeric limits are tested on the patch
 * itself, before any encoding, while a number without a limit may stay non-finite until the list
 * is encoded and then makes that step throw. The tests share no state.
 */
#include "ChartSpec/Patches/PropertyPatch.h"

#include "ChartSpecTestSupport.h"

#include <cmath>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

std::string valueOf(const PropertyPatch& patch) { return patch.value().dump(); }

struct LimitCase {
    PropertyPatch patch;
    const char* value;
};

// Each case builds its patch inside the parameter list, so the test body only compares the stored
// value with the expected text.
class PatchLimits : public ::testing::TestWithParam<LimitCase> { };

TEST_P(PatchLimits, AreAppliedWhenThePatchIsMade)
{
    EXPECT_EQ(valueOf(GetParam().patch), GetParam().value);
}

// Opacity is held to 0..1, so 1.7 gives 1 and -0.2 gives 0, and NaN becomes 1. The sizes and
// widths have a floor of 0, and NaN gives 0 for markerSize and strokeWidth. Rotations keep their
// sign and may pass 360, and the annotation line's 1.5 is written unclamped.
INSTANTIATE_TEST_SUITE_P(Values, PatchLimits,
    ::testing::Values(LimitCase {PropertyPatch::opacity("m", 1.7), "1"}, LimitCase {PropertyPatch::opacity("m", -0.2), "0"},
        LimitCase {PropertyPatch::opacity("m", NAN), "1"}, LimitCase {PropertyPatch::opacity("m", 0.35), "0.35"},
        LimitCase {PropertyPatch::markerSize("m", -3), "0"}, LimitCase {PropertyPatch::markerSize("m", NAN), "0"},
        LimitCase {PropertyPatch::markerSize("m", 12), "12"}, LimitCase {PropertyPatch::strokeWidth("m", -3), "0"},
        LimitCase {PropertyPatch::strokeWidth("m", NAN), "0"}, LimitCase {PropertyPatch::fontSize("t", -3), "0"},
        LimitCase {PropertyPatch::fontSize("t", 12), "12"}, LimitCase {PropertyPatch::rotation("t", -30), "-30"},
        LimitCase {PropertyPatch::rotation("t", 400), "400"}, LimitCase {PropertyPatch::labelRotation("x", 90), "90"},
        LimitCase {PropertyPatch::annotationLineOpacity("a", "line", 1.5), R"({"key":"line","opacity":1.5})"},
        LimitCase {PropertyPatch::dashArray("m", {}), "[]"}, LimitCase {PropertyPatch::fit("i", ImageFit::stretch), R"("stretch")"}));

TEST(PropertyPatch, ConstantColourPatchesCarryTheirWholeCase)
{
    const Color white = Color::srgb(1, 1, 1);
    EXPECT_EQ(valueOf(PropertyPatch::fillConstantColor("m", white)), R"({"type":"constant","color":{"r":1,"g":1,"b":1,"a":1}})");
    EXPECT_EQ(valueOf(PropertyPatch::fillSolidColor("r", white)), R"({"type":"solid","color":{"r":1,"g":1,"b":1,"a":1}})");
    EXPECT_EQ(valueOf(PropertyPatch::fillColor("a", white)), R"({"r":1,"g":1,"b":1,"a":1})");
    EXPECT_EQ(valueOf(PropertyPatch::strokeConstantColor("l", white)), R"({"type":"constant","color":{"r":1,"g":1,"b":1,"a":1}})");
    EXPECT_EQ(valueOf(PropertyPatch::annotationLineStroke("a", "startLine", white)),
        R"({"key":"startLine","color":{"r":1,"g":1,"b":1,"a":1}})");
    // These five are checked for their property name only, not for their value.
    EXPECT_EQ(PropertyPatch::fill("m", ColorBinding::constant(white)).property(), "fill");
    EXPECT_EQ(PropertyPatch::axisColor("x", white).property(), "axisColor");
    EXPECT_EQ(PropertyPatch::textColor("x", white).property(), "textColor");
    EXPECT_EQ(PropertyPatch::labelColor("x", white).property(), "labelColor");
    EXPECT_EQ(PropertyPatch::color("t", white).property(), "color");
}

TEST(PropertyPatch, BackgroundAddressesTheChart)
{
    EXPECT_EQ(encoded(PropertyPatch::background(Color::srgb(1, 1, 1))),
        R"({"itemId":"__background__","property":"background","value":{"r":1,"g":1,"b":1,"a":1}})");
    // A missing background is written as an explicit null; the value key is not dropped.
    EXPECT_EQ(encoded(PropertyPatch::background(std::nullopt)), R"({"itemId":"__background__","property":"background","value":null})");
}

TEST(PropertyPatch, AListIsWrittenInOrderOrNotAtAll)
{
    const std::vector<PropertyPatch> patches {PropertyPatch::opacity("a", 0.5), PropertyPatch::text("t", "Hi"),
        PropertyPatch::font("t", Font {"f", 12, FontWeight::w700, true})};
    EXPECT_EQ(encodePatches(patches).dump(),
        R"([{"itemId":"a","property":"opacity","value":0.5},{"itemId":"t","property":"text","value":"Hi"},{"itemId":"t","property":"font","value":{"family":"f","size":12,"weight":700,"italic":true}}])");
    // A number with no limit that is not finite fails the whole list.
    const std::vector<PropertyPatch> broken {PropertyPatch::opacity("a", 0.5), PropertyPatch::rotation("t", INFINITY)};
    // Indexes in the path count from 0, so the infinite rotation, second in the list, is reported
    // at [1]. ADD_FAILURE catches the case where encoding returns without throwing.
    try {
        (void)encodePatches(broken);
        ADD_FAILURE() << "written";
    } catch (const vorn::EncodingError& error) {
        EXPECT_EQ(describeCodingPath(error.codingPath()), "[1].value");
    }
}

TEST(PropertyPatch, AnyValueWithACodecFitsTheGeneralConstructor)
{
    const PropertyPatch frame("chart", "frame", ItemSize::fixed(120, 80));
    EXPECT_EQ(encoded(frame), R"({"itemId":"chart","property":"frame","value":{"type":"fixed","width":120,"height":80}})");
}

} // namespace

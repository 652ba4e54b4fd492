/*
 * Covers gradients, fills, shadows and series encodings: the defaults filled in on reading, the
 * values adjusted on construction, and the keys each one writes. Defaults that were absent in the
 * input appear in the output, so text written back can be longer than the text read. Gradient
 * stops are kept sorted by offset, and the tests rely on that order when they look at stops by
 * index.
 */
#include "ChartSpec/Values/FillStyle.h"
#include "ChartSpec/Values/SeriesEncoding.h"
#include "ChartSpec/Values/ShadowSpec.h"

#include "ChartSpecTestSupport.h"

#include <cmath>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// Two different colours make it possible to tell stops with the same offset apart.
const Color red = Color::srgb(1, 0, 0);
const Color blue = Color::srgb(0, 0, 1);

// Reduces a gradient to its offsets in stored order, so a test can check sorting without regard to
// the colours.
std::vector<double> offsetsOf(const GradientSpec& gradient)
{
    std::vector<double> offsets;
    for (const GradientStop& stop : gradient.stops())
        offsets.push_back(stop.offset());
    return offsets;
}

TEST(GradientSpec, ReadingDefaultsTheAngleAndSpaceAndWritesThemBack)
{
    // The stops are listed backwards on purpose, 1, 0.5, 0, and must come out ascending. Neither
    // angle nor coordinateSpace is given, so both take their defaults.
    const auto gradient = decoded<GradientSpec>(
        R"({"type":"radial","stops":[{"offset":1,"color":{"r":1,"g":0,"b":0}},{"offset":0.5,"color":{"r":0,"g":0,"b":1}},{"offset":0,"color":{"r":0,"g":0,"b":0}}]})");
    EXPECT_EQ(gradient.angle(), 90);
    EXPECT_EQ(gradient.coordinateSpace(), GradientCoordinateSpace::objectBoundingBox);
    EXPECT_EQ(offsetsOf(gradient), (std::vector<double> {0, 0.5, 1}));
    // This compares key names in order, and thereby shows that the two defaulted members are
    // written explicitly.
    EXPECT_EQ(keysOf(encodeValue(gradient)), (std::vector<std::string> {"type", "stops", "angle", "coordinateSpace"}));
}

TEST(GradientSpec, StopsSortStablyAndOffsetsClamp)
{
    // The offset -0.2 is clamped to 0 and moves to the front. Red and blue share 0.5 and must keep
    // the order in which they were given, since swapping them would reverse a hard colour edge.
    const GradientSpec gradient(GradientType::linear, {GradientStop(0.5, red), GradientStop(0.5, blue), GradientStop(-0.2, blue)});
    EXPECT_EQ(offsetsOf(gradient), (std::vector<double> {0, 0.5, 0.5}));
    EXPECT_EQ(gradient.stops()[1].color(), red); // equal offsets keep their order
    EXPECT_EQ(GradientStop(1.7, red).offset(), 1);
    // NaN passes through the clamp and stays NaN, in contrast to the shadow blur, where it becomes
    // 0.
    EXPECT_TRUE(std::isnan(GradientStop(NAN, red).offset()));
    // Reading clamps offsets just as the constructor does.
    EXPECT_EQ(decoded<GradientStop>(R"({"offset":-0.2,"color":{"r":1,"g":0,"b":0}})").offset(), 0);
}

TEST(GradientSpec, ASingleStopIsNotRead)
{
    // The error is raised at the stops key as a whole because the count is at fault, not an
    // individual stop.
    EXPECT_EQ(describe(decodingErrorOf<GradientSpec>(R"({"type":"linear","stops":[{"offset":0,"color":{"r":1,"g":0,"b":0}}]})")),
        "dataCorrupted at stops: GradientSpec needs at least two stops");
}

TEST(GradientSpec, TheTwoColourShortcuts)
{
    // The shortcut places its first colour at offset 0 and its second at offset 1.
    const GradientSpec linear = GradientSpec::linear(red, blue, 90);
    EXPECT_EQ(linear.type(), GradientType::linear);
    EXPECT_EQ(linear.stops(), (std::vector<GradientStop> {GradientStop(0, red), GradientStop(1, blue)}));
    EXPECT_EQ(linear.angle(), 90);
    EXPECT_EQ(GradientSpec::radial(red, blue).type(), GradientType::radial);
}

TEST(GradientSpecDeathTest, FewerThanTwoStopsInCodeStopTheProgram)
{
    // The minimum of two stops also holds in code, where breaking it ends the process instead of
    // giving an error to catch.
    EXPECT_DEATH(GradientSpec(GradientType::linear, {GradientStop(0, red)}), "precondition failed");
}

TEST(FillStyle, EachCaseWritesItsOwnKeys)
{
    EXPECT_EQ(encoded(FillStyle::none()), R"({"type":"none"})");
    EXPECT_EQ(encoded(FillStyle::solid(red)), R"({"type":"solid","color":{"r":1,"g":0,"b":0,"a":1}})");
    // A stray colour is dropped, so the value equals none. In the solid case the same key is
    // required and its absence is an error.
    EXPECT_EQ(decoded<FillStyle>(R"({"type":"none","color":{"r":1,"g":0,"b":0}})"), FillStyle::none());
    EXPECT_EQ(decodingErrorOf<FillStyle>(R"({"type":"solid"})").kind(), DecodingError::Kind::keyNotFound);
    const FillStyle gradient = FillStyle::gradient(GradientSpec::linear(red, blue));
    EXPECT_EQ(decoded<FillStyle>(encoded(gradient)), gradient);
}

TEST(ShadowSpec, NegativeBlurBecomesZeroAndSpreadDefaultsToZero)
{
    // The blur of -3 is read as 0 and written back as 0, so the original number is lost after a
    // round trip.
    const auto shadow = decoded<ShadowSpec>(R"({"color":{"r":0,"g":0,"b":0},"offsetX":1,"offsetY":2,"blur":-3})");
    EXPECT_EQ(shadow.blur(), 0);
    EXPECT_EQ(shadow.spread(), 0);
    EXPECT_EQ(encoded(shadow), R"({"color":{"r":0,"g":0,"b":0,"a":1},"offsetX":1,"offsetY":2,"blur":0,"spread":0})");
    EXPECT_EQ(ShadowSpec(red, 0, 0, NAN).blur(), 0);
    // Blur must be present even though a bad value is corrected; spread is the member that may be
    // left out.
    EXPECT_EQ(decodingErrorOf<ShadowSpec>(R"({"color":{"r":0,"g":0,"b":0},"offsetX":1,"offsetY":2})").kind(),
        DecodingError::Kind::keyNotFound);
}

TEST(SeriesEncoding, DefaultsAndNullDomain)
{
    // An absent domain stays absent in memory and is written as null, while innerPadding takes 0.1
    // and is written as that number.
    const auto series = decoded<SeriesEncoding>(R"({"field":"s","layout":"stacked"})");
    EXPECT_EQ(series.domain, std::nullopt);
    EXPECT_EQ(series.innerPadding, 0.1);
    EXPECT_EQ(encoded(series), R"({"field":"s","layout":"stacked","domain":null,"innerPadding":0.1})");
    // Layout words must match exactly: "stack" is not accepted for "stacked".
    EXPECT_EQ(decodingErrorOf<SeriesEncoding>(R"({"field":"s","layout":"stack"})").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingErrorOf<SeriesEncoding>(R"({"layout":"split"})").kind(), DecodingError::Kind::keyNotFound);
}

} // namespace

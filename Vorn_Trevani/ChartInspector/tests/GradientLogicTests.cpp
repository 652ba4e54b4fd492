/*
 * These tests fix the rules for gradient stops, from sampling and presets to the editors that
 * change them. Plain functions order, sample and band lists of stops, and category palettes build
 * on the same sampling for their ramps. Fill tests convert between a stored fill and the values of
 * its controls. The stop editor is driven by presses, drags and releases, and a trace of its
 * signals shows when an edit is merely live and when it is committed. The last tests cover handles
 * placed by data value, and their JSON form.
 */
#include "VornTrevani/ChartInspector/CategoryPalettes.h"
#include "ChartSpec/Codec/JsonCodec.h"
#include "VornTrevani/ChartInspector/FillEditing.h"
#include "VornTrevani/ChartInspector/GradientPoints.h"
#include "VornTrevani/ChartInspector/GradientPresets.h"
#include "VornTrevani/ChartInspector/GradientStopEditing.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/Distributions/HexColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn::inspector {
namespace {

const chart::Color red = chart::Color::srgb(1, 0, 0);
const chart::Color blue = chart::Color::srgb(0, 0, 1);

// Blended colours come out of floating-point arithmetic, so they are compared within 1e-9 per
// component, alpha included. Colours that should be passed through untouched are compared exactly
// instead.
bool near(const chart::Color& a, const chart::Color& b)
{
    return std::abs(a.red - b.red) < 1e-9 && std::abs(a.green - b.green) < 1e-9 && std::abs(a.blue - b.blue) < 1e-9
        && std::abs(a.alpha - b.alpha) < 1e-9;
}

TEST(GradientStops, OrderingIsStableAndSamplingFollowsTheOrderedList)
{
    const ColorStops unordered {{1, blue}, {0, red}, {1, systemColors::green}};
    // Blue and green share position 1 and keep their given order. An unstable sort could swap them
    // and so change which colour ends the gradient.
    EXPECT_EQ(orderedStops(unordered), (ColorStops {{0, red}, {1, blue}, {1, systemColors::green}}));
    // With no stops the fallback colour is returned. A single stop colours the whole range, before
    // and after its own position.
    EXPECT_EQ(sampleStops({}, 0.5, systemColors::black), systemColors::black);
    EXPECT_EQ(sampleStops({{0.7, red}}, 0.1, systemColors::black), red);
    EXPECT_EQ(sampleStops({{0.7, red}}, 0.9, systemColors::black), red);
    // The list is sorted before sampling: at 0.4 between red at 0 and blue at 1 the result is 0.6
    // red and 0.4 blue.
    EXPECT_TRUE(near(sampleStops(unordered, 0.4, systemColors::black), chart::Color::srgb(0.6, 0, 0.4)));
    const ColorStops three {{0, red}, {0.5, systemColors::green}, {1, blue}};
    EXPECT_EQ(sampleStops(three, 0.5, systemColors::black), systemColors::green) << "the pair that ends there, fraction 1";
    EXPECT_EQ(sampleStops({{0.5, red}, {0.5, blue}, {1, blue}}, 0.5, systemColors::black), red)
        << "two stops at one position give the first";
}

TEST(GradientStops, StepModeBandsLeaveTheStartBareUpToTheFirstStop)
{
    // Sorted, the stops are red at 0.2 and blue at 0.6. Each band runs from its stop to the next
    // and the last one to 1, so 0 to 0.2 belongs to no band.
    const std::vector<StepBand> bands = stepBands({{0.6, blue}, {0.2, red}});
    EXPECT_EQ(bands, (std::vector<StepBand> {{0.2, 0.6, red}, {0.6, 1, blue}}));
    EXPECT_EQ(defaultColorStops(), (ColorStops {{0, systemColors::blue}, {1, systemColors::red}}));
}

TEST(GradientPresets, SixCollectionsOf31Presets)
{
    const std::vector<GradientPresetCollection> all = GradientPresetCollection::all();
    std::vector<size_t> sizes;
    std::vector<QString> names;
    for (const GradientPresetCollection& collection : all) {
        sizes.push_back(collection.presets.size());
        names.push_back(collection.name);
        // A gradient needs two ends, so no preset may have fewer than two stops. The name is
        // printed to show which preset broke the rule.
        for (const GradientPreset& preset : collection.presets)
            EXPECT_GE(preset.stops.size(), 2u) << preset.name.toStdString();
    }
    EXPECT_EQ(sizes, (std::vector<size_t> {6, 6, 4, 6, 5, 4}));
    EXPECT_EQ(names, (std::vector<QString> {"Sequential", "Matplotlib", "Seaborn", "Diverging", "Apple", "Custom"}));
    // The name is spelled with an en dash, so a lookup with a plain hyphen would not find it.
    EXPECT_EQ(all[3].presets[3].name, QStringLiteral("Red\u2013Blue"));
    EXPECT_EQ(all[1].presets[0].stops[2].position, 0.5);
    EXPECT_EQ(all[5].presets[3].stops[1].color, chart::Color::srgb(0.9, 0.9, 0.9));
}

TEST(CategoryPalettes, DiscretePalettesRepeatAndRampsAreSampledEvenly)
{
    const std::vector<CategoryColorPalette> palettes = CategoryColorPalette::all();
    ASSERT_EQ(palettes.size(), 14u);
    EXPECT_EQ(palettes[0].name, QStringLiteral("Category"));
    // Asking for more colours than the palette holds starts it again: results 10 and 11 equal the
    // first two, as index modulo ten gives 0 and 1.
    const std::vector<chart::Color> twelve = categoryColors(palettes[0], 12);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve[0], colorFromHex(std::string_view("#1f77b4")));
    EXPECT_EQ(twelve[2], colorFromHex(std::string_view("#2ca02c")));
    EXPECT_EQ(twelve[10], colorFromHex(std::string_view("#1f77b4")));
    EXPECT_EQ(twelve[11], colorFromHex(std::string_view("#ff7f0e")));
    const CategoryColorPalette& blues = palettes[4];
    // The name is checked before the variant is read, because std::get throws if the palette at
    // this index is not a ramp.
    ASSERT_EQ(blues.name, QStringLiteral("Blues"));
    const ColorStops rampStops = std::get<CategoryColorPalette::Ramp>(blues.source);
    // A single category takes the middle of the ramp. Spacing by index / (count - 1) would divide
    // by zero for a count of 1.
    EXPECT_EQ(categoryColors(blues, 1), std::vector<chart::Color> {sampleStops(rampStops, 0.5, systemColors::gray)});
    const std::vector<chart::Color> five = categoryColors(blues, 5);
    ASSERT_EQ(five.size(), 5u);
    // Five colours sit at 0, 0.25, 0.5, 0.75 and 1, so index 1 samples at 0.25 and index 4 lands
    // on the last stop.
    EXPECT_EQ(five[1], sampleStops(rampStops, 0.25, systemColors::gray));
    EXPECT_EQ(five[4], rampStops.back().color);
    // A palette without colours gives an empty list even though three were asked for, so a caller
    // cannot count on getting as many as it requested.
    EXPECT_TRUE(categoryColors(CategoryColorPalette {QStringLiteral("Empty"), CategoryColorPalette::Discrete {}}, 3).empty());
    // Matching ignores case on both sides, and an empty search text matches, so clearing the
    // search shows the category again.
    EXPECT_TRUE(categoryMatchesSearch(QStringLiteral("North"), QStringLiteral("NOR")));
    EXPECT_TRUE(categoryMatchesSearch(QStringLiteral("Nordic"), QStringLiteral("nor")));
    EXPECT_FALSE(categoryMatchesSearch(QStringLiteral("South"), QStringLiteral("NOR")));
    EXPECT_TRUE(categoryMatchesSearch(QStringLiteral("South"), QString()));
}

TEST(FillEditing, LoadingASolidColourAndSwitchingToAGradient)
{
    const FillControls solid = fillControls(FillValue::solid(red.withAlpha(0.5)));
    EXPECT_FALSE(solid.isGradient);
    EXPECT_EQ(solid.hex, QStringLiteral("FF0000"));
    EXPECT_EQ(solid.opacityPercent, 50);
    // The stops offered for a switch to a gradient fade from the opaque colour to the same colour
    // at alpha 0. The fill's own alpha of 0.5 is left out of them and appears in the opacity
    // percentage.
    EXPECT_EQ(solid.wellStops, (ColorStops {{0, red}, {1, red.withAlpha(0)}}));
    EXPECT_EQ(solid.angle, 90);
    const chart::GradientSpec switched = fillGradient(solid.wellStops, solid.angle);
    EXPECT_EQ(switched, chart::GradientSpec::linear(red, red.withAlpha(0), 90));

    // A gradient has no single colour, so the solid controls fall back to opaque black while the
    // angle comes from the gradient itself.
    const FillControls gradient = fillControls(FillValue::gradient(chart::GradientSpec::linear(red, blue, 30)));
    EXPECT_TRUE(gradient.isGradient);
    EXPECT_EQ(gradient.color, systemColors::black);
    EXPECT_EQ(gradient.hex, QStringLiteral("000000"));
    EXPECT_EQ(gradient.opacityPercent, 100);
    EXPECT_EQ(gradient.angle, 30);

    // Stops outside 0 to 1 are pinned to the ends: -0.5 becomes 0 and 1.5 becomes 1.
    EXPECT_EQ(fillGradient({{-0.5, red}, {1.5, blue}}, 0).stops(),
        (std::vector<chart::GradientStop> {chart::GradientStop(0, red), chart::GradientStop(1, blue)}));
    // The result has two stops even when fewer are given: one is made up to a pair, and an empty
    // list yields black.
    EXPECT_EQ(fillGradient({{0.3, blue}}, 0).stops().size(), 2u);
    EXPECT_EQ(fillGradient({}, 0).stops()[1].color(), systemColors::black);
}

TEST(FillEditing, HexAndOpacityFieldsAndFlips)
{
    // Three digits are doubled, so F00 reads as FF0000.
    EXPECT_EQ(colorFromHexField(QStringLiteral("F00"), 100), red);
    EXPECT_EQ(colorFromHexField(QStringLiteral("FF000080"), 100), red) << "the opacity field's alpha wins";
    // This field refuses a leading hash and a length of four, so its callers have to strip the
    // hash themselves.
    EXPECT_EQ(colorFromHexField(QStringLiteral("#FF0000"), 100), std::nullopt);
    EXPECT_EQ(colorFromHexField(QStringLiteral("FF00"), 100), std::nullopt);
    EXPECT_EQ(colorWithOpacity(red, 0), red.withAlpha(0));
    struct Flip {
        double angle;
        double horizontal;
        double vertical;
    };
    // A horizontal flip is 360 minus the angle and a vertical one 180 minus the angle, both
    // brought into 0 to 360 with 360 itself excluded. 45 gives 315 and 135; 360 gives 0, and -180
    // becomes 180.
    for (const Flip flip : {Flip {90, 270, 90}, Flip {0, 0, 180}, Flip {45, 315, 135}, Flip {360, 0, 180}}) {
        EXPECT_EQ(flippedHorizontally(flip.angle), flip.horizontal) << flip.angle;
        EXPECT_EQ(flippedVertically(flip.angle), flip.vertical) << flip.angle;
    }
}

// The reports of a stop editor, in order, as text.
struct EditorTrace {
    // The handlers capture this object and have no context object that would disconnect them, so a
    // trace must not be copied or moved and must exist whenever the editor emits. Signals sent
    // before it is constructed are not recorded, which is why the tests set their stops first.
    explicit EditorTrace(GradientStopEditing& editor)
    {
        QObject::connect(&editor, &GradientStopEditing::stopSelected, [this](std::optional<int> index) {
            events.push_back(index ? "selected " + std::to_string(*index) : std::string("selected none"));
        });
        QObject::connect(&editor, &GradientStopEditing::stopsChanged, [this](const ColorStops& stops) {
            events.push_back("changed " + std::to_string(stops.size()));
        });
        QObject::connect(&editor, &GradientStopEditing::stopsCommitted, [this](const ColorStops& stops) {
            events.push_back("committed " + std::to_string(stops.size()));
        });
    }
    std::vector<std::string> events;
};

TEST(GradientStopEditing, ClickingTheBarAddsTheBlendedStopSelectedOnce)
{
    GradientStopEditing editor;
    editor.setStops({{0, red}, {1, blue}});
    EditorTrace trace(editor);
    const double width = 214; // a 200-point bar
    // The bar is inset by 7 points on each side. The press is at x = 87, so the position is (87 -
    // 7) / 200 = 0.4.
    editor.press(QPointF(7 + 0.4 * 200, 10), width);
    ASSERT_EQ(editor.stops().size(), 3u);
    EXPECT_DOUBLE_EQ(editor.stops()[1].position, 0.4);
    EXPECT_TRUE(near(editor.stops()[1].color, chart::Color::srgb(0.6, 0, 0.4)));
    EXPECT_EQ(editor.selectedIndex(), 1);
    // The selection is announced last, when the list already holds the new stop, so a listener can
    // look up index 1 at once.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"changed 3", "committed 3", "selected 1"}));
    EXPECT_FALSE(editor.isDragging()) << "a press that adds a stop does not start a drag";

    trace.events.clear();
    editor.press(QPointF(3, 10), width);
    EXPECT_TRUE(trace.events.empty()) << "the margin left of the bar adds nothing";
    editor.press(QPointF(7, 10), width);
    EXPECT_EQ(editor.stops()[0].color, red) << "a stop at 0 takes the first stop's colour";

    GradientStopEditing narrow;
    EditorTrace narrowTrace(narrow);
    // 14 minus the two insets of 7 leaves no bar, so there is no width to divide by when working
    // out a position.
    narrow.press(QPointF(7, 10), 14);
    EXPECT_TRUE(narrowTrace.events.empty()) << "a bar of width 0 takes no stop";
}

TEST(GradientStopEditing, DraggingPastANeighbourSortsOnReleaseAndCommitsOnce)
{
    GradientStopEditing editor;
    editor.setStops({{0, red}, {0.5, systemColors::green}, {1, blue}});
    EditorTrace trace(editor);
    const double width = 214;
    editor.press(GradientStopEditing::handleFrame(0, width).center(), width);
    // x = 167 is 160 points into the 200-point bar, which is 0.8 and lies past the green stop at
    // 0.5.
    editor.drag(QPointF(7 + 0.8 * 200, 30), width);
    // The list is left unsorted during the drag, so index 0 keeps meaning the stop that was
    // grabbed.
    EXPECT_EQ(editor.stops()[0].position, 0.8) << "unsorted while dragging";
    editor.release();
    EXPECT_EQ(editor.stops()[1].color, red);
    EXPECT_EQ(editor.selectedIndex(), 1) << "the dragged stop stays selected at its new index";
    // Sorting moves the selection from 0 to 1 without a second selection signal. A listener that
    // keeps its own copy of the index has to read it again after the commit.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"selected 0", "changed 3", "committed 3"}));

    trace.events.clear();
    editor.press(GradientStopEditing::handleFrame(1, width).center(), width);
    editor.release();
    EXPECT_EQ(trace.events, (std::vector<std::string> {"selected 2", "committed 3"})) << "a click on a handle commits unchanged";
}

TEST(GradientStopEditing, DeletingKeepsAtLeastTwoStopsAndOverlappingHandlesPickTheLater)
{
    GradientStopEditing editor;
    editor.setStops({{0, red}, {0.5, systemColors::green}, {0.5, blue}});
    const double width = 214;
    // Two handles lie exactly on top of each other at 0.5; index 2 wins over index 1.
    EXPECT_EQ(editor.handleAt(GradientStopEditing::handleFrame(0.5, width).center(), width), 2);
    EXPECT_EQ(editor.handleAt(GradientStopEditing::handleFrame(0, width).topLeft() - QPointF(3.5, 3.5), width), 0)
        << "handles answer 4 points around them";
    // The context press returns true because three stops leave room to delete one, and it also
    // selects the stop, which the deletion below relies on. The trace starts after it, so that
    // selection is not recorded.
    EXPECT_TRUE(editor.contextPress(GradientStopEditing::handleFrame(0.5, width).center(), width));
    EditorTrace trace(editor);
    editor.deleteSelectedStop();
    EXPECT_EQ(editor.stops().size(), 2u);
    EXPECT_EQ(editor.selectedIndex(), std::nullopt);
    EXPECT_EQ(editor.selectedColor(), std::nullopt) << "the colour well hides";
    // The selection is cleared before the shorter list is announced, so listeners are not left
    // holding the index of a removed stop.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"selected none", "changed 2", "committed 2"}));
    trace.events.clear();
    EXPECT_FALSE(editor.contextPress(GradientStopEditing::handleFrame(0, width).center(), width)) << "no menu with two stops";
    // With two stops left the call does nothing and sends no signal, as the trace at the end of
    // this test confirms.
    editor.deleteSelectedStop();
    EXPECT_EQ(editor.stops().size(), 2u);
    editor.setSelectedColor(systemColors::green);
    EXPECT_EQ(editor.stops()[0].color, systemColors::green);
    // The refused context press still selected stop 0. Setting a colour then reports a change
    // without a commit, so the commit has to come from elsewhere.
    EXPECT_EQ(trace.events, (std::vector<std::string> {"selected 0", "changed 2"}));
}

TEST(GradientPoints, HandlesMapPositionsBackThroughTheSamePadding)
{
    // The values are deliberately out of order: the range runs from the smallest, 10, to the
    // largest, 30, and not from first to last.
    const std::vector<GradientPoint> points {{red, 10}, {blue, 30}, {systemColors::green, 20}};
    const std::optional<GradientPointRange> range = gradientPointRange(points);
    ASSERT_TRUE(range);
    const double width = 200;
    for (const GradientPoint& point : points) {
        const QRectF frame = gradientHandleFrame(point.value, *range, width, 80);
        EXPECT_DOUBLE_EQ(gradientValueAt(frame.center().x(), *range, width), point.value) << "grabbing does not move the stop";
    }
    const QRectF first = gradientHandleFrame(10, *range, width, 80);
    EXPECT_DOUBLE_EQ(first.left(), -5) << "the smallest value's handle starts 5 points beyond the left edge";
    // The middle of a height of 80 is 40, and 40 - 5 = 35.
    EXPECT_DOUBLE_EQ(first.bottom(), 35) << "its lower edge stands the padding above the middle";
    EXPECT_FALSE(gradientHandleFits(first, width));
    EXPECT_TRUE(gradientHandleFits(first.translated(5, 0), width));
    // Equal values give a range of length zero, over which a value could not be mapped to a
    // position.
    EXPECT_FALSE(gradientPointRange({{red, 4}, {blue, 4}})) << "no handles without two distinct values";
    // Deleting needs a selected index and more than two points, so that a pair remains afterwards.
    EXPECT_FALSE(gradientPointDeletable(1, 2));
    EXPECT_TRUE(gradientPointDeletable(1, 3));
    EXPECT_FALSE(gradientPointDeletable(std::nullopt, 3));
}

TEST(GradientPoints, JsonRecordReadsABadColourAsBlackAndNeedsBothKeys)
{
    const GradientPoint point {chart::Color::srgb(1, 0, 0, 0.5), 2.5};
    const chart::Json json = chart::Codec<GradientPoint>::encode(point);
    // Alpha 0.5 is written as 80 in hex, because 127.5 rounds up to 128.
    EXPECT_EQ(json.dump(), R"({"color":"#ff000080","value":2.5})");
    // A string that is no colour is tolerated and reads as black. A missing key or a colour of the
    // wrong JSON type throws instead, so damaged structure is not silently accepted.
    EXPECT_EQ(chart::Codec<GradientPoint>::decode(chart::Json::parse(R"({"color":"nope","value":1})"), "stop").color,
        systemColors::black);
    EXPECT_THROW((void)chart::Codec<GradientPoint>::decode(chart::Json::parse(R"({"color":"#ff0000"})"), "stop"),
        DecodingError);
    EXPECT_THROW((void)chart::Codec<GradientPoint>::decode(chart::Json::parse(R"({"color":1,"value":1})"), "stop"),
        DecodingError);
}

} // namespace
} // namespace vorn::inspector

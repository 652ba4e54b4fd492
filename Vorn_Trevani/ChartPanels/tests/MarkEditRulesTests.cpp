// The mark panels' edits as values: what each control's value makes of a
// mark, under which undo name, and that an edit leaving a mark as it was
// records nothing.

#include "VornTrevani/ChartPanels/LabelEditRules.h"
#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "VornTrevani/Controls/SystemColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn::panels {
namespace {

using namespace chart;
using InspectorSectionBuilder::DataRangeBound;

const Color red = Color::srgb(1, 0, 0);
const Color blue = Color::srgb(0, 0, 1);

// A bar with defaults: no stroke, border width 0, no dashes and square corners. The border tests
// depend on the missing stroke and the zero width to show when a border is added.
BarMark bar()
{
    return BarMark("bars", ChannelBinding::field("price"));
}

// Takes the edit itself, not the optional, so callers assert that it exists before they
// dereference it. The item must be a bar.
const BarMark& asBar(const MarkEdit& edit)
{
    return *edit.item.as<BarMark>();
}

TEST(DashFields, ReadTheFirstTwoEntriesAndWriteTwoOrNone)
{
    struct Case {
        std::vector<double> stored;
        DashFields shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Entries past the second are ignored and a missing one reads as 0, so {6} shows 6 and 0.
    // Stored values are made fit to show as well: NaN becomes 0 and 1e9 becomes 100.
    for (const Case& c : std::vector<Case> {{{6, 3, 1, 2}, {6, 3}}, {{6}, {6, 0}}, {{6, 2, 1}, {6, 2}}, {{}, {0, 0}},
             {{nan, 1e9}, {0, 100}}})
        EXPECT_EQ(dashFields(c.stored), c.shown) << c.stored.size();
    EXPECT_EQ(dashArrayFor(4, 0), (std::vector<double> {4, 0}));
    EXPECT_EQ(dashArrayFor(0, 2), (std::vector<double> {0, 2}));
    EXPECT_TRUE(dashArrayFor(0, 0).empty());
    // Infinity is treated as no number and becomes 0, not the upper limit of 100. A finite 1e9
    // does reach that limit, as the next line shows.
    EXPECT_TRUE(dashArrayFor(-3, std::numeric_limits<double>::infinity()).empty()) << "no number counts as 0";
    EXPECT_EQ(dashArrayFor(-3, 1e9), (std::vector<double> {0, 100}));
}

TEST(ScaleWithDomainBound, NeverPassesTheOtherEnd)
{
    const ColorScaleSpec scale(ColorScaleKind::sequential, {red, blue},
        std::vector<LiteralValue> {LiteralValue::number(0), LiteralValue::number(40)});
    // Needs a scale with a domain made of numbers: the optional is dereferenced unchecked, and
    // std::get throws for an entry of another type.
    const auto domainOf = [](const ColorScaleSpec& s) {
        std::vector<double> values;
        for (const auto& entry : *s.domain)
            values.push_back(std::get<double>(entry.value));
        return values;
    };
    // A bound stops at the opposite end instead of swapping with it or pushing it along: a minimum
    // of 50 against a maximum of 40 gives 40, 40.
    EXPECT_EQ(domainOf(scaleWithDomainBound(scale, DataRangeBound::minimum, 50, std::nullopt)), (std::vector<double> {40, 40}));
    EXPECT_EQ(domainOf(scaleWithDomainBound(scale, DataRangeBound::maximum, -5, std::nullopt)), (std::vector<double> {0, 0}));
    EXPECT_EQ(domainOf(scaleWithDomainBound(scale, DataRangeBound::minimum, 10, std::nullopt)), (std::vector<double> {10, 40}));

    // Without a numeric domain the column's extent, else 0…1, gives the ends.
    const ColorScaleSpec open(ColorScaleKind::sequential, {red, blue});
    // The bound being edited is replaced and the other comes from the column: extent 3 to 17 with
    // a maximum of 9 gives 3, 9. Without an extent, the next line keeps the 1 of the range 0 to 1.
    EXPECT_EQ(domainOf(scaleWithDomainBound(open, DataRangeBound::maximum, 9, std::pair {3.0, 17.0})), (std::vector<double> {3, 9}));
    EXPECT_EQ(domainOf(scaleWithDomainBound(open, DataRangeBound::minimum, 0.5, std::nullopt)), (std::vector<double> {0.5, 1}));
    // NaN returns the scale unchanged, so an edit built on it can compare equal.
    EXPECT_EQ(scaleWithDomainBound(scale, DataRangeBound::minimum, std::nan(""), std::nullopt), scale);
    // Moving a bound leaves the colours alone, even when the bound had to be held back.
    EXPECT_EQ(scaleWithDomainBound(scale, DataRangeBound::minimum, 50, std::nullopt).range, scale.range);
}

TEST(BarFillEdit, SolidCarriesTheFillPatchGradientMountsAgain)
{
    const auto solid = barFillEdit(bar(), inspector::FillValue::solid(red));
    ASSERT_TRUE(solid);
    EXPECT_EQ(asBar(*solid).fill, ColorBinding::constant(red));
    ASSERT_TRUE(solid->patch);
    EXPECT_EQ(solid->patch->property(), "fill");
    EXPECT_EQ(solid->actionName, "Change Fill");

    const GradientSpec gradient = GradientSpec::linear(red, blue);
    // A gradient goes into the same fill field as a solid colour, but without a patch, so the
    // chart has to be mounted again to show it.
    const auto graded = barFillEdit(bar(), inspector::FillValue::gradient(gradient));
    ASSERT_TRUE(graded);
    EXPECT_EQ(asBar(*graded).fill, ColorBinding::gradient(gradient));
    EXPECT_FALSE(graded->patch);

    BarMark redBar = bar();
    redBar.fill = ColorBinding::constant(red);
    EXPECT_FALSE(barFillEdit(redBar, inspector::FillValue::solid(red))) << "the same fill records nothing";
}

TEST(BarBorderEdits, ColourWidthAndDashFollowTheBordersRules)
{
    // A colour on a border 0 wide: width 1, mounted again (no patch).
    const auto picked = barBorderColorEdit(bar(), red);
    ASSERT_TRUE(picked);
    EXPECT_EQ(asBar(*picked).stroke, ColorBinding::constant(red));
    EXPECT_EQ(asBar(*picked).strokeWidth, 1);
    EXPECT_FALSE(picked->patch);
    EXPECT_EQ(picked->actionName, "Change Border Color");

    // This bar now has both a stroke and a width of 1, so a further colour changes one property
    // and can be patched. The first colour also changed the width, which a single stroke patch
    // would not carry.
    BarMark bordered = asBar(*picked);
    const auto recoloured = barBorderColorEdit(bordered, blue);
    ASSERT_TRUE(recoloured && recoloured->patch);
    EXPECT_EQ(recoloured->patch->property(), "stroke");
    EXPECT_EQ(asBar(*recoloured).strokeWidth, 1);
    EXPECT_FALSE(barBorderColorEdit(bordered, red)) << "the same colour again";

    // A width without a stroke would draw nothing, so gray is added with it.
    const auto wide = barBorderWidthEdit(bar(), 2);
    ASSERT_TRUE(wide);
    EXPECT_EQ(asBar(*wide).stroke, ColorBinding::constant(systemColors::gray));
    EXPECT_EQ(asBar(*wide).strokeWidth, 2);
    EXPECT_EQ(wide->actionName, "Change Border Width");
    EXPECT_FALSE(barBorderWidthEdit(bar(), 0)) << "width 0 on a bar without a border changes nothing";
    // 1e9 is held at 100, while NaN below keeps the width as it was instead of turning into 0.
    const auto clamped = barBorderWidthEdit(bar(), 1e9);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(asBar(*clamped).strokeWidth, 100);
    EXPECT_FALSE(barBorderWidthEdit(bar(), std::nan(""))) << "no number keeps the width";

    // Dashes are stored even when there is no border to draw them on, and they do not bring one
    // into being while the width is 0.
    const auto dashed = barDashEdit(bar(), 4, 0);
    ASSERT_TRUE(dashed);
    EXPECT_EQ(asBar(*dashed).dashArray, (std::vector<double> {4, 0}));
    EXPECT_FALSE(asBar(*dashed).stroke) << "no width: no border added";
    EXPECT_EQ(dashed->actionName, "Change Dash");
    // With a width but no stroke, the dash edit completes the border with gray, so the pattern
    // becomes visible.
    BarMark widthOnly = bar();
    widthOnly.strokeWidth = 3;
    const auto dashedWide = barDashEdit(widthOnly, 2, 2);
    ASSERT_TRUE(dashedWide);
    EXPECT_EQ(asBar(*dashedWide).stroke, ColorBinding::constant(systemColors::gray));
    EXPECT_FALSE(barDashEdit(bar(), 0, 0)) << "solid stays solid";
}

TEST(BarCornersEdit, LandsEachRadiusOnItsCorner)
{
    // Four different radii make a swapped pair show up. The constructor runs clockwise from the
    // top left, so 3 is the bottom right and 4 the bottom left.
    const auto edit = barCornersEdit(bar(), CornerRadii(1, 2, 3, 4));
    ASSERT_TRUE(edit);
    const CornerRadii& radii = asBar(*edit).cornerRadius;
    EXPECT_EQ(radii.topLeft, 1);
    EXPECT_EQ(radii.topRight, 2);
    EXPECT_EQ(radii.bottomRight, 3);
    EXPECT_EQ(radii.bottomLeft, 4);
    EXPECT_EQ(edit->actionName, "Change Corners");
    EXPECT_FALSE(barCornersEdit(bar(), CornerRadii::zero()));
}

// A line with defaults: the linear curve and opacity 1, which the checks for no edit further down
// rely on.
LineMark line()
{
    return LineMark("line", ChannelBinding::field("day"), ChannelBinding::field("price"));
}

TEST(LineEdits, EachCarriesItsPatchAndName)
{
    struct Case {
        const char* name;
        std::optional<MarkEdit> edit;
        const char* property; // "" when the chart is mounted again
        const char* action;
    };
    // The order of these rows matters: the checks after the loop pick the dash edit as cases[2]
    // and the curve edit as cases[4].
    const std::vector<Case> cases {
        {"colour", lineStrokeColorEdit(line(), red), "stroke", "Change Stroke Color"},
        {"width", lineStrokeWidthEdit(line(), 3), "strokeWidth", "Change Stroke Width"},
        {"dash", lineDashEdit(line(), 4, 0), "dashArray", "Change Dash"},
        {"opacity", lineOpacityEdit(line(), 0.4), "opacity", "Change Opacity"},
        {"curve", lineCurveEdit(line(), CurveType::stepBefore), "", "Change Curve"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.edit) << c.name;
        EXPECT_EQ(c.edit->actionName, c.action) << c.name;
        // A missing patch turns into an empty string, so one comparison covers both patched and
        // mounted edits.
        EXPECT_EQ(c.edit->patch ? c.edit->patch->property() : std::string(), c.property) << c.name;
    }
    EXPECT_EQ(cases[2].edit->item.as<LineMark>()->dashArray, (std::vector<double> {4, 0}));
    EXPECT_EQ(cases[4].edit->item.as<LineMark>()->curve, CurveType::stepBefore);

    // A gradient stroke recoloured keeps its width, also 0.
    LineMark graded = line();
    graded.stroke = ColorBinding::gradient(GradientSpec::linear(red, blue));
    graded.strokeWidth = 0;
    // A gradient has no single colour to show, so the well falls back to black.
    EXPECT_EQ(lineWellColor(graded.stroke), Color::srgb(0, 0, 0));
    const auto recoloured = lineStrokeColorEdit(graded, red);
    ASSERT_TRUE(recoloured);
    EXPECT_EQ(recoloured->item.as<LineMark>()->strokeWidth, 0);

    EXPECT_FALSE(lineCurveEdit(line(), CurveType::linear)) << "the curve shown picked again";
    EXPECT_FALSE(lineOpacityEdit(line(), 1));
    EXPECT_FALSE(lineOpacityEdit(line(), std::nan(""))) << "no number keeps full opacity";
}

TEST(LineEdits, OpacityRangeBoundsNeverCross)
{
    LineMark bound = line();
    bound.opacity = NumberBinding::field("price", 0.2, 0.6);
    // For edits that exist and whose opacity is bound to a field; std::get throws when the opacity
    // is a constant.
    const auto range = [](const std::optional<MarkEdit>& edit) {
        const auto& field = std::get<NumberBinding::Field>(edit->item.as<LineMark>()->opacity.binding);
        return std::pair {field.minimum, field.maximum};
    };
    // 0.9 would pass the maximum of 0.6 and stops there, so the range closes to a single value
    // instead of turning round.
    const auto high = lineOpacityRangeEdit(bound, DataRangeBound::minimum, 0.9);
    ASSERT_TRUE(high);
    EXPECT_EQ(range(high), (std::pair {0.6, 0.6}));
    EXPECT_EQ(high->actionName, "Change Opacity Range");
    EXPECT_EQ(range(lineOpacityRangeEdit(bound, DataRangeBound::maximum, 0.1)), (std::pair {0.2, 0.2}));
    // Here the limit of full opacity applies: 7 becomes 1, and the minimum of 0.2 is untouched.
    EXPECT_EQ(range(lineOpacityRangeEdit(bound, DataRangeBound::maximum, 7)), (std::pair {0.2, 1.0}));
    EXPECT_FALSE(lineOpacityRangeEdit(line(), DataRangeBound::minimum, 0.5)) << "a constant opacity has no range";
    EXPECT_FALSE(lineOpacityRangeEdit(bound, DataRangeBound::minimum, 0.2)) << "the same bound again";
}

TEST(CellEdits, OpacityRangeAndCornersAsTheOtherMarks)
{
    const CellMark cell("cells", ChannelBinding::field("day"), ChannelBinding::field("region"));
    const auto asCell = [](const std::optional<MarkEdit>& edit) { return *edit->item.as<CellMark>(); };

    const auto faint = cellOpacityEdit(cell, 0.4);
    ASSERT_TRUE(faint);
    EXPECT_EQ(faint->actionName, "Change Opacity");
    EXPECT_FALSE(faint->patch) << "a cell is mounted again";
    EXPECT_EQ(asCell(faint).opacity, NumberBinding::constant(0.4));
    // Starts from the cell at 0.4, so that limiting 7 to 1 is a real change. From the default cell
    // the same input would end at the opacity it already has and record nothing.
    const auto over = cellOpacityEdit(asCell(faint), 7);
    ASSERT_TRUE(over);
    EXPECT_EQ(asCell(over).opacity, NumberBinding::constant(1.0)) << "no opacity above full";
    EXPECT_FALSE(cellOpacityEdit(cell, 1)) << "full opacity again records nothing";

    CellMark bound = cell;
    bound.opacity = NumberBinding::field("price", 0.2, 0.6);
    const auto range = [&](const std::optional<MarkEdit>& edit) {
        const auto& field = std::get<NumberBinding::Field>(asCell(edit).opacity.binding);
        return std::pair {field.minimum, field.maximum};
    };
    const auto high = cellOpacityRangeEdit(bound, DataRangeBound::minimum, 0.9);
    ASSERT_TRUE(high);
    EXPECT_EQ(range(high), (std::pair {0.6, 0.6}));
    EXPECT_EQ(high->actionName, "Change Opacity Range");
    EXPECT_EQ(range(cellOpacityRangeEdit(bound, DataRangeBound::maximum, 0.1)), (std::pair {0.2, 0.2}));
    EXPECT_FALSE(cellOpacityRangeEdit(cell, DataRangeBound::minimum, 0.5)) << "a constant opacity has no range";

    const auto corners = cellCornersEdit(cell, CornerRadii(1, 2, 3, 4));
    ASSERT_TRUE(corners);
    EXPECT_EQ(corners->actionName, "Change Corners");
    // Binding a reference to a member of the returned copy keeps that whole copy alive until the
    // end of the test.
    const CornerRadii& radii = asCell(corners).cornerRadius;
    EXPECT_EQ((std::vector<double> {radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft}),
        (std::vector<double> {1, 2, 3, 4}));
    // Each radius is handled by itself: NaN and -3 become 0, 1e9 stops at 1e6, and 2 passes
    // through.
    const auto unreal = cellCornersEdit(cell, CornerRadii(std::nan(""), 1e9, -3, 2));
    ASSERT_TRUE(unreal);
    const CornerRadii wild = asCell(unreal).cornerRadius;
    EXPECT_EQ((std::vector<double> {wild.topLeft, wild.topRight, wild.bottomRight, wild.bottomLeft}),
        (std::vector<double> {0, 1e6, 0, 2})) << "what the chart cannot store or draw is held in range";
    EXPECT_FALSE(cellCornersEdit(cell, CornerRadii::zero()));
}

TEST(AreaEdits, AnOutlineThatDrawsNothingIsNeverStored)
{
    const AreaMark area("area", ChannelBinding::field("day"), ChannelBinding::field("price"));
    const auto coloured = areaStrokeColorEdit(area, red);
    ASSERT_TRUE(coloured);
    EXPECT_EQ(coloured->item.as<AreaMark>()->strokeWidth, 1) << "a coloured outline 0 wide gets width 1";
    EXPECT_FALSE(coloured->patch);

    // The added outline colour is black here, where a bar's border gets gray.
    const auto wide = areaStrokeWidthEdit(area, 2);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->item.as<AreaMark>()->stroke, ColorBinding::constant(Color::srgb(0, 0, 0)));
    EXPECT_FALSE(wide->patch) << "a new outline mounts the area again";
    EXPECT_FALSE(areaStrokeWidthEdit(area, 0));

    AreaMark thin = area;
    // A width without a stroke draws nothing yet; the dash edit then adds the black outline as a
    // width edit would.
    thin.strokeWidth = 1.5;
    const auto dashed = areaDashEdit(thin, 4, 0);
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->item.as<AreaMark>()->dashArray, (std::vector<double> {4, 0}));
    EXPECT_EQ(dashed->item.as<AreaMark>()->stroke, ColorBinding::constant(Color::srgb(0, 0, 0)));
    EXPECT_EQ(dashed->actionName, "Change Dash");

    // With stroke and width both present, a new colour changes the stroke alone and can go out as
    // a patch.
    AreaMark outlined = thin;
    outlined.stroke = ColorBinding::constant(blue);
    const auto recoloured = areaStrokeColorEdit(outlined, red);
    ASSERT_TRUE(recoloured && recoloured->patch);
    EXPECT_EQ(recoloured->patch->property(), "stroke");
    EXPECT_EQ(areaWellColor(std::nullopt), Color::srgb(0, 0, 0));
}

TEST(PointEdits, SizesShapesAndRanges)
{
    const PointMark point("points", ChannelBinding::field("x"), ChannelBinding::field("y"));
    // 5000 is limited to 2000, and the patch names the marker size, so the points need no new
    // mount. A new shape below does.
    const auto sized = pointSizeEdit(point, 5000);
    ASSERT_TRUE(sized && sized->patch);
    EXPECT_EQ(sized->item.as<PointMark>()->markerSize, NumberBinding::constant(2000));
    EXPECT_EQ(sized->patch->property(), "markerSize");
    EXPECT_EQ(sized->actionName, "Change Marker Size");
    EXPECT_FALSE(pointSizeEdit(point, 36)) << "the default size again";

    const auto shaped = pointShapeEdit(point, PointShape::cross);
    ASSERT_TRUE(shaped);
    EXPECT_FALSE(shaped->patch);
    EXPECT_FALSE(pointShapeEdit(point, PointShape::circle));

    PointMark bound = point;
    bound.markerSize = NumberBinding::field("price", 4, 20);
    // The channel argument chooses which of the point's bindings is edited. 25 stops at the
    // maximum of 20, leaving 20 to 20.
    const auto above = pointRangeEdit(bound, InspectorSectionBuilder::RangeChannel::markerSize, DataRangeBound::minimum, 25);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->item.as<PointMark>()->markerSize, NumberBinding::field("price", 20, 20));
    EXPECT_EQ(above->actionName, "Change Size Range");
    EXPECT_FALSE(pointRangeEdit(point, InspectorSectionBuilder::RangeChannel::opacity, DataRangeBound::minimum, 0.1));

    // A shape bound to a field has no single value, so the first shape of its range stands for it.
    EXPECT_EQ(shownShape(ShapeBinding::field("kind", {"a"}, {PointShape::diamond, PointShape::cross})), PointShape::diamond);
    EXPECT_EQ(shownShape(ShapeBinding::constant(PointShape::square)), PointShape::square);
}

TEST(LabelEdits, ElementIdsRotationAndPlacement)
{
    // One suffix is taken off the end, so a mark whose own id ends in ::labels is still found. The
    // suffix must come last and leave an id in front of it; otherwise there is no result.
    EXPECT_EQ(markIdOfLabels("m::labels::labels"), std::optional<std::string>("m::labels"));
    EXPECT_EQ(markIdOfLabels("bars::labels"), std::optional<std::string>("bars"));
    EXPECT_FALSE(markIdOfLabels("::labels"));
    EXPECT_FALSE(markIdOfLabels("bars::labels::x"));
    // Rotations land from 0 up to but not including 360: -90 becomes 270, and 360 itself becomes
    // 0. 725.4 loses two full turns, and its remainder is compared with a tolerance because 5.4 is
    // not exact in binary.
    EXPECT_EQ(normalizedRotation(-90), 270);
    EXPECT_NEAR(normalizedRotation(725.4), 5.4, 1e-9);
    EXPECT_EQ(normalizedRotation(360), 0);
    EXPECT_EQ(normalizedRotation(std::nan("")), 0);

    BarMark labelled = bar();
    MarkLabel label;
    label.text = TextBinding::field("price");
    labelled.label = label;
    EXPECT_FALSE(labelPlacementReset(ChartItem(labelled))) << "an automatic label has nothing to reset";
    EXPECT_FALSE(labelRotationEdit(ChartItem(bar()), 45)) << "a mark without labels";
    // A copy of the label's own font with a new size, so the size is the one difference and the
    // undo name speaks of it.
    Font bigger = label.font;
    bigger.size = 24;
    const auto sized = labelFontEdit(ChartItem(labelled), bigger);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->actionName, "Change Font Size");
    const auto removed = labelsRemoved(ChartItem(labelled));
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->item.as<BarMark>()->label);
    EXPECT_FALSE(labelsRemoved(ChartItem(bar())));

    const auto formatted = labelFormatEdit(ChartItem(labelled), TickFormat::currency("$", 2));
    ASSERT_TRUE(formatted);
    EXPECT_EQ(formatted->actionName, "Change Format");
    // The format changes inside the text binding, and the field it reads stays price.
    EXPECT_EQ(formatted->item.as<BarMark>()->label->text, TextBinding::field("price", TickFormat::currency("$", 2)));
    EXPECT_FALSE(labelFormatEdit(ChartItem(labelled), TickFormat::automatic())) << "the format shown again";
    // Constant text reads no field value, so there is nothing for a format to act on.
    labelled.label->text = TextBinding::constant("Total");
    EXPECT_FALSE(labelFormatEdit(ChartItem(labelled), TickFormat::percent(0))) << "constant text has no format";
}

TEST(BorderWellColor, ConstantStrokeElseGrey)
{
    EXPECT_EQ(borderWellColor(ColorBinding::constant(red)), red);
    EXPECT_EQ(borderWellColor(std::nullopt), systemColors::gray);
    // Gradient and field strokes have no single colour, so both show the gray that also stands for
    // a missing border.
    EXPECT_EQ(borderWellColor(ColorBinding::gradient(GradientSpec::linear(red, blue))), systemColors::gray);
    EXPECT_EQ(borderWellColor(ColorBinding::field("region", ColorScaleSpec(ColorScaleKind::ordinal, {red, blue}))),
        systemColors::gray);
}

} // namespace
} // namespace vorn::panels

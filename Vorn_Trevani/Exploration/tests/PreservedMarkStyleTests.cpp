// A mark's styling survives its regeneration as another kind of mark.

#include "VornTrevani/Exploration/PreservedMarkStyle.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;
using namespace vorn::chart;

namespace {

const Color red = Color::srgb(1, 0, 0);
const Color blue = Color::srgb(0, 0, 1);
const Color green = Color::srgb(0, 1, 0);

ChannelBinding field(const char* name) { return ChannelBinding::field(name); }

// A bar with a fill, opacity and corners of its own but no outline. Its id "old" and column "v"
// differ from those of the new marks, so a transfer that copied more than style would show.
BarMark redBar()
{
    BarMark bar("old", field("v"));
    bar.fill = ColorBinding::constant(red);
    bar.opacity = NumberBinding::constant(0.7);
    bar.cornerRadius = CornerRadii::unclamped(4, 4, 0, 0);
    return bar;
}

// Runs the transfer without defaults for the old mark and reads the result as the type of the new
// one. It throws if the kind changed, because the style must move onto the new mark and never
// replace it.
template <class Mark>
Mark transferred(const Mark& fresh, const ChartItem& old)
{
    const ChartItem result = transferMarkStyle(fresh, old);
    const Mark* mark = result.as<Mark>();
    if (!mark)
        throw std::runtime_error("the new mark changed its kind");
    return *mark;
}

} // namespace

TEST(PreservedMarkStyle, ABarBecomingAPointKeepsFillAndOpacityButNotItsCorners)
{
    const PointMark fresh("new", field("a"), field("b"));
    const PointMark point = transferred(fresh, redBar());
    // What both kinds have moves over; the id and the positions come from the new mark.
    EXPECT_EQ(point.fill, ColorBinding::constant(red));
    EXPECT_EQ(point.opacity, NumberBinding::constant(0.7));
    EXPECT_EQ(point.stroke, fresh.stroke) << "an absent bar outline stays absent";
    EXPECT_EQ(point.id(), "new");
    EXPECT_EQ(point.x, field("a"));
    // The same bar gives its corners to a cell, which has a corner radius to receive them, where a
    // point has none.
    const CellMark cell = transferred(CellMark("new", field("a"), field("b")), redBar());
    EXPECT_EQ(cell.cornerRadius, CornerRadii::unclamped(4, 4, 0, 0));
}

TEST(PreservedMarkStyle, ALineFromAnotherKindTakesOnlyAVisibleOutline)
{
    const LineMark fresh("new", field("a"), field("b"));
    const LineMark plain = transferred(fresh, redBar());
    // The bar's constant red fill does not become the line's colour. Only an outline does, and
    // this bar has none, so colour and width both stay those of the new line.
    EXPECT_EQ(plain.stroke, fresh.stroke);
    EXPECT_EQ(plain.strokeWidth, fresh.strokeWidth);
    BarMark outlined = redBar();
    // With an outline present, its colour and width move together, and the red fill is still
    // ignored.
    outlined.stroke = ColorBinding::constant(blue);
    outlined.strokeWidth = 2;
    const LineMark line = transferred(fresh, outlined);
    EXPECT_EQ(line.stroke, ColorBinding::constant(blue));
    EXPECT_EQ(line.strokeWidth, 2);
}

TEST(PreservedMarkStyle, AnAreaFromAConstantLineFadesFromItsColour)
{
    LineMark line("old", field("a"), field("b"));
    line.stroke = ColorBinding::constant(green);
    line.dashArray = {4, 2};
    line.curve = CurveType::monotone;
    const AreaMark area = transferred(AreaMark("new", field("a"), field("b")), line);
    EXPECT_EQ(area.stroke, ColorBinding::constant(green));
    EXPECT_EQ(area.dashArray, (std::vector<double> {4, 2}));
    EXPECT_EQ(area.curve, CurveType::monotone);
    // A line has no fill to hand over, so one is made from its stroke: from opaque green to the
    // same green at alpha 0, at an angle of 90. Using the same colour at both ends changes only
    // the transparency.
    EXPECT_EQ(area.fill, ColorBinding::gradient(GradientSpec::linear(green, green.withAlpha(0), 90)));

    // A stroke bound to a column has no single colour to fade from, so the binding itself becomes
    // the fill.
    line.stroke = ColorBinding::field("segment", ColorScaleSpec(ColorScaleKind::ordinal, {red, blue}));
    const AreaMark fresh("new", field("a"), field("b"));
    EXPECT_EQ(transferred(fresh, line).fill, line.stroke) << "a stroke bound to data makes no gradient: it colours the area";
}

TEST(PreservedMarkStyle, BarsTakeNoDashesAndOtherItemsPassThrough)
{
    AreaMark area("old", field("a"), field("b"));
    // The bar must keep the dashes of its own fresh state, although an area takes them from a line
    // in the test above.
    area.dashArray = {3, 3};
    area.label = MarkLabel {TextBinding::constant("total")};
    const BarMark fresh("new", field("v"));
    const BarMark bar = transferred(fresh, area);
    EXPECT_EQ(bar.dashArray, fresh.dashArray);
    EXPECT_TRUE(bar.label.has_value()) << "labels move between every kind";
    const ChartItem text = LegendItem(ChartItemFields("legend"));
    // An item that is not a mark is returned as it is when it is the new item. On the next line it
    // is the old one, has no style to give, and the new mark stays unchanged.
    EXPECT_EQ(transferMarkStyle(text, redBar()), text);
    EXPECT_EQ(transferMarkStyle(fresh, text), ChartItem(fresh));
}

// The chart's colour encoding is the user's: it moves between a line's
// stroke and every other kind's fill, and goes nowhere when it is the
// series' own colouring.
TEST(PreservedMarkStyle, AColourEncodingMovesToTheNewKindsColourChannel)
{
    const ColorBinding bySegment = ColorBinding::field("segment", ColorScaleSpec(ColorScaleKind::ordinal, {red, blue}));
    BarMark bar("old", field("v"));
    bar.fill = bySegment;
    const LineMark fresh("new", field("a"), field("b"));
    const LineMark line = transferred(fresh, bar);
    // A fill bound to a column does reach the line's stroke, unlike the constant red fill earlier.
    // The width stays the new line's own, because the colour came from the fill and not from an
    // outline.
    EXPECT_EQ(line.stroke, bySegment) << "bar to line keeps the colour by segment";
    EXPECT_EQ(line.strokeWidth, fresh.strokeWidth);
    const BarMark back = transferred(BarMark("new", field("v")), line);
    EXPECT_EQ(back.fill, bySegment) << "and back";
    EXPECT_EQ(transferred(PointMark("new", field("a"), field("b")), line).fill, bySegment);

    // The series splits by the same column that the fill is bound to, so this colouring belongs to
    // the series. It is then not carried over, neither to a line nor, on the last line, to another
    // bar.
    bar.series = {SeriesEncoding {"segment", SeriesLayout::stacked, std::nullopt, 0.1}};
    EXPECT_EQ(transferred(fresh, bar).stroke, fresh.stroke) << "the series colours are its own";
    EXPECT_EQ(transferred(BarMark("new", field("v")), bar).fill, BarMark("new", field("v")).fill);
}

// What a mark has of its own kind's defaults stays with that kind; what the
// user changed moves on.
TEST(PreservedMarkStyle, AKindsOwnDefaultsStayBehind)
{
    // Passed as the third argument, this says what the old kind looks like untouched. A style
    // value equal to it counts as a default and stays behind; one that differs counts as changed
    // and moves.
    AreaMark areaDefaults("old", field("a"), field("b"));
    areaDefaults.opacity = NumberBinding::constant(0.5);
    areaDefaults.curve = CurveType::linear;
    AreaMark area = areaDefaults;
    const BarMark fresh("new", field("v"));
    // The area's opacity of 0.5 equals its default, so the bar keeps its own. Once it is set to
    // 0.9 below, the same call carries it over.
    EXPECT_EQ(transferMarkStyle(fresh, area, ChartItem(areaDefaults)).as<BarMark>()->opacity, fresh.opacity)
        << "the area's translucency is the area's";
    area.opacity = NumberBinding::constant(0.9);
    EXPECT_EQ(transferMarkStyle(fresh, area, ChartItem(areaDefaults)).as<BarMark>()->opacity, NumberBinding::constant(0.9))
        << "the user's opacity moves on";

    LineMark lineDefaults("old", field("a"), field("b"));
    lineDefaults.stroke = ColorBinding::constant(blue);
    const AreaMark freshArea("new", field("a"), field("b"));
    // The line is its own default here, so its blue is not a chosen colour and no gradient is made
    // from it.
    EXPECT_EQ(transferMarkStyle(freshArea, lineDefaults, ChartItem(lineDefaults)).as<AreaMark>()->fill, freshArea.fill)
        << "a line in its default colour makes a plain area";
    // Hides the colour constant of the same name for the rest of this test, which is why the
    // colour is written out on the next line.
    LineMark green = lineDefaults;
    green.stroke = ColorBinding::constant(Color::srgb(0, 1, 0));
    EXPECT_NE(transferMarkStyle(freshArea, green, ChartItem(lineDefaults)).as<AreaMark>()->fill, freshArea.fill)
        << "a line the user coloured fades from its colour";
}

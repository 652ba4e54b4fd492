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

BarMark redBar()
{
    BarMark bar("old", field("v"));
    bar.fill = ColorBinding::constant(red);
    bar.opacity = NumberBinding::constant(0.7);
    bar.cornerRadius = CornerRadii::unclamped(4, 4, 0, 0);
    return bar;
}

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
    EXPECT_EQ(point.fill, ColorBinding::constant(red));
    EXPECT_EQ(point.opacity, NumberBinding::constant(0.7));
    EXPECT_EQ(point.stroke, fresh.stroke) << "an absent bar outline stays absent";
    EXPECT_EQ(point.id(), "new");
    EXPECT_EQ(point.x, field("a"));
    const CellMark cell = transferred(CellMark("new", field("a"), field("b")), redBar());
    EXPECT_EQ(cell.cornerRadius, CornerRadii::unclamped(4, 4, 0, 0));
}

TEST(PreservedMarkStyle, ALineFromAnotherKindTakesOnlyAVisibleOutline)
{
    const LineMark fresh("new", field("a"), field("b"));
    const LineMark plain = transferred(fresh, redBar());
    EXPECT_EQ(plain.stroke, fresh.stroke);
    EXPECT_EQ(plain.strokeWidth, fresh.strokeWidth);
    BarMark outlined = redBar();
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
    EXPECT_EQ(area.fill, ColorBinding::gradient(GradientSpec::linear(green, green.withAlpha(0), 90)));

    line.stroke = ColorBinding::field("segment", ColorScaleSpec(ColorScaleKind::ordinal, {red, blue}));
    const AreaMark fresh("new", field("a"), field("b"));
    EXPECT_EQ(transferred(fresh, line).fill, fresh.fill) << "a stroke bound to data makes no gradient";
}

TEST(PreservedMarkStyle, BarsTakeNoDashesAndOtherItemsPassThrough)
{
    AreaMark area("old", field("a"), field("b"));
    area.dashArray = {3, 3};
    area.label = MarkLabel {TextBinding::constant("total")};
    const BarMark fresh("new", field("v"));
    const BarMark bar = transferred(fresh, area);
    EXPECT_EQ(bar.dashArray, fresh.dashArray);
    EXPECT_TRUE(bar.label.has_value()) << "labels move between every kind";
    const ChartItem text = LegendItem(ChartItemFields("legend"));
    EXPECT_EQ(transferMarkStyle(text, redBar()), text);
    EXPECT_EQ(transferMarkStyle(fresh, text), ChartItem(fresh));
}

// The legend, legend part, grid and rectangle panels' edits as tables: the
// changed item, its patch and undo name; none when nothing would change.

#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include "VornTrevani/Controls/SystemColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::panels;

namespace {

// Builds a legend with everything but its id and source left at the defaults. The tests that
// expect no edit lean on those defaults: 0 max entries, 5 ticks, the automatic symbol and a
// relative position at the top right. If a default changes, those expectations change with it.
LegendItem legend()
{
    return LegendItem("legend-1", LegendSource {"bars"});
}

// Dereferences both the optional and the result of as() without a check, so the edit must exist
// and hold a legend. Use the reference while the edit is alive; the calls on a temporary edit
// below finish with it inside one statement.
const LegendItem& asLegend(const std::optional<MarkEdit>& edit)
{
    return *edit->item.as<LegendItem>();
}

// The plain call gives a solid red fill, no stroke, square corners and opacity 1. The border tests
// need the missing stroke, and the opacity test needs the 1 so that a limited value can equal it.
RectItem rect(std::optional<StrokeStyle> stroke = std::nullopt, FillStyle fill = FillStyle::solid(Color::srgb(1, 0, 0)))
{
    return RectItem("r", ItemPosition::absolute(0, 0), MarkStyle(std::move(fill), std::move(stroke), CornerRadii::zero(), std::nullopt, 1));
}

} // namespace

TEST(LegendEditRules, NumbersAreLimitedAndWholeWhereCounted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Counts drop their fraction instead of rounding: 12.7 ticks become 12, where rounding would
    // give 13. Sizes keep theirs, as 20.5 does. Values outside a range move to its nearer end, so
    // 500 entries become 100 and a title size of 2 becomes 6, while NaN gives no edit at all. The
    // limit comes before the comparison with the stored value, which is why -3 entries turn into 0
    // and record nothing.
    const struct {
        LegendNumber number;
        double typed;
        double stored; // -1: no edit
        const char* name;
    } cases[] = {
        {LegendNumber::maxEntries, 7.9, 7, "Change Max Entries"},
        {LegendNumber::maxEntries, -3, -1, ""}, // 0, which it already is
        {LegendNumber::maxEntries, 500, 100, "Change Max Entries"},
        {LegendNumber::tickCount, 1, 2, "Change Tick Count"},
        {LegendNumber::tickCount, 12.7, 12, "Change Tick Count"},
        {LegendNumber::tickCount, 5, -1, ""}, // the default
        {LegendNumber::titleSize, 2, 6, "Change Legend Title Size"},
        {LegendNumber::labelSize, 20.5, 20.5, "Change Legend Label Size"},
        {LegendNumber::symbolSize, 60, 48, "Change Symbol Size"},
        {LegendNumber::itemSpacing, 9, 9, "Change Item Spacing"},
        {LegendNumber::symbolGap, 3, 3, "Change Symbol Gap"},
        {LegendNumber::gradientLength, 5, 20, "Change Gradient Length"},
        {LegendNumber::gradientThickness, 100, 64, "Change Gradient Thickness"},
        {LegendNumber::cornerRadius, 40, 32, "Change Corner Radius"},
        {LegendNumber::padding, 12, 12, "Change Padding"},
        {LegendNumber::padding, nan, -1, ""},
    };
    for (const auto& c : cases) {
        const auto edit = legendNumberEdit(legend(), c.number, c.typed);
        // No row stores a negative number, so the sign can mark the rows without an edit. The
        // continue keeps them away from the dereferences below.
        if (c.stored < 0) {
            EXPECT_FALSE(edit) << int(c.number) << " " << c.typed;
            continue;
        }
        ASSERT_TRUE(edit) << int(c.number) << " " << c.typed;
        // Reads the value back with the same enum value that wrote it, so an edit that lands in
        // another field fails here. Exact comparison works because the expected numbers are whole
        // or end in .5.
        EXPECT_EQ(legendNumber(asLegend(edit), c.number), c.stored) << int(c.number) << " " << c.typed;
        EXPECT_EQ(edit->actionName, c.name);
        EXPECT_FALSE(edit->patch);
    }
}

TEST(LegendEditRules, AnchorPlacesTheLegendAtTheInsetAndTheSameAnchorRecordsNothing)
{
    LegendItem placed = legend(); // relative, top right
    EXPECT_EQ(legendAnchor(placed), Anchor::topRight);
    // The legend already sits at this anchor with the standard inset, so the position built for it
    // equals the stored one.
    EXPECT_FALSE(legendAnchorEdit(placed, Anchor::topRight));
    const auto bottomLeft = legendAnchorEdit(placed, Anchor::bottomLeft);
    ASSERT_TRUE(bottomLeft);
    EXPECT_EQ(bottomLeft->actionName, "Change Anchor");
    // The inset's signs point into the chart: from the bottom left, 16 goes right and -16 goes up.
    // The centre has no edge to keep away from and gets 0, 0.
    EXPECT_EQ(asLegend(bottomLeft).position, ItemPosition::relative(Anchor::bottomLeft, 16, -16));
    EXPECT_EQ(asLegend(legendAnchorEdit(placed, Anchor::center)).position, ItemPosition::relative(Anchor::center, 0, 0));

    // An absolute legend shows top right; picking it makes it relative.
    placed.position = ItemPosition::absolute(40, 50);
    EXPECT_EQ(legendAnchor(placed), Anchor::topRight);
    // The shown anchor is already top right here, yet an edit must come out. The test for no
    // change therefore has to compare positions, not the anchors shown; comparing anchors would
    // leave the legend absolute.
    const auto pinned = legendAnchorEdit(placed, Anchor::topRight);
    ASSERT_TRUE(pinned);
    EXPECT_EQ(asLegend(pinned).position, ItemPosition::relative(Anchor::topRight, -16, 16));
}

TEST(LegendEditRules, FrameTogglesGiveTheDefaultColoursAndTakeThemAway)
{
    LegendItem framed = legend();
    // Blue differs from the default background, so switching off and on again can show that the
    // old colour is not remembered.
    framed.style.backgroundColor = Color::srgb(0, 0, 1);
    EXPECT_FALSE(legendBackgroundToggle(framed, true)) << "already on";
    const auto off = legendBackgroundToggle(framed, false);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->actionName, "Toggle Legend Background");
    EXPECT_FALSE(asLegend(off).style.backgroundColor);
    // Starts from the legend that was just switched off; the framed one still has its background
    // and would give no edit.
    const auto on = legendBackgroundToggle(asLegend(off), true);
    EXPECT_EQ(asLegend(on).style.backgroundColor, Color::srgb(1, 1, 1, 0.9)) << "not the fill chosen before";

    const auto border = legendBorderToggle(legend(), true);
    EXPECT_EQ(border->actionName, "Toggle Legend Border");
    EXPECT_EQ(asLegend(border).style.borderColor, Color::srgb(0, 0, 0, 0.15));
    // Picking a colour has its own undo name, apart from the toggle's, although both write the
    // same style field.
    EXPECT_EQ(legendBorderColorEdit(legend(), Color::srgb(1, 0, 0))->actionName, "Change Legend Border");
    EXPECT_EQ(legendBackgroundColorEdit(legend(), Color::srgb(1, 0, 0))->actionName, "Change Legend Background");
}

TEST(LegendEditRules, PartsTitleSymbolsColoursAndCorners)
{
    LegendItem titled = legend();
    titled.title = "Sales";
    // The title is optional, and clearing the text stores no title rather than an empty string.
    const auto cleared = legendTitleEdit(titled, "");
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(asLegend(cleared).title) << "an empty text removes the title";
    EXPECT_EQ(cleared->actionName, "Change Legend Title");
    EXPECT_FALSE(legendTitleEdit(titled, "Sales"));
    // A title is text, whatever it looks like.
    EXPECT_EQ(asLegend(legendTitleEdit(titled, "<img src=x onerror=alert(1)>")).title, "<img src=x onerror=alert(1)>");

    // Title and label colours share one undo name, so the name alone does not tell which of them
    // changed.
    EXPECT_EQ(legendTitleColorEdit(legend(), Color::srgb(1, 0, 0))->actionName, "Change Legend Color");
    EXPECT_EQ(legendLabelColorEdit(legend(), Color::srgb(1, 0, 0))->actionName, "Change Legend Color");
    EXPECT_FALSE(legendLabelColorEdit(legend(), legend().style.labelColor));

    EXPECT_FALSE(legendSymbolEdit(legend(), LegendSymbolKind::automatic));
    EXPECT_EQ(asLegend(legendSymbolEdit(legend(), LegendSymbolKind::line)).symbolKind, LegendSymbolKind::line);
    EXPECT_EQ(asLegend(legendOrientationEdit(legend(), LegendOrientation::horizontal)).orientation,
        LegendOrientation::horizontal);
    EXPECT_EQ(legendOrderEdit(legend(), LegendEntryOrder::reversed)->actionName, "Change Legend Order");

    // Limits are applied corner by corner: -3 becomes 0 while 1, 2 and 4 stay as given.
    const auto corners = legendGradientCornersEdit(legend(), CornerRadii(1, 2, -3, 4));
    EXPECT_EQ(asLegend(corners).style.gradientCornerRadius, CornerRadii(1, 2, 0, 4));
    EXPECT_EQ(corners->actionName, "Change Corner Radius");
}

TEST(GridEditRules, TheFirstAxisOfTheEdgeAndTheDefaultGrid)
{
    Chart chart;
    // x1 has no grid of its own and x2 has one, so finding x1 shows that the order in the chart
    // decides, not which axis carries a grid.
    chart.items.emplace_back(AxisItem("x1", AxisEdge::bottom, ScaleType::linear));
    AxisItem second("x2", AxisEdge::bottom, ScaleType::linear);
    second.grid = Grid {Color::srgb(1, 0, 0), 3, {2}, {}};
    chart.items.emplace_back(second);
    chart.items.emplace_back(second); // a second copy of x2 at the bottom never wins either
    EXPECT_EQ(gridAxis(chart, AxisEdge::bottom)->id(), "x1");
    EXPECT_FALSE(gridAxis(chart, AxisEdge::left));
    EXPECT_FALSE(gridAxis(chart, std::nullopt)) << "grid-middle names no axis";

    // No grid yet: the default one is shown and is what an edit starts from.
    const AxisItem& bottom = *gridAxis(chart, AxisEdge::bottom);
    EXPECT_EQ(shownGrid(&bottom), Grid::defaultGrid());
    // A null axis is allowed, so the result of a failed gridAxis lookup can be passed straight on.
    EXPECT_EQ(shownGrid(nullptr), Grid::defaultGrid());
    EXPECT_EQ(Grid::defaultGrid().color, Color::srgb(0, 0, 0, 0.08));
    const auto width = gridWidthEdit(bottom, 2);
    ASSERT_TRUE(width);
    EXPECT_EQ(width->actionName, "Change Grid Width");
    // The axis receives a complete grid, not a bare width: the default colour and empty dashes
    // come along with the new 2.
    EXPECT_EQ(width->item.as<AxisItem>()->grid, (Grid {Color::srgb(0, 0, 0, 0.08), 2, {}, {}}));

    // A pattern of three entries shows its first two; the next dash edit
    // writes two.
    AxisItem dashed = second;
    dashed.grid->dashArray = {5, 3, 1};
    // Two zeros clear the pattern to an empty array, while a single zero is kept beside the other
    // number. Each row starts again from the dashed axis, so no row depends on the one before it.
    const struct {
        double dash, gap;
        std::vector<double> expected;
    } dashes[] = {{0, 0, {}}, {4, 0, {4, 0}}, {0, 2, {0, 2}}, {6, 3, {6, 3}}};
    for (const auto& d : dashes) {
        const auto edit = gridDashEdit(dashed, d.dash, d.gap);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->item.as<AxisItem>()->grid->dashArray, d.expected);
        EXPECT_EQ(edit->item.as<AxisItem>()->grid->width, 3) << "the rest of the grid stays";
        EXPECT_EQ(edit->actionName, "Change Grid Dash");
    }
    EXPECT_EQ(gridColorEdit(dashed, Color::srgb(0, 1, 0))->actionName, "Change Grid Color");
    // The same colour gives no edit even though the pattern still has three entries; a colour edit
    // does not shorten it to two.
    EXPECT_FALSE(gridColorEdit(dashed, Color::srgb(1, 0, 0)));
}

TEST(RectEditRules, FillOpacityBorderAndCorners)
{
    // None shows as a clear solid; a picked colour makes a solid fill with its patch.
    const RectItem clear = rect(std::nullopt, FillStyle::none());
    EXPECT_EQ(rectFillValue(clear), inspector::FillValue::solid(Color::srgb(0, 0, 0, 0)));
    // A plain colour can travel as a patch to one property, whereas the gradient below comes
    // without a patch.
    const auto solid = rectFillEdit(clear, inspector::FillValue::solid(Color::srgb(0, 0, 1)));
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->item.as<RectItem>()->style.fill(), FillStyle::solid(Color::srgb(0, 0, 1)));
    ASSERT_TRUE(solid->patch);
    EXPECT_EQ(solid->patch->property(), "fill");
    EXPECT_EQ(solid->actionName, "Change Fill");
    const auto gradient = rectFillEdit(clear, inspector::FillValue::gradient(GradientSpec::linear(Color::srgb(1, 0, 0), Color::srgb(0, 0, 1))));
    EXPECT_FALSE(gradient->patch) << "a gradient draws the item";

    const auto opacity = rectOpacityEdit(rect(), 0.4);
    EXPECT_EQ(opacity->item.as<RectItem>()->style.opacity(), 0.4);
    EXPECT_EQ(opacity->patch->property(), "opacity");
    EXPECT_EQ(opacity->actionName, "Change Opacity");
    // 1.7 is limited to 1 before the comparison, and the rectangle already has opacity 1.
    EXPECT_FALSE(rectOpacityEdit(rect(), 1.7)) << "limited to 1, which it is";

    // The rectangle has no stroke, so each border edit must supply the half that was not given: a
    // colour gets width 1, and a width gets the system gray.
    const auto colour = rectBorderColorEdit(rect(), Color::srgb(0, 1, 0));
    EXPECT_EQ(colour->item.as<RectItem>()->style.stroke(), StrokeStyle(Color::srgb(0, 1, 0), 1));
    EXPECT_EQ(colour->actionName, "Change Border Color");
    const auto width = rectBorderWidthEdit(rect(), 3);
    EXPECT_EQ(width->item.as<RectItem>()->style.stroke(), StrokeStyle(systemColors::gray, 3));
    EXPECT_EQ(width->actionName, "Change Border Width");
    EXPECT_FALSE(rectBorderWidthEdit(rect(StrokeStyle(Color::srgb(0, 0, 0), 3)), 3));

    const auto corners = rectCornersEdit(rect(), CornerRadii(4, 4, 8, 8));
    EXPECT_EQ(corners->item.as<RectItem>()->style.cornerRadius(), CornerRadii(4, 4, 8, 8));
    EXPECT_EQ(corners->actionName, "Change Corners");
    EXPECT_FALSE(corners->patch);
}

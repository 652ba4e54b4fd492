// The page's direct edits as values: what each changes, the patch that shows
// it, its undo name, and when nothing (a wrong kind, unusable page values).

#include "ChartStructureFixtures.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ChartGeometryEdits.h"
#include "VornTrevani/Exploration/ElementInsertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;
using namespace vorn::chart;

namespace {

// NaN compares false with every number, so a plain range test such as "less than zero" would let
// it through; the edits below have to refuse it explicitly.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// Infinity passes a check for negative sizes, so it tests that the edits ask for finite values and
// not just for values above a floor.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Unwraps an edit to the item kind a test expects. An empty edit or another kind throws, which
// GoogleTest reports as a failure of that test, where a plain dereference of the empty optional
// would be undefined behaviour.
template <class Kind>
const Kind& as(const std::optional<ItemEdit>& edit)
{
    if (!edit || !edit->item.as<Kind>())
        throw std::runtime_error("no edit of that kind");
    return *edit->item.as<Kind>();
}

// Precondition: the position is relative. std::get throws std::bad_variant_access for an absolute
// one, so a test using this also proves that the edit kept or produced a relative position.
Point2D relativeOffsets(const ItemPosition& position)
{
    const auto& relative = std::get<ItemPosition::Relative>(position.value);
    return {relative.offsetX, relative.offsetY};
}

// The 0.5 opacity and the zero radii are there to be told apart later: the corner test changes the
// radii and then checks that the opacity survived.
RectItem rect(std::string id, ItemPosition position)
{
    return RectItem(std::move(id), position,
        MarkStyle(FillStyle::solid(Color::srgb(1, 0, 0, 1)), std::nullopt, CornerRadii::zero(), std::nullopt, 0.5));
}

// Extends the shared structure chart, whose bar, text, image, legend, axes and annotations the
// tests address by id, with items for the placement cases. Each test builds its own chart, and the
// edits return values, so no test depends on another's changes.
Chart geometryChart()
{
    Chart chart = test::structureChart();
    TextItem bottomText("bottom-text", ItemPosition::absolute(0, 0), "Note", Font {});
    // Needed for the resize test: with this alignment the stored y is the frame's bottom edge and
    // not its top.
    bottomText.verticalAlignment = TextVerticalAlignment::bottom;
    LegendItem wide("wide", LegendSource {"bar"});
    // The orientation decides which side of a resized frame is the gradient's length. Here it is
    // the width; for the fixture's "legend" it is the height.
    wide.orientation = LegendOrientation::horizontal;
    chart.items.push_back(bottomText);
    chart.items.push_back(wide);
    // In a 400 by 300 plot this stands at (403, 304), the bottom-right corner plus its offsets.
    chart.items.push_back(rect("corner", ItemPosition::relative(Anchor::bottomRight, 3, 4)));
    // An absolute point counts from the chart's corner and includes the margins, which is why
    // re-anchoring it depends on the plot's insets.
    chart.items.push_back(rect("at", ItemPosition::absolute(100, 50)));
    chart.items.push_back(LineMark("line", ChannelBinding::field("a"), ChannelBinding::field("b")));
    chart.items.push_back(AreaMark("area", ChannelBinding::field("a"), ChannelBinding::field("b")));
    return chart;
}

} // namespace

TEST(ChartGeometryEdits, PlotGeometryAndAnchorPoints)
{
    // The insets come off both sides: 420 - 10 - 10 = 400 wide and 310 - 5 - 5 = 300 high.
    const PlotFrame plot = plotFrame(420, 310, EdgeInsets {5, 10, 5, 10});
    EXPECT_EQ(plot.width, 400);
    EXPECT_EQ(plot.height, 300);
    // Margins of 20 on each side of a 10 point chart would leave 10 - 40 = -30, which is held at
    // 0.
    EXPECT_EQ(plotFrame(10, 10, EdgeInsets::all(20)).width, 0) << "never negative";

    struct Case {
        Anchor anchor;
        Point2D point;
    };
    // The nine anchors form a grid in the plot's own coordinates: x is 0, 200 or 400, y is 0, 150
    // or 300, with y growing downwards.
    for (const Case& c : std::vector<Case> {{Anchor::topLeft, {0, 0}}, {Anchor::top, {200, 0}},
             {Anchor::topRight, {400, 0}}, {Anchor::left, {0, 150}}, {Anchor::center, {200, 150}},
             {Anchor::right, {400, 150}}, {Anchor::bottomLeft, {0, 300}}, {Anchor::bottom, {200, 300}},
             {Anchor::bottomRight, {400, 300}}})
        EXPECT_EQ(anchorPoint(c.anchor, 400, 300), c.point) << rawValue(c.anchor);
    // A relative position is its anchor's point plus the offsets: (200, 150) + (-100, -100) =
    // (100, 50).
    EXPECT_EQ(positionPoint(ItemPosition::relative(Anchor::center, -100, -100), 400, 300), (Point2D {100, 50}));
}

TEST(ChartGeometryEdits, ResizePlacesTheFrameInThePlot)
{
    const Chart chart = geometryChart();
    const PlotFrame plot = plotFrame(420, 310, EdgeInsets {5, 10, 5, 10});

    // A bottom-aligned text is placed by its bottom edge, an absolute
    // position in the chart's own points (where the page draws it); no frame
    // patch.
    const auto text = resizingElement(chart, "bottom-text", 50, 60, 100, 20, plot);
    // The frame's top is 60 and its height 20, so the bottom edge is 60 + 20 = 80. The plot's
    // margins of 10 and 5 are not subtracted, as they would be for a relative position.
    EXPECT_EQ(as<TextItem>(text).position, ItemPosition::absolute(50, 80));
    EXPECT_EQ(as<TextItem>(text).size, ItemSize::fixed(100, 20));
    EXPECT_FALSE(text->patch);
    EXPECT_EQ(text->actionName, "Resize Element");

    // A rectangle anchored bottom-right keeps its anchor, with its frame patch.
    const auto corner = resizingElement(chart, "corner", 410, 305, 30, 40, plot);
    // The page's point is in the chart, the offsets are in the plot: (410 - 10, 305 - 5) = (400,
    // 300), which is exactly the bottom-right anchor point, so nothing is left to offset. The 30
    // by 40 size plays no part in this.
    EXPECT_EQ(relativeOffsets(as<RectItem>(corner).position), (Point2D {0, 0}));
    EXPECT_EQ(std::get<ItemPosition::Relative>(as<RectItem>(corner).position.value).anchor, Anchor::bottomRight);
    // A fatal check, since the next lines dereference the patch.
    ASSERT_TRUE(corner->patch);
    EXPECT_EQ(corner->patch->property(), "frame");
    // Compared as text, so key order and number format count too. The patch holds the stored
    // position as well as the resolved frame, whose x and y are plot coordinates (400, 300) and
    // not the chart's (410, 305).
    EXPECT_EQ(corner->patch->value().dump(),
        R"({"position":{"type":"relative","anchor":"bottomRight","offsetX":0,"offsetY":0},)"
        R"("size":{"type":"fixed","width":30,"height":40},"x":400,"y":300,"width":30,"height":40})");

    // Parts: a legend's gradient bar and an axis's title, with their floors.
    const auto gradient = [&](const std::string& id, double w, double h) {
        // Returns a copy of the style, because the edit it is read from is a temporary of this
        // call.
        return as<LegendItem>(resizingElement(chart, id + "::gradient", 0, 0, w, h, plot)).style;
    };
    // Both sides are raised to their floors: a width of 5 becomes a length of 20, a height of 2 a
    // thickness of 4.
    EXPECT_EQ(gradient("wide", 5, 2).gradientLength, 20);
    EXPECT_EQ(gradient("wide", 5, 2).gradientThickness, 4);
    // The same call on the other legend swaps the sides: height 100 is the length and width 30 the
    // thickness.
    EXPECT_EQ(gradient("legend", 30, 100).gradientLength, 100);
    EXPECT_EQ(gradient("legend", 30, 100).gradientThickness, 30);
    EXPECT_EQ(gradient("wide", 1000, 100).gradientLength, 400) << "the legend panel's ceiling";
    // Length and thickness have separate ceilings, so a height of 100 ends at 64 while the width
    // of 1000 ends at 400.
    EXPECT_EQ(gradient("wide", 1000, 100).gradientThickness, 64);
    // One 40 by 0.5 frame serves both axes, which shows the side each reads: the left axis takes
    // the height, raised from 0.5 to 1, the bottom axis the width of 40.
    const auto label = [&](const std::string& id) {
        return as<AxisItem>(resizingElement(chart, id + "::label", 0, 0, 40, 0.5, plot)).style.labelWidth;
    };
    EXPECT_EQ(label("y-axis"), 1) << "a left axis wraps by its height";
    EXPECT_EQ(label("x-axis"), 40);
    // The item before "::" exists in both of these cases; it is the pairing of part and kind that
    // is refused.
    EXPECT_FALSE(resizingElement(chart, "y-axis::gradient", 0, 0, 40, 40, plot)) << "not a legend";
    EXPECT_FALSE(resizingElement(chart, "legend::label", 0, 0, 40, 40, plot)) << "not an axis";

    // The page's values are outside input.
    EXPECT_FALSE(resizingElement(chart, "corner", notANumber, 0, 10, 10, plot));
    EXPECT_FALSE(resizingElement(chart, "corner", 0, 0, infinity, 10, plot));
    EXPECT_FALSE(resizingElement(chart, "corner", 0, 0, -1, 10, plot));
    EXPECT_FALSE(resizingElement(chart, "nobody", 0, 0, 1, 1, plot));
}

TEST(ChartGeometryEdits, RotateMoveAndCornersOnlyWhereTheKindHasThem)
{
    const Chart chart = geometryChart();

    // An angle past a full turn is not reduced to 10, either in the item or in the patch.
    const auto text = rotatingElement(chart, "text", 370);
    EXPECT_EQ(as<TextItem>(text).rotation, 370) << "stored as given";
    EXPECT_EQ(text->actionName, "Rotate Text");
    ASSERT_TRUE(text->patch);
    EXPECT_EQ(text->patch->property(), "rotation");
    EXPECT_EQ(text->patch->value(), 370);
    EXPECT_EQ(rotatingElement(chart, "image", -15)->actionName, "Rotate Image");
    // The id names a part, but the rotation is stored in the axis's style, so the patch is
    // addressed to the axis itself and not to "y-axis::label".
    const auto axisLabel = rotatingElement(chart, "y-axis::label", -90);
    EXPECT_EQ(as<AxisItem>(axisLabel).style.labelRotation, -90);
    EXPECT_EQ(axisLabel->patch->property(), "labelRotation");
    EXPECT_EQ(axisLabel->patch->itemId(), "y-axis");
    EXPECT_FALSE(rotatingElement(chart, "corner", 10)) << "a rectangle does not rotate";
    EXPECT_FALSE(rotatingElement(chart, "text", notANumber));

    const auto moved = movingElement(chart, "text", ItemPosition::relative(Anchor::top, 1, 2));
    EXPECT_EQ(moved->item.fields().position, ItemPosition::relative(Anchor::top, 1, 2));
    EXPECT_EQ(moved->actionName, "Move Element");
    // Unlike a rotation, a move brings no patch, so a caller has to allow for an edit without one.
    EXPECT_FALSE(moved->patch);
    // The page's record may name any item; only those with a place of their own move.
    for (const auto& [id, moves] : std::vector<std::pair<std::string, bool>> {{"image", true}, {"corner", true},
             {"legend", true}, {"bar", false}, {"line", false}, {"y-axis", false}, {"range", false},
             {"rule", false}})
        EXPECT_EQ(movingElement(chart, id, ItemPosition::relative(Anchor::top, 1, 2)).has_value(), moves) << id;
    // The text is an item that can move, so this refusal comes from the infinite offset alone.
    EXPECT_FALSE(movingElement(chart, "text", ItemPosition::relative(Anchor::top, infinity, 2)));

    // Four different values, so that two corners swapped on the way would be noticed.
    const CornerRadii radii(1, 2, 3, 4);
    EXPECT_EQ(as<BarMark>(changingCornerRadius(chart, "bar", radii)).cornerRadius, radii);
    const RectItem& rounded = as<RectItem>(changingCornerRadius(chart, "corner", radii));
    EXPECT_EQ(rounded.style.cornerRadius(), radii);
    EXPECT_EQ(rounded.style.opacity(), 0.5) << "the rest of the style stays";
    // The part's suffix sends the radii to the gradient bar's own field in the legend's style.
    EXPECT_EQ(as<LegendItem>(changingCornerRadius(chart, "legend::gradient", radii)).style.gradientCornerRadius, radii);
    // Going through unclamped lets the -3 reach the edit, which raises it to 0. A negative radius
    // is corrected, while the NaN below has no nearest valid value and yields no edit.
    EXPECT_EQ(as<BarMark>(changingCornerRadius(chart, "bar", CornerRadii::unclamped(-3, 2, 3, 4))).cornerRadius.topLeft, 0);
    EXPECT_FALSE(changingCornerRadius(chart, "::gradient", radii)) << "an empty prefix";
    EXPECT_FALSE(changingCornerRadius(chart, "line", radii));
    EXPECT_FALSE(changingCornerRadius(chart, "text::gradient", radii)) << "not a legend";
    EXPECT_FALSE(changingCornerRadius(chart, "bar", CornerRadii::unclamped(notANumber, 0, 0, 0)));
}

TEST(ChartGeometryEdits, ReanchoringKeepsThePlaceInTheGivenPlotAndPins)
{
    const Chart chart = geometryChart();
    // Without margins the plot is the whole chart, so absolute and plot coordinates agree: (100,
    // 50) measured from the centre (200, 150) gives (-100, -100).
    const PlotFrame plot = plotFrame(400, 300, EdgeInsets::zero());
    const auto centred = reanchoringItem(chart, "at", Anchor::center, plot);
    EXPECT_EQ(as<RectItem>(centred).position, ItemPosition::relative(Anchor::center, -100, -100));
    // Choosing an anchor also pins the item, in the same edit and under the one undo name.
    EXPECT_TRUE(as<RectItem>(centred).positionPinned);
    EXPECT_EQ(centred->actionName, "Change Anchor");

    // In a plot with other margins (the live chart's), the item still stands
    // where it stood: its place is measured in the plot it is drawn in.
    const PlotFrame live = plotFrame(460, 340, EdgeInsets {20, 30, 20, 30});
    const auto again = reanchoringItem(chart, "corner", Anchor::topLeft, live);
    // Compares resolved points and not offsets, since the offsets must change with the anchor:
    // (403, 304) is 3 and 4 from the bottom right, but 403 and 304 from the top left.
    EXPECT_EQ(positionPoint(as<RectItem>(again).position, live.width, live.height),
        positionPoint(ItemPosition::relative(Anchor::bottomRight, 3, 4), live.width, live.height));
    const auto absolute = reanchoringItem(chart, "at", Anchor::topLeft, live);
    EXPECT_EQ(as<RectItem>(absolute).position, ItemPosition::relative(Anchor::topLeft, 70, 30))
        << "an absolute point of the chart, 30 and 20 into its margins";

    EXPECT_TRUE(as<TextItem>(pinningItem(chart, "text", true)).positionPinned);
    // An edit is still returned for the bar, as the unwrapping here would throw without one; it is
    // the item's flag that stays false.
    EXPECT_FALSE(as<BarMark>(pinningItem(chart, "bar", true)).positionPinned) << "marks have no pinning";
    // The same rule below the edit level: an axis comes back unpinned although true was asked for,
    // while a legend takes the flag.
    EXPECT_FALSE(itemWithPositionPinned(AxisItem("a", AxisEdge::left, ScaleType::linear), true).fields().positionPinned);
    EXPECT_TRUE(itemWithPositionPinned(ChartItem(LegendItem("l", LegendSource {"bar"})), true).fields().positionPinned);
}

TEST(ChartGeometryEdits, AxisRangesLegendSizesAndAnnotationLines)
{
    const Chart chart = geometryChart();
    // Returns the axis itself and not an edit, so there is no undo name or patch to check.
    EXPECT_EQ(axisWithFixedDomain(chart, "y-axis", 2, 9)->domain, DomainSpec::fixed(2, 9));
    EXPECT_FALSE(axisWithFixedDomain(chart, "legend", 2, 9));
    EXPECT_FALSE(axisWithFixedDomain(chart, "y-axis", 9, 2)) << "a range needs min < max";
    EXPECT_FALSE(axisWithFixedDomain(chart, "y-axis", 3, 3));
    EXPECT_FALSE(axisWithFixedDomain(chart, "y-axis", notANumber, 3));
    EXPECT_FALSE(axisWithFixedDomain(chart, "y-axis", 0, infinity));

    // An absent value means that side was not touched. The thickness of 2 is present and is raised
    // to 4.
    const auto sized = resizingLegend(chart, "legend", 16, std::nullopt, 2);
    const LegendStyle& style = as<LegendItem>(sized).style;
    EXPECT_EQ(style.symbolSize, 16);
    EXPECT_EQ(style.gradientLength, LegendStyle {}.gradientLength) << "not reported: kept";
    EXPECT_EQ(style.gradientThickness, 4);
    EXPECT_EQ(sized->actionName, "Resize Legend");
    // Held to the legend panel's ranges, both ends.
    const LegendStyle low = as<LegendItem>(resizingLegend(chart, "legend", -5, 3, 1)).style;
    EXPECT_EQ(low.symbolSize, 4);
    EXPECT_EQ(low.gradientLength, 20);
    EXPECT_EQ(low.gradientThickness, 4);
    // All three above their ceilings: 90 becomes 48, 5000 becomes 400 and 200 becomes 64.
    const LegendStyle high = as<LegendItem>(resizingLegend(chart, "legend", 90, 5000, 200)).style;
    EXPECT_EQ(high.symbolSize, 48);
    EXPECT_EQ(high.gradientLength, 400);
    EXPECT_EQ(high.gradientThickness, 64);
    // NaN cannot be held to a range, so the whole edit is refused and not just that value.
    EXPECT_FALSE(resizingLegend(chart, "legend", notANumber, std::nullopt, std::nullopt));
    EXPECT_FALSE(resizingLegend(chart, "bar", 10, std::nullopt, std::nullopt));

    struct Case {
        std::string id, key;
        bool changes;
    };
    // A key that belongs to another shape, such as "xStart" on a range, gives the annotation back
    // unchanged. Only a key of no shape, such as "middle" further down, gives nothing, so callers
    // must not read a returned item as a change.
    for (const Case& c : std::vector<Case> {{"range", "start", true}, {"range", "end", true}, {"box", "yEnd", true},
             {"box", "xStart", true}, {"range", "xStart", false}, {"box", "value", false}}) {
        const auto adjusted = annotationWithAnchorValue(chart, c.id, c.key, 7.5);
        ASSERT_TRUE(adjusted) << c.id << " " << c.key;
        EXPECT_EQ(ChartItem(*adjusted) != *findItem(chart, c.id), c.changes) << c.id << " " << c.key;
    }
    const auto movedEnd = annotationWithAnchorValue(chart, "range", "end", 7.5);
    ASSERT_TRUE(movedEnd);
    const auto& range = std::get<AnnotationGeometry::Range>(movedEnd->geometry.shape);
    EXPECT_EQ(range.end, AnnotationAnchorValue::number(7.5));
    // Moving one end leaves the other where the fixture put it.
    EXPECT_EQ(range.start, AnnotationAnchorValue::number(1));
    EXPECT_FALSE(annotationWithAnchorValue(chart, "range", "middle", 1));
    EXPECT_FALSE(annotationWithAnchorValue(chart, "bar", "value", 1));
    EXPECT_FALSE(annotationWithAnchorValue(chart, "range", "start", notANumber));
}

TEST(ChartGeometryEdits, AnnotationDataAndAxisLabels)
{
    const Chart chart = geometryChart();

    const auto cleared = changingAnnotationLabel(chart, "box", "");
    EXPECT_FALSE(as<AnnotationItem>(cleared).label) << "an empty text removes the label";
    EXPECT_EQ(cleared->actionName, "Change Annotation Label");
    // The text is stored untrimmed; only a fully empty one clears the label.
    EXPECT_EQ(as<AnnotationItem>(changingAnnotationLabel(chart, "range", " Peak ")).label, " Peak ");
    EXPECT_FALSE(changingAnnotationLabel(chart, "text", "x"));

    const auto origin = movingAnnotationLabel(chart, "range", 0, 0);
    // The offsets are optional, and an absent one would not equal 0.0, so this tells "placed at 0"
    // apart from "never placed".
    EXPECT_EQ(as<AnnotationItem>(origin).labelOffsetX, 0.0) << "present, also at 0";
    EXPECT_EQ(as<AnnotationItem>(origin).labelOffsetY, 0.0);
    EXPECT_EQ(origin->actionName, "Move Annotation Label");
    EXPECT_FALSE(movingAnnotationLabel(chart, "range", infinity, 0));

    const LabelPlacement placement {Anchor::top, true, 2, -3};
    const auto labels = movingDataLabels(chart, "bar", placement);
    EXPECT_EQ(as<BarMark>(labels).label->placement, placement);
    EXPECT_EQ(labels->actionName, "Move Data Labels");
    EXPECT_FALSE(movingDataLabels(chart, "area", placement)) << "no labels to move";
    // The comparison is with the chart's current item, so the first edit has to be put into a copy
    // of the chart before the same placement counts as a repeat.
    Chart placed = chart;
    *findItem(placed, "bar") = labels->item;
    EXPECT_FALSE(movingDataLabels(placed, "bar", placement)) << "already placed so";
    // Uses the original chart, where the bar is not yet placed so; the refusal is due to the NaN
    // offset.
    EXPECT_FALSE(movingDataLabels(chart, "bar", LabelPlacement {Anchor::top, true, notANumber, 0}));

    // Moving an axis's label changes the title offsets in its style, and the axis is named by its
    // own id here, without a "::label" suffix.
    const auto title = movingAxisLabel(chart, "y-axis", 4, -6);
    EXPECT_EQ(as<AxisItem>(title).style.titleOffsetX, 4);
    EXPECT_EQ(as<AxisItem>(title).style.titleOffsetY, -6);
    EXPECT_EQ(as<AxisItem>(title).style.labelRotation, 0) << "the rest of the style stays";
    EXPECT_EQ(title->actionName, "Move Axis Label");
    EXPECT_FALSE(movingAxisLabel(chart, "legend", 1, 1));
}

TEST(ChartGeometryEdits, LabelIdsAndSelectionsOfParts)
{
    struct LabelCase {
        std::string id;
        std::optional<std::string> annotation;
    };
    // Read as every element id is, after the whole id is looked for among the items.
    Chart chart = test::structureChart();
    // A text item whose whole id looks like a label id. The search among the items finds it first,
    // so it is not taken for a part of an item "note".
    chart.items.push_back(test::textItem("note::label", "An item's own id"));
    // An annotation whose own id holds the separator: "a::b::label" does not lead back to it.
    chart.items.push_back(test::rangeAnnotation("a::b"));
    // The suffix must be exactly "label" and the rest must name an existing annotation; a text's
    // id, a missing item, an empty prefix and a further part all give nothing.
    for (const LabelCase& c : std::vector<LabelCase> {{"range::label", "range"}, {"box::label", "box"},
             {"note::label", std::nullopt}, {"a::b::label", std::nullopt}, {"text::label", std::nullopt},
             {"gone::label", std::nullopt}, {"::label", std::nullopt}, {"range::labels", std::nullopt},
             {"range", std::nullopt}, {"range::label::x", std::nullopt}})
        EXPECT_EQ(annotationOfLabel(chart, c.id), c.annotation) << c.id;

    struct SelectionCase {
        std::string selected, item;
        bool concerns;
    };
    // A selection concerns an item when it equals its id or continues it with "::". A bare prefix
    // test would wrongly match "legend2" and "legend:"; an empty part, as in "legend::", still
    // counts.
    for (const SelectionCase& c : std::vector<SelectionCase> {{"legend", "legend", true},
             {"legend::gradient", "legend", true}, {"legend2", "legend", false}, {"legend:", "legend", false},
             {"legend::", "legend", true}, {"leg", "legend", false}})
        EXPECT_EQ(selectionIsItemOrPart(c.selected, c.item), c.concerns) << c.selected;
}

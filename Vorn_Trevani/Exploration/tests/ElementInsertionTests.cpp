// Where an added element lands, the new items' defaults, the legend a chart
// can explain, the default geometry of a new annotation and the annotation a
// drawn placement describes.

#include "ExplorationMarkTestSupport.h"

#include "VornTrevani/Exploration/ElementInsertion.h"

#include <ChartSpec/Items/PointMark.h>
#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace vorn;
using namespace vorn::chart;

namespace {

// Builds the expected positions in the tables below. The offsets are in plot units from the
// anchor's own point, so on a 300 by 200 plot top with (-50, 10) means the point (100, 10).
ItemPosition relative(Anchor anchor, double x, double y)
{
    return ItemPosition::relative(anchor, x, y);
}

// An anchor that holds no number becomes NaN, which equals nothing, itself included, so the
// comparisons below fail instead of passing on a made-up default.
double numberOf(const AnnotationAnchorValue& value)
{
    return value.numberValue().value_or(std::nan(""));
}

// Stands in for the lookup of a column's smallest and largest value. The lambda keeps its own copy
// of the map, so it stays valid after the argument is gone, and a column missing from the map
// gives nullopt, which the tests use for one without a numeric extent.
ColumnExtent extents(std::map<std::string, std::pair<double, double>> known)
{
    return [known](const std::string& column) -> std::optional<std::pair<double, double>> {
        const auto found = known.find(column);
        if (found == known.end())
            return std::nullopt;
        return found->second;
    };
}

// The title comes before the point, so code that looks for the chart's x and y columns has to get
// past an item that has neither.
Chart chartWithPoint(const char* x, const char* y)
{
    Chart chart;
    chart.items.push_back(TextItem("title", ItemPosition::absolute(0, 0), "Title", Font {}));
    chart.items.push_back(PointMark("point", test::field(x), test::field(y)));
    return chart;
}

} // namespace

TEST(ElementKinds, RawValuesTitlesAndPageKinds)
{
    for (const ExplorationElementKind kind : allElementKinds)
        EXPECT_EQ(elementKindFromRawValue(rawValue(kind)), kind);
    // Raw values are case sensitive, and a bare "annotation" names no kind because line, range and
    // box are separate kinds.
    EXPECT_EQ(elementKindFromRawValue("Text"), std::nullopt);
    EXPECT_EQ(elementKindFromRawValue("annotation"), std::nullopt);
    EXPECT_STREQ(elementKindTitle(ExplorationElementKind::annotationBox), "Annotation Box");
    EXPECT_EQ(annotationPageKind(ExplorationElementKind::annotationRange), std::optional<std::string>("range"));
    EXPECT_EQ(annotationPageKind(ExplorationElementKind::legend), std::nullopt);
    EXPECT_FALSE(isAnnotationKind(ExplorationElementKind::image));
}

TEST(ElementDrop, PointsResolveToSnapTargetsOrTheirGridAnchor)
{
    struct Case {
        const char* name;
        ExplorationElementKind kind;
        QPointF point;
        ItemPosition position;
        std::optional<QPointF> snapPoint;
    };
    // Thirds of this plot split x at 100 and 200 and y at about 66.7 and 133.3. The cell a point
    // falls in decides its anchor when nothing snaps.
    const QSizeF plot(300, 200);
    // The first two points lie between the title target at (150, -28) and the top anchor at (150,
    // 0): y -25 is 3 from the title and 25 from the anchor, y -10 is 18 from the title and 10 from
    // the anchor. A snapped position takes the target's offset, not the point's. Without a snap
    // the offset runs from the cell's anchor, so (120, 90) becomes centre (-30, -10), and (-60,
    // 500) is held to the bottom left cell yet keeps its full distance, (-60, 300).
    const Case cases[] = {
        {"text near the title target", ExplorationElementKind::text, {150, -25}, relative(Anchor::top, 0, -28),
            QPointF(150, -28)},
        {"the top anchor nearer than the title", ExplorationElementKind::text, {150, -10}, relative(Anchor::top, 0, 0),
            QPointF(150, 0)},
        {"a legend off every target", ExplorationElementKind::legend, {120, 90}, relative(Anchor::center, -30, -10),
            std::nullopt},
        {"an image on the bottom right corner", ExplorationElementKind::image, {290, 195},
            relative(Anchor::bottomRight, 0, 0), QPointF(300, 200)},
        {"a point on a third falls into the later cell", ExplorationElementKind::text, {100, 10},
            relative(Anchor::top, -50, 10), std::nullopt},
        {"outside the plot: a border cell", ExplorationElementKind::text, {-60, 500}, relative(Anchor::bottomLeft, -60, 300),
            std::nullopt},
        {"annotations never snap", ExplorationElementKind::annotationLine, {150, 100}, relative(Anchor::center, 0, 0),
            std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResolvedElementDrop drop = resolveElementDrop(c.kind, c.point, plot);
        EXPECT_EQ(drop.position, c.position);
        EXPECT_EQ(drop.snapPoint, c.snapPoint);
    }
    // Equally near two targets: the earlier one (top left before left).
    const ResolvedElementDrop tie = resolveElementDrop(ExplorationElementKind::text, {0, 25}, QSizeF(300, 100));
    // Top left (0, 0) and left (0, 50) are both 25 from the point (0, 25). The zero offset proves
    // the snap took place, since the cell alone would have kept y at 25.
    EXPECT_EQ(tie.position, relative(Anchor::topLeft, 0, 0));
    EXPECT_EQ(snapTargets(ExplorationElementKind::annotationBox, plot).size(), 0u);
    EXPECT_EQ(snapTargets(ExplorationElementKind::legend, plot).size(), 10u);
    // The side margins add up to 120 on a width of 100, so the width stops at 0 instead of going
    // to -20. The height is 50 - 20 = 30.
    EXPECT_EQ(plotSizeInside(QSizeF(100, 50), QMarginsF(40, 10, 80, 10)), QSizeF(0, 30));
}

TEST(ElementInsertion, NewItemsCarryTheirDefaults)
{
    const ChartTheme dark = ChartThemeRegistry::theme("dark");
    const TextItem text = newTextItem(newElementId("text-"), relative(Anchor::center, 0, 0), "Hello", dark);
    // Five characters of prefix and eight generated ones.
    EXPECT_EQ(text.id().size(), 13u);
    EXPECT_EQ(text.id().substr(0, 5), "text-");
    // Upper-casing the generated part must change nothing, so it holds no lower-case letters;
    // digits would pass.
    EXPECT_EQ(QString::fromStdString(text.id().substr(5)).toUpper().toStdString(), text.id().substr(5));
    EXPECT_EQ(text.color, dark.subtitle.color);
    EXPECT_EQ(text.font.size, 14);
    EXPECT_EQ(text.font.weight, FontWeight::w500);
    EXPECT_EQ(text.alignment, TextAlignment::center);
    // Text sits between the annotations, which get 90 below, and the legend, which gets 110.
    EXPECT_EQ(text.zIndex, 100);
    EXPECT_EQ(text.verticalAlignment, TextVerticalAlignment::top);
    EXPECT_FALSE(text.size);

    const LegendItem legend = newLegendItem("legend-1", {"point", LegendChannel::size}, relative(Anchor::topRight, -16, 16));
    EXPECT_EQ(legend.zIndex, 110);
    EXPECT_EQ(legend.position, relative(Anchor::topRight, -16, 16));
}

TEST(ElementInsertion, TheLegendExplainsTheFirstColourElseSizeElseShape)
{
    // The marks are added one at a time and the question is asked again after each, so the order
    // of these steps is part of the test.
    Chart chart;
    PointMark sized("sized", test::field("a"), test::field("b"));
    sized.markerSize = NumberBinding::field("weight", 2, 20);
    PointMark faded("faded", test::field("a"), test::field("b"));
    faded.opacity = NumberBinding::field("weight", 0.2, 1);
    chart.items.push_back(faded);
    EXPECT_EQ(defaultLegendSource(chart), std::nullopt) << "opacity gives no legend";
    chart.items.push_back(sized);
    EXPECT_EQ(defaultLegendSource(chart), (LegendSource {"sized", LegendChannel::size}));
    PointMark coloured("coloured", test::field("a"), test::field("b"));
    coloured.fill = ColorBinding::field("region", ColorScaleSpec::unchecked(ColorScaleKind::ordinal, {}, std::nullopt));
    chart.items.push_back(coloured);
    // The coloured mark is the last item and still wins over the sized one before it: the channel
    // is weighed before the position in the chart. Its scale has no colours of its own, so the
    // binding to a field is what counts.
    EXPECT_EQ(defaultLegendSource(chart), (LegendSource {"coloured", LegendChannel::color}));
}

TEST(ElementInsertion, DefaultAnnotationsCoverTheValueAxis)
{
    struct Case {
        const char* name;
        ExplorationElementKind kind;
        std::map<std::string, std::pair<double, double>> known;
        AnnotationAxis axis;
        std::vector<double> anchors;
    };
    // A line goes to the middle of the extent, and a range or box side to 0.33 and 0.66 of it: 0
    // to 10 gives 3.3 and 6.6, 100 to 200 gives 133 and 166. The fractions are not exact thirds,
    // and the tolerance of 1e-9 would notice. The x axis is taken just when x has an extent and y
    // has none.
    const Case cases[] = {
        {"numeric x, categorical y: a line on x", ExplorationElementKind::annotationLine, {{"a", {0, 10}}},
            AnnotationAxis::x, {5}},
        {"numeric x, categorical y: a range on x", ExplorationElementKind::annotationRange, {{"a", {0, 10}}},
            AnnotationAxis::x, {3.3, 6.6}},
        {"both numeric: a line on y", ExplorationElementKind::annotationLine, {{"a", {0, 10}}, {"b", {100, 200}}},
            AnnotationAxis::y, {150}},
        {"both numeric: a box over the middle thirds", ExplorationElementKind::annotationBox,
            {{"a", {0, 10}}, {"b", {100, 200}}}, AnnotationAxis::y, {3.3, 6.6, 133, 166}},
        {"nothing numeric: 0 to 1 on y", ExplorationElementKind::annotationLine, {}, AnnotationAxis::y, {0.5}},
        {"nothing numeric: a range", ExplorationElementKind::annotationRange, {}, AnnotationAxis::y, {0.33, 0.66}},
        {"an extent that is not finite counts as none", ExplorationElementKind::annotationLine,
            {{"b", {0, std::numeric_limits<double>::infinity()}}}, AnnotationAxis::y, {0.5}},
    };
    // The chart is the same for each case; what differs is which of its two columns has a known
    // extent.
    const Chart chart = chartWithPoint("a", "b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnnotationGeometry geometry = defaultAnnotationGeometry(c.kind, chart, extents(c.known));
        std::vector<double> anchors;
        // Stays empty if the geometry is none of the three shapes, so the axis comparison below
        // then fails.
        std::optional<AnnotationAxis> axis;
        if (const auto* line = std::get_if<AnnotationGeometry::Line>(&geometry.shape)) {
            axis = line->axis;
            anchors = {numberOf(line->value)};
            EXPECT_EQ(line->line.stroke, Color::srgb(0.3, 0.3, 0.3, 1));
        } else if (const auto* range = std::get_if<AnnotationGeometry::Range>(&geometry.shape)) {
            axis = range->axis;
            anchors = {numberOf(range->start), numberOf(range->end)};
            EXPECT_EQ(range->area.fill, Color::srgb(0.3, 0.3, 0.3, 1));
            EXPECT_EQ(range->area.opacity, 0.12);
        } else if (const auto* box = std::get_if<AnnotationGeometry::Box>(&geometry.shape)) {
            // The order must match the expected anchors: both x sides, then both y sides.
            anchors = {numberOf(box->xStart), numberOf(box->xEnd), numberOf(box->yStart), numberOf(box->yEnd)};
            // A box has no axis of its own, so the expected one is copied to let the shared check
            // pass.
            axis = c.axis;
        }
        EXPECT_EQ(axis, c.axis);
        // Stops the test here on a mismatch, because the loop indexes the expected values by the
        // actual count.
        ASSERT_EQ(anchors.size(), c.anchors.size());
        for (size_t i = 0; i < anchors.size(); ++i)
            EXPECT_NEAR(anchors[i], c.anchors[i], 1e-9) << i;
    }
}

TEST(ElementInsertion, APlacedAnnotationIsOrderedAndNeedsFiniteValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A box reads its values as two corners, x and y in turn: (5, 1) and (2, 3). Each side is then
    // ordered separately, giving x 2 to 5 and y 1 to 3.
    auto box = placedAnnotation("annotation-1", AnnotationKind::box, AnnotationAxis::x, {5, 1, 2, 3}, "Annotation");
    ASSERT_TRUE(box);
    const auto& sides = std::get<AnnotationGeometry::Box>(box->geometry.shape);
    EXPECT_EQ(numberOf(sides.xStart), 2);
    EXPECT_EQ(numberOf(sides.xEnd), 5);
    EXPECT_EQ(numberOf(sides.yStart), 1);
    EXPECT_EQ(numberOf(sides.yEnd), 3);
    EXPECT_FALSE(box->interaction.snapEnabled);
    EXPECT_EQ(box->interaction.haptic, HapticPattern::none);
    EXPECT_EQ(box->zIndex, 90);
    EXPECT_EQ(box->label, std::optional<std::string>("Annotation"));

    // A range uses the first two values, ordered to 4 and 9; the third is left over and ignored.
    auto range = placedAnnotation("annotation-2", AnnotationKind::range, AnnotationAxis::y, {9, 4, 100}, "Annotation");
    ASSERT_TRUE(range);
    const auto& band = std::get<AnnotationGeometry::Range>(range->geometry.shape);
    EXPECT_EQ(band.axis, AnnotationAxis::y);
    EXPECT_EQ(numberOf(band.start), 4);
    EXPECT_EQ(numberOf(band.end), 9);
    // Unlike the box above, a range snaps, with a haptic and a radius of 3 pixels.
    EXPECT_TRUE(range->interaction.snapEnabled);
    EXPECT_EQ(range->interaction.haptic, HapticPattern::alignment);
    EXPECT_EQ(range->interaction.snapRadiusPx, 3);

    EXPECT_FALSE(placedAnnotation("a", AnnotationKind::box, AnnotationAxis::x, {5, 1, 2}, "A")) << "three values";
    EXPECT_FALSE(placedAnnotation("a", AnnotationKind::line, AnnotationAxis::x, {}, "A"));
    EXPECT_FALSE(placedAnnotation("a", AnnotationKind::range, AnnotationAxis::x, {1, nan}, "A"));
    EXPECT_FALSE(placedAnnotation("a", AnnotationKind::line, AnnotationAxis::y,
        {std::numeric_limits<double>::infinity()}, "A"));
    // A line needs one value, so the NaN behind it is never judged. In the range above, NaN is one
    // of the two values needed and the annotation is refused.
    EXPECT_TRUE(placedAnnotation("a", AnnotationKind::line, AnnotationAxis::y, {1, nan}, "A")) << "surplus ignored";
}

// The annotation panels' edits as tables: the changed annotation, its patch
// and undo name; none when nothing would change; what an element id names.

#include "VornTrevani/ChartPanels/AnnotationEditRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::panels;

namespace {

// Stands for input that is no number; it compares unequal even to itself.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// Both edges share one blue style and the area is red at 0.3. The tests count on these values: an
// edit that sets an end of 20, an opacity of 0.3 or the label Band must give no edit.
AnnotationItem range(AnnotationAnchorValue start = AnnotationAnchorValue::number(10),
    AnnotationAnchorValue end = AnnotationAnchorValue::number(20))
{
    AnnotationLineStyle edge;
    edge.stroke = Color::srgb(0, 0, 1);
    return AnnotationItem::range("a1", AnnotationAxis::x, std::move(start), std::move(end), edge,
        AnnotationAreaStyle {Color::srgb(1, 0, 0), 0.3}, std::string("Band"), {});
}

// Sits on the y axis and has no label, so the label and x axis cases need another item.
AnnotationItem line(double value = 5)
{
    return AnnotationItem::line("l1", AnnotationAxis::y, AnnotationAnchorValue::number(value));
}

// The last y anchor is a category on purpose: it has no row of its own, yet an edit can still turn
// it into a number.
AnnotationItem box()
{
    return AnnotationItem::box("b1", AnnotationAnchorValue::number(1), AnnotationAnchorValue::number(2),
        AnnotationAnchorValue::number(3), AnnotationAnchorValue::category("Q4"), AnnotationLineStyle {},
        AnnotationAreaStyle {}, std::nullopt, {});
}

// Dereferences the edit unchecked, so a test asserts first that there is one. The reference is
// good only while the edit lives.
const AnnotationItem& changed(const std::optional<MarkEdit>& edit)
{
    return *edit->item.as<AnnotationItem>();
}

// The bottom axis takes the scale under test. The top axis is a time axis throughout, so a lookup
// that picked it for x would turn the rows of a linear chart into dates.
Chart chartWith(ScaleType bottom, std::vector<ChartItem> more = {})
{
    Chart chart;
    chart.items.emplace_back(AxisItem("y-axis", AxisEdge::left, ScaleType::linear));
    chart.items.emplace_back(AxisItem("x-axis", AxisEdge::bottom, bottom));
    chart.items.emplace_back(AxisItem("x-top", AxisEdge::top, ScaleType::time)); // never the first
    // The extra items follow the axes, so an axis passed in more is not the first on its edge.
    for (ChartItem& item : more)
        chart.items.push_back(std::move(item));
    return chart;
}

} // namespace

TEST(AnnotationEditRules, LineStylesThroughTheLensOfTheirKey)
{
    // Each row runs a width edit and a dash edit with the same key. Where edits is false both must
    // give nothing, and the numbers in the row are unused.
    const struct {
        const char* key;
        double width;
        double dash, gap;
        std::vector<double> dashes;
        bool edits;
    } cases[] = {
        {"startLine", 3, 4, 0, {4, 0}, true}, // a dash on a solid line: [4, 0]
        {"endLine", 250, 0, 2, {0, 2}, true}, // width limited to 100
        {"top", 2, 6, 3, {6, 3}, false},      // a range has no top side
        {"line", 2, 6, 3, {6, 3}, false},     // nor its own line
        {"middle", 2, 6, 3, {6, 3}, false},   // no lens
    };
    for (const auto& c : cases) {
        // Every call starts from a new range(), so the dash edit does not see the width set just
        // before it.
        const auto width = annotationLineWidthEdit(range(), c.key, c.width);
        const auto dash = annotationLineDashEdit(range(), c.key, c.dash, c.gap);
        if (!c.edits) {
            EXPECT_FALSE(width) << c.key;
            EXPECT_FALSE(dash) << c.key;
            continue;
        }
        ASSERT_TRUE(width && dash) << c.key;
        // Reading back through the same key shows that the value landed on the edge it was meant
        // for; 250 is expected as 100.
        EXPECT_EQ(annotationLineStyle(changed(width), c.key).strokeWidth, std::min(c.width, 100.0)) << c.key;
        EXPECT_EQ(width->actionName, "Change Annotation Style");
        // Width and dash come without a patch, while the colour and opacity edits further down
        // must have one.
        EXPECT_FALSE(width->patch);
        EXPECT_FALSE(dash->patch);
        EXPECT_EQ(annotationLineStyle(changed(dash), c.key).dashArray, c.dashes) << c.key;
    }
    // The other edge stays as it was.
    const auto start = annotationLineWidthEdit(range(), "startLine", 3);
    // The start and end styles begin equal, so the whole style is compared to catch an edit that
    // writes to both.
    EXPECT_EQ(annotationLineStyle(changed(start), "endLine"), annotationLineStyle(range(), "endLine"));

    // Dash 0 with gap 0 on a solid line changes nothing; a value that is
    // not a number neither.
    EXPECT_FALSE(annotationLineDashEdit(range(), "startLine", 0, 0));
    EXPECT_FALSE(annotationLineWidthEdit(range(), "startLine", notANumber));
    // A value that is not finite gives no edit here, whereas a finite one out of range is limited,
    // as 1.7 is below.
    EXPECT_FALSE(annotationLineOpacityEdit(range(), "startLine", infinity));
    EXPECT_FALSE(annotationLineWidthEdit(range(), "startLine", 1)) << "the width it has";

    const auto colour = annotationLineColorEdit(range(), "startLine", Color::srgb(0, 1, 0));
    // The patch is asserted along with the edit because the next lines dereference both.
    ASSERT_TRUE(colour && colour->patch);
    EXPECT_EQ(colour->patch->property(), "lineStroke");
    EXPECT_EQ(colour->patch->itemId(), "a1");
    EXPECT_EQ(annotationLineStyle(changed(colour), "startLine").stroke, Color::srgb(0, 1, 0));
    // Blue is the colour range() already gives its edges.
    EXPECT_FALSE(annotationLineColorEdit(range(), "startLine", Color::srgb(0, 0, 1)));

    const auto opacity = annotationLineOpacityEdit(line(), "line", 1.7);
    EXPECT_FALSE(opacity) << "limited to 1, which it is";
    const auto half = annotationLineOpacityEdit(line(), "line", 0.5);
    ASSERT_TRUE(half && half->patch);
    EXPECT_EQ(half->patch->property(), "lineOpacity");
    EXPECT_EQ(annotationLineStyle(changed(half), "line").opacity, 0.5);
    // Any other key reads the default style.
    EXPECT_EQ(annotationLineStyle(line(), "startLine"), AnnotationLineStyle {});
}

TEST(AnnotationEditRules, AreaFillKeepsOpacityAndOpacityKeepsFill)
{
    // Fill and opacity sit in one area style, so each edit has to carry the other half over: red
    // at 0.3 becomes green at 0.3 here, and red at 0.6 below.
    const auto fill = annotationAreaFillEdit(range(), Color::srgb(0, 1, 0));
    ASSERT_TRUE(fill && fill->patch);
    EXPECT_EQ(fill->patch->property(), "fill");
    EXPECT_EQ(fill->actionName, "Change Area");
    EXPECT_EQ(annotationArea(changed(fill)), (AnnotationAreaStyle {Color::srgb(0, 1, 0), 0.3}));

    const auto opacity = annotationAreaOpacityEdit(range(), 0.6);
    ASSERT_TRUE(opacity && opacity->patch);
    EXPECT_EQ(opacity->patch->property(), "opacity");
    EXPECT_EQ(annotationArea(changed(opacity)), (AnnotationAreaStyle {Color::srgb(1, 0, 0), 0.6}));
    EXPECT_FALSE(annotationAreaOpacityEdit(range(), notANumber));
    // The opacity the area already has.
    EXPECT_FALSE(annotationAreaOpacityEdit(range(), 0.3));

    EXPECT_FALSE(annotationArea(line())) << "a line has no area";
    EXPECT_FALSE(annotationAreaFillEdit(line(), Color::srgb(0, 1, 0)));
    // A box created with a default style still has an area, unlike a line, which has none.
    EXPECT_EQ(annotationArea(box()), AnnotationAreaStyle {});
}

TEST(AnnotationEditRules, AnchorRowsFollowTheGeometryAndTheAxisScale)
{
    // Reduces the rows to their titles, so one comparison checks which rows there are and in what
    // order.
    const auto titles = [](const std::vector<AnnotationAnchorRow>& rows) {
        std::vector<QString> shown;
        for (const auto& row : rows)
            shown.push_back(row.title);
        return shown;
    };
    const Chart linear = chartWith(ScaleType::linear);
    EXPECT_EQ(titles(annotationAnchorRows(linear, line())), std::vector<QString> {"Value"});
    EXPECT_EQ(titles(annotationAnchorRows(linear, range())), (std::vector<QString> {"Start", "End"}));
    EXPECT_EQ(titles(annotationAnchorRows(linear, box())), (std::vector<QString> {"X Start", "X End", "Y Start"}))
        << "a category anchor has no row";
    // Only the anchor that is a category loses its row; the numeric end keeps its own.
    EXPECT_EQ(titles(annotationAnchorRows(linear, range(AnnotationAnchorValue::category("Q1")))), std::vector<QString> {"End"});
    EXPECT_TRUE(annotationAnchorRows(linear, AnnotationItem::line("c", AnnotationAxis::x, AnnotationAnchorValue::category("B"))).empty());

    // Anchor 86400000 on the x axis: a date row on a time scale, a number
    // on a linear one; the y axis of the same chart is linear.
    const AnnotationItem day = AnnotationItem::range("d", AnnotationAxis::x, AnnotationAnchorValue::number(86400000),
        AnnotationAnchorValue::number(2e16), {}, {}, std::nullopt, {});
    const Chart time = chartWith(ScaleType::time);
    const auto timed = annotationAnchorRows(time, day);
    ASSERT_EQ(timed.size(), 2u);
    EXPECT_TRUE(timed[0].isDate);
    EXPECT_EQ(timed[0].value, 86400000);
    EXPECT_FALSE(timed[1].isDate) << "past the range of dates: typed as a number";
    EXPECT_FALSE(annotationAnchorRows(linear, day)[0].isDate);
    // The line is on the y axis, which stays linear in this chart although x is a time axis.
    EXPECT_FALSE(annotationAnchorRows(time, AnnotationItem::line("y", AnnotationAxis::y, AnnotationAnchorValue::number(1)))[0].isDate);
    EXPECT_FALSE(annotationAnchorRows(Chart {}, day)[0].isDate) << "no axis: a number";

    // A value from outside that is not a number shows as 0.
    const auto odd = annotationAnchorRows(linear, line(notANumber));
    // The row stays even though its value is no number, which leaves the user a field to type a
    // new one into.
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].value, 0);
}

TEST(AnnotationEditRules, DatesOfTimeAnchors)
{
    // Milliseconds since 1970 read in UTC; with local time the expected days would depend on the
    // machine. The division rounds down, not towards 0, so -1 falls on the last day of 1969.
    // 8.64e15 is 100,000,000 days and the last value with a date; 8.7e15 has none.
    const struct {
        double milliseconds;
        std::optional<QDate> date;
    } cases[] = {
        {86400000, QDate(1970, 1, 2)},
        {0, QDate(1970, 1, 1)},
        {129600000, QDate(1970, 1, 2)}, // noon
        {-1, QDate(1969, 12, 31)},
        {1.7e12, QDate(2023, 11, 14)},
        {8.64e15, QDate(275760, 9, 13)},
        {8.7e15, std::nullopt},
        {notANumber, std::nullopt},
        {-infinity, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(anchorDate(c.milliseconds), c.date) << c.milliseconds;

    // Takes the picked date and the old anchor, whose time of day is added to the new day.
    EXPECT_EQ(anchorForDate(QDate(1970, 1, 2), 86400000), 86400000);
    // 129600000 is one day and 43200000 milliseconds, so noon moves to 5 January, four days after
    // the start.
    EXPECT_EQ(anchorForDate(QDate(1970, 1, 5), 129600000), 4 * 86400000.0 + 43200000) << "the time of day stays";
    // The time of day of -1 is 86399999, counted from the midnight before it. Added to -86400000
    // it gives -1 again.
    EXPECT_EQ(anchorForDate(QDate(1969, 12, 31), -1), -1);
    // An old anchor that is no number has no time of day, so the result is midnight.
    EXPECT_EQ(anchorForDate(QDate(1970, 1, 3), notANumber), 2 * 86400000.0);
}

TEST(AnnotationEditRules, AnchorEditsWriteOneAnchorAsANumber)
{
    // Starts from a category anchor to show that a typed number replaces it, while the other end
    // keeps its 20.
    const auto start = annotationAnchorEdit(range(AnnotationAnchorValue::category("Q1")), AnnotationAnchor::start, 12.5);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->actionName, "Change Annotation Value");
    EXPECT_FALSE(start->patch);
    // std::get throws if the edit changed the kind of geometry, which would fail the test.
    const auto& shape = std::get<AnnotationGeometry::Range>(changed(start).geometry.shape);
    EXPECT_EQ(shape.start, AnnotationAnchorValue::number(12.5));
    EXPECT_EQ(shape.end, AnnotationAnchorValue::number(20));

    EXPECT_FALSE(annotationAnchorEdit(range(), AnnotationAnchor::end, 20)) << "the value it has";
    EXPECT_FALSE(annotationAnchorEdit(range(), AnnotationAnchor::value, 3)) << "a range has no single value";
    // An anchor that belongs to another shape gives no edit; yEnd exists only on a box.
    EXPECT_FALSE(annotationAnchorEdit(line(), AnnotationAnchor::yEnd, 3));
    EXPECT_FALSE(annotationAnchorEdit(line(), AnnotationAnchor::value, notANumber));
    EXPECT_FALSE(annotationAnchorEdit(line(), AnnotationAnchor::value, infinity));
    // The box holds the category Q4 here, so this also covers a category turned into a number.
    const auto yEnd = annotationAnchorEdit(box(), AnnotationAnchor::yEnd, -4);
    ASSERT_TRUE(yEnd);
    EXPECT_EQ(std::get<AnnotationGeometry::Box>(changed(yEnd).geometry.shape).yEnd, AnnotationAnchorValue::number(-4));
    // A stored anchor that is not a number is mended by any value.
    EXPECT_TRUE(annotationAnchorEdit(line(notANumber), AnnotationAnchor::value, 0));
}

TEST(AnnotationEditRules, InteractionFlags)
{
    const auto on = annotationFlagEdit(line(), AnnotationFlag::snaps, true);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->actionName, "Change Annotation Interaction");
    EXPECT_TRUE(changed(on).interaction.snapEnabled);
    // The haptic pattern follows the snap flag: turning snapping on sets alignment and turning it
    // off sets none.
    EXPECT_EQ(changed(on).interaction.haptic, HapticPattern::alignment);
    // Starts from the edited line, since the default one does not snap and would give no edit.
    const auto off = annotationFlagEdit(changed(on), AnnotationFlag::snaps, false);
    EXPECT_EQ(changed(off).interaction.haptic, HapticPattern::none);
    EXPECT_FALSE(annotationFlagEdit(line(), AnnotationFlag::snaps, false));

    // The returned edit lives until the end of the statement, long enough for the reference that
    // changed() gives.
    EXPECT_FALSE(changed(annotationFlagEdit(line(), AnnotationFlag::hoverable, false)).interaction.hoverable);
    EXPECT_FALSE(changed(annotationFlagEdit(line(), AnnotationFlag::selectable, false)).interaction.selectable);
    EXPECT_FALSE(annotationFlagEdit(line(), AnnotationFlag::selectable, true)) << "already selectable";
    EXPECT_TRUE(annotationFlag(line(), AnnotationFlag::hoverable));
}

TEST(AnnotationEditRules, LabelTextResetAndDelete)
{
    // Both offsets and the visibility differ from their defaults, so a label edit that reset one
    // of them by accident would show.
    AnnotationItem moved = range();
    moved.labelOffsetX = 12;
    moved.labelOffsetY = -4;
    moved.labelVisible = false;

    const auto cleared = annotationLabelTextEdit(moved, "");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->actionName, "Change Annotation Label");
    // An empty text removes the label and does not store an empty one.
    EXPECT_FALSE(changed(cleared).label);
    EXPECT_EQ(changed(cleared).labelOffsetX, 12) << "the offsets stay";
    EXPECT_EQ(changed(annotationLabelTextEdit(moved, " ")).label, " ") << "spaces are text";
    // Markup is stored letter for letter: this edit neither strips nor escapes it.
    EXPECT_EQ(changed(annotationLabelTextEdit(moved, "<img src=x onerror=alert(1)>")).label, "<img src=x onerror=alert(1)>");
    EXPECT_FALSE(annotationLabelTextEdit(moved, "Band"));

    EXPECT_EQ(annotationLabelResetTitle(moved), "Reset to Default");
    const auto reset = annotationLabelResetEdit(moved);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->actionName, "Reset Label Position");
    EXPECT_FALSE(changed(reset).labelOffsetX || changed(reset).labelOffsetY);
    EXPECT_EQ(annotationLabelResetTitle(changed(reset)), "Default Position");
    EXPECT_FALSE(annotationLabelResetEdit(range())) << "Default Position with no offset records nothing";
    // An offset on one axis alone is enough for the reset to be offered.
    AnnotationItem halfMoved = range();
    halfMoved.labelOffsetY = 3;
    EXPECT_EQ(annotationLabelResetTitle(halfMoved), "Reset to Default");

    const auto deleted = annotationLabelDeleteEdit(moved);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->actionName, "Delete Annotation Label");
    // Deleting clears the offsets along with the text, whereas clearing the text above kept them.
    EXPECT_FALSE(changed(deleted).label || changed(deleted).labelOffsetX || changed(deleted).labelOffsetY);
    EXPECT_FALSE(changed(deleted).labelVisible) << "left alone";
    EXPECT_FALSE(annotationLabelDeleteEdit(line())) << "no label to delete";
}

TEST(AnnotationEditRules, WhatAnElementIdNames)
{
    // The axis named a makes a::label point at an item that exists but is no annotation.
    const Chart chart = chartWith(ScaleType::linear, {range(), line(), box(), AxisItem("a", AxisEdge::bottom, ScaleType::linear)});
    // An id is the annotation's id, then ::comp::, then the key of the line. The target also gives
    // the title to show, such as Start Line for startLine. The key must fit the annotation's own
    // shape, and neither part may be empty.
    const struct {
        const char* id;
        std::optional<AnnotationLineTarget> line;
    } lines[] = {
        {"a1::comp::startLine", AnnotationLineTarget {"a1", "startLine", "Start Line"}},
        {"a1::comp::endLine", AnnotationLineTarget {"a1", "endLine", "End Line"}},
        {"l1::comp::line", AnnotationLineTarget {"l1", "line", "Line"}},
        {"b1::comp::left", AnnotationLineTarget {"b1", "left", "Left"}},
        // A key of another shape names no line of this one.
        {"a1::comp::top", std::nullopt},
        {"a1::comp::line", std::nullopt},
        {"l1::comp::startLine", std::nullopt},
        {"b1::comp::line", std::nullopt},
        {"a::comp::b::comp::top", std::nullopt},
        {"::comp::top", std::nullopt},
        {"a1::comp::", std::nullopt},
        {"a1::comp::middle", std::nullopt},
        {"x-axis::comp::line", std::nullopt}, // not an annotation
        {"gone::comp::line", std::nullopt},
        {"a1::label", std::nullopt},
    };
    for (const auto& c : lines)
        EXPECT_EQ(annotationLineTarget(chart, c.id), c.line) << c.id;

    // The text before ::label must be the whole id of an annotation: x::a1::label does not find
    // a1, and the longer ending ::labels does not match.
    const struct {
        const char* id;
        std::optional<std::string> annotation;
    } labels[] = {
        {"a1::label", "a1"},
        {"b1::label", "b1"},
        {"a1::labels", std::nullopt},
        {"::label", std::nullopt},
        {"a::label", std::nullopt}, // an axis's title
        {"a1::comp::startLine", std::nullopt},
        {"a1", std::nullopt},
        {"x::a1::label", std::nullopt},
    };
    for (const auto& c : labels)
        EXPECT_EQ(annotationLabelTarget(chart, c.id), c.annotation) << c.id;
}

/*
 * Edits an annotation by value: each rule copies the item, changes one property of the copy and
 * hands old item, copy, optional patch and undo name to editOf, whose result the caller commits.
 * Lines are reached through a key and its lens, areas and anchors through pointers into the copied
 * geometry, so the shape held there decides which edits apply. Controls are filled by the reading
 * functions, which look at the same places. The last functions turn an element id of the page into
 * the annotation, line or label it names. Nothing is kept between calls.
 */
#include "VornTrevani/ChartPanels/AnnotationEditRules.h"

#include "EditOutcome.h"

#include "VornTrevani/ChartPanels/ElementId.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>

namespace vorn::panels {

using namespace chart;

namespace {

using rules::actionName;
using rules::editOf;

using Line = AnnotationGeometry::Line;
using Range = AnnotationGeometry::Range;
using Box = AnnotationGeometry::Box;

// QT_TRANSLATE_NOOP only marks a text for extraction; the constants stay untranslated, and the
// text is looked up when it is needed.
constexpr const char* styleName = QT_TRANSLATE_NOOP("ChartPanels", "Change Annotation Style");
constexpr const char* areaName = QT_TRANSLATE_NOOP("ChartPanels", "Change Area");

constexpr double maximumLineWidth = 100;
// A UTC day, 24 × 60 × 60 × 1000; anchors on a time scale count milliseconds from 1970-01-01 and
// carry no time zone.
constexpr double millisecondsPerDay = 86400000;
// The range of instants a date can show, as the chart page's dates have it.
constexpr double maximumDateMilliseconds = 8.64e15;

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and gives the source text back.
QString translated(const char* text)
{
    return QCoreApplication::translate("ChartPanels", text);
}

// The annotation with the key's line restyled; none for a key without a
// lens. The lens leaves a geometry of another shape as it is, so an edit of
// a line the annotation no longer has records nothing.
std::optional<MarkEdit> lineEdit(const AnnotationItem& item, std::string_view key,
    const std::function<void(AnnotationLineStyle&)>& change, std::optional<PropertyPatch> patch)
{
    const auto lens = InspectorSectionBuilder::annotationLineLens(key);
    if (!lens)
        return std::nullopt;
    AnnotationLineStyle style = lens->get(item.geometry);
    change(style);
    // The style is written into a copy because editOf needs the untouched item beside the changed
    // one; the rest of the annotation carries over as it is.
    AnnotationItem changed = item;
    changed.geometry = lens->set(item.geometry, style);
    return editOf(item, std::move(changed), std::move(patch), styleName);
}

// The pointer leads into the geometry passed in, so writing through it changes that geometry, and
// it holds only while the geometry lives and keeps its shape. Null for a line, which has no area.
AnnotationAreaStyle* areaOf(AnnotationGeometry& geometry)
{
    if (auto* range = std::get_if<Range>(&geometry.shape))
        return &range->area;
    if (auto* box = std::get_if<Box>(&geometry.shape))
        return &box->area;
    return nullptr;
}

// Where an anchor's value is stored, for writing in place; null when the shape has no such anchor,
// for example xStart asked of a range or end asked of a line.
AnnotationAnchorValue* anchorOf(AnnotationGeometry& geometry, AnnotationAnchor anchor)
{
    if (auto* line = std::get_if<Line>(&geometry.shape))
        return anchor == AnnotationAnchor::value ? &line->value : nullptr;
    if (auto* range = std::get_if<Range>(&geometry.shape)) {
        if (anchor == AnnotationAnchor::start)
            return &range->start;
        return anchor == AnnotationAnchor::end ? &range->end : nullptr;
    }
    // Line and Range have returned by now, so Box is what remains; std::get would throw for a
    // further kind of shape, which needs its own branch above.
    auto& box = std::get<Box>(geometry.shape);
    switch (anchor) {
    case AnnotationAnchor::xStart:
        return &box.xStart;
    case AnnotationAnchor::xEnd:
        return &box.xEnd;
    case AnnotationAnchor::yStart:
        return &box.yStart;
    case AnnotationAnchor::yEnd:
        return &box.yEnd;
    default:
        return nullptr;
    }
}

// Whether the chart's first axis on the annotation axis's edges is a time scale.
bool showsTime(const Chart& chart, AnnotationAxis axis)
{
    for (const ChartItem& candidate : chart.items) {
        const auto* shown = candidate.as<AxisItem>();
        if (!shown)
            continue;
        const bool horizontal = shown->axisEdge == AxisEdge::top || shown->axisEdge == AxisEdge::bottom;
        const bool vertical = shown->axisEdge == AxisEdge::left || shown->axisEdge == AxisEdge::right;
        // The first axis on a fitting edge decides alone: with a linear axis at the bottom listed
        // before a time axis at the top, x is not a time scale.
        if ((axis == AnnotationAxis::x && horizontal) || (axis == AnnotationAxis::y && vertical))
            return shown->scaleType == ScaleType::time;
    }
    return false;
}

} // namespace

// --- Lines --------------------------------------------------------------

AnnotationLineStyle annotationLineStyle(const AnnotationItem& item, std::string_view key)
{
    // A key without a lens gives a default style, so a control has something to show; lineEdit
    // answers none for the same key.
    const auto lens = InspectorSectionBuilder::annotationLineLens(key);
    return lens ? lens->get(item.geometry) : AnnotationLineStyle {};
}

std::optional<MarkEdit> annotationLineColorEdit(const AnnotationItem& item, std::string_view key, const Color& color)
{
    return lineEdit(
        item, key, [&color](AnnotationLineStyle& style) { style.stroke = color; },
        PropertyPatch::annotationLineStroke(item.id(), std::string(key), color));
}

std::optional<MarkEdit> annotationLineWidthEdit(const AnnotationItem& item, std::string_view key, double width)
{
    // Checked before limiting, since finiteClamped would turn a value that is not a number into 0
    // and the line would lose its width. Finite widths are limited: 250 is stored as 100, −3 as 0.
    if (!std::isfinite(width))
        return std::nullopt;
    return lineEdit(
        item, key, [width](AnnotationLineStyle& style) { style.strokeWidth = finiteClamped(width, 0, maximumLineWidth); },
        std::nullopt);
}

std::optional<MarkEdit> annotationLineDashEdit(const AnnotationItem& item, std::string_view key, double dash, double gap)
{
    // One unusable field drops the whole edit, so the other is not stored beside a made-up number.
    // Fields 6 and 0 give [6, 0]; 0 and 0 give the empty pattern of a solid line.
    if (!std::isfinite(dash) || !std::isfinite(gap))
        return std::nullopt;
    return lineEdit(
        item, key, [dash, gap](AnnotationLineStyle& style) { style.dashArray = dashArrayFor(dash, gap); }, std::nullopt);
}

std::optional<MarkEdit> annotationLineOpacityEdit(const AnnotationItem& item, std::string_view key, double opacity)
{
    if (!std::isfinite(opacity))
        return std::nullopt;
    // Limited once, ahead of both uses, so that the stored style and the patch carry the same
    // number: 1.4 becomes 1 in each.
    const double stored = finiteClamped(opacity, 0, 1, 1);
    return lineEdit(
        item, key, [stored](AnnotationLineStyle& style) { style.opacity = stored; },
        PropertyPatch::annotationLineOpacity(item.id(), std::string(key), stored));
}

// --- Area ---------------------------------------------------------------

std::optional<AnnotationAreaStyle> annotationArea(const AnnotationItem& item)
{
    // areaOf wants a geometry it may change, so it gets a local copy; the style is returned by
    // value because the pointer ends with that copy.
    AnnotationGeometry geometry = item.geometry;
    if (const AnnotationAreaStyle* area = areaOf(geometry))
        return *area;
    return std::nullopt;
}

std::optional<MarkEdit> annotationAreaFillEdit(const AnnotationItem& item, const Color& color)
{
    AnnotationItem changed = item;
    // Looked up in the copy, not in the item, so that the new colour leaves the item as it was for
    // the comparison.
    AnnotationAreaStyle* area = areaOf(changed.geometry);
    if (!area)
        return std::nullopt;
    area->fill = color;
    return editOf(item, std::move(changed), PropertyPatch::fillColor(item.id(), color), areaName);
}

std::optional<MarkEdit> annotationAreaOpacityEdit(const AnnotationItem& item, double opacity)
{
    // Without this check the fallback 1 would be stored, and an unusable value would make the area
    // opaque.
    if (!std::isfinite(opacity))
        return std::nullopt;
    AnnotationItem changed = item;
    AnnotationAreaStyle* area = areaOf(changed.geometry);
    if (!area)
        return std::nullopt;
    area->opacity = finiteClamped(opacity, 0, 1, 1);
    return editOf(item, std::move(changed), PropertyPatch::opacity(item.id(), area->opacity), areaName);
}

// --- Anchors ------------------------------------------------------------

std::vector<AnnotationAnchorRow> annotationAnchorRows(const Chart& chart, const AnnotationItem& item)
{
    // One anchor of the shape before it becomes a row. The value points into the item's geometry,
    // and the title is still untranslated; rows hold their own number and translated title, so
    // they may outlive the item.
    struct Slot {
        AnnotationAnchor anchor;
        const char* title;
        AnnotationAxis axis;
        const AnnotationAnchorValue* value;
    };
    std::vector<Slot> entries;
    if (const auto* line = std::get_if<Line>(&item.geometry.shape)) {
        entries = {{AnnotationAnchor::value, QT_TRANSLATE_NOOP("ChartPanels", "Value"), line->axis, &line->value}};
    } else if (const auto* range = std::get_if<Range>(&item.geometry.shape)) {
        entries = {{AnnotationAnchor::start, QT_TRANSLATE_NOOP("ChartPanels", "Start"), range->axis, &range->start},
            {AnnotationAnchor::end, QT_TRANSLATE_NOOP("ChartPanels", "End"), range->axis, &range->end}};
    } else {
        const auto& box = std::get<Box>(item.geometry.shape);
        entries = {{AnnotationAnchor::xStart, QT_TRANSLATE_NOOP("ChartPanels", "X Start"), AnnotationAxis::x, &box.xStart},
            {AnnotationAnchor::xEnd, QT_TRANSLATE_NOOP("ChartPanels", "X End"), AnnotationAxis::x, &box.xEnd},
            {AnnotationAnchor::yStart, QT_TRANSLATE_NOOP("ChartPanels", "Y Start"), AnnotationAxis::y, &box.yStart},
            {AnnotationAnchor::yEnd, QT_TRANSLATE_NOOP("ChartPanels", "Y End"), AnnotationAxis::y, &box.yEnd}};
    }
    std::vector<AnnotationAnchorRow> rows;
    for (const Slot& slot : entries) {
        const auto number = slot.value->numberValue();
        if (!number)
            continue; // a category is placed on its band, not typed
        // A stored number that is not finite is shown as 0. The date test below takes the stored
        // number instead, so such an anchor is a plain number row even on a time scale.
        const double value = std::isfinite(*number) ? *number : 0;
        // Both must hold: the axis shows time and the number lies within the range of dates. On a
        // time scale 9e15 is beyond 8.64e15 and stays a number row.
        const bool isDate = showsTime(chart, slot.axis) && anchorDate(*number).has_value();
        rows.push_back({slot.anchor, translated(slot.title), slot.axis, value, isDate});
    }
    return rows;
}

std::optional<MarkEdit> annotationAnchorEdit(const AnnotationItem& item, AnnotationAnchor anchor, double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The slot is overwritten whatever it held, so a category would become a number;
    // annotationAnchorRows offers no row for categories.
    AnnotationItem changed = item;
    AnnotationAnchorValue* slot = anchorOf(changed.geometry, anchor);
    if (!slot)
        return std::nullopt;
    *slot = AnnotationAnchorValue::number(value);
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Annotation Value"));
}

std::optional<QDate> anchorDate(double milliseconds)
{
    // The range is checked before the cast, as converting a double too large for qint64 is
    // undefined. The limit is 100,000,000 days either side of 1970.
    if (!std::isfinite(milliseconds) || std::abs(milliseconds) > maximumDateMilliseconds)
        return std::nullopt;
    // Rounded down, not toward zero, so instants before 1970 fall on their own day: −1 gives day
    // −1, 1969-12-31, where a bare cast would give 1970-01-01.
    const auto days = qint64(std::floor(milliseconds / millisecondsPerDay));
    return QDate(1970, 1, 1).addDays(days);
}

// Moves an anchor to another day and keeps its time of day. From 129600000 (1970-01-02 12:00) to
// 1970-01-05: 4 × 86400000 + 43200000 = 388800000. A previous value that anchorDate would refuse
// counts as midnight.
double anchorForDate(const QDate& date, double previousMilliseconds)
{
    double timeOfDay = 0;
    if (std::isfinite(previousMilliseconds) && std::abs(previousMilliseconds) <= maximumDateMilliseconds) {
        timeOfDay = std::fmod(previousMilliseconds, millisecondsPerDay);
        // fmod keeps the sign of its first argument, so before 1970 the remainder is negative and
        // is brought into the day: −1 becomes 86399999. With 1969-12-31 that gives −86400000 +
        // 86399999 = −1 again.
        if (timeOfDay < 0)
            timeOfDay += millisecondsPerDay;
    }
    return double(QDate(1970, 1, 1).daysTo(date)) * millisecondsPerDay + timeOfDay;
}

// --- Interaction --------------------------------------------------------

bool annotationFlag(const AnnotationItem& item, AnnotationFlag flag)
{
    switch (flag) {
    case AnnotationFlag::snaps:
        return item.interaction.snapEnabled;
    case AnnotationFlag::hoverable:
        return item.interaction.hoverable;
    case AnnotationFlag::selectable:
        return item.interaction.selectable;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new flag is not handled.
    return false;
}

std::optional<MarkEdit> annotationFlagEdit(const AnnotationItem& item, AnnotationFlag flag, bool on)
{
    AnnotationItem changed = item;
    AnnotationInteraction& interaction = changed.interaction;
    switch (flag) {
    case AnnotationFlag::snaps:
        interaction.snapEnabled = on;
        // The haptic pattern follows snapping, so the two must change together. Whatever pattern
        // was stored is replaced, also when snapping was already on.
        interaction.haptic = on ? HapticPattern::alignment : HapticPattern::none;
        break;
    case AnnotationFlag::hoverable:
        interaction.hoverable = on;
        break;
    case AnnotationFlag::selectable:
        interaction.selectable = on;
        break;
    }
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Annotation Interaction"));
}

// --- Label --------------------------------------------------------------

std::optional<MarkEdit> annotationLabelTextEdit(const AnnotationItem& item, const std::string& text)
{
    AnnotationItem changed = item;
    // An empty text is stored as no label. The offsets stay, so a text typed later appears where
    // the label was; annotationLabelDeleteEdit drops them too.
    changed.label = text.empty() ? std::nullopt : std::optional(text);
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Annotation Label"));
}

std::optional<MarkEdit> annotationLabelResetEdit(const AnnotationItem& item)
{
    AnnotationItem changed = item;
    // Absent offsets, not zeros, stand for the default position; annotationLabelResetTitle tests
    // for exactly that.
    changed.labelOffsetX.reset();
    changed.labelOffsetY.reset();
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Reset Label Position"));
}

std::optional<MarkEdit> annotationLabelDeleteEdit(const AnnotationItem& item)
{
    AnnotationItem changed = item;
    changed.label.reset();
    // The offsets go with the text, so a label added later starts at the default position.
    changed.labelOffsetX.reset();
    changed.labelOffsetY.reset();
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Delete Annotation Label"));
}

QString annotationLabelResetTitle(const AnnotationItem& item)
{
    // An offset that is present counts as moved even when it is 0, and one of the two is enough
    // for "Reset to Default".
    return !item.labelOffsetX && !item.labelOffsetY ? translated(QT_TRANSLATE_NOOP("ChartPanels", "Default Position"))
                                                    : translated(QT_TRANSLATE_NOOP("ChartPanels", "Reset to Default"));
}

// --- Element ids --------------------------------------------------------

const AnnotationItem* annotationIn(const Chart& chart, std::string_view id)
{
    // The search ends at the first item with the id: null when that item is of another kind. The
    // pointer leads into chart.items and holds only until the items change.
    for (const ChartItem& item : chart.items)
        if (item.id() == id)
            return item.as<AnnotationItem>();
    return nullptr;
}

std::optional<AnnotationLineTarget> annotationLineTarget(const Chart& chart, std::string_view elementId)
{
    const ElementId parsed = parseElementId(elementId);
    if (parsed.kind != ElementIdKind::annotationLine || parsed.lineKey.empty())
        return std::nullopt;
    const AnnotationItem* annotation = annotationIn(chart, parsed.itemId);
    if (!annotation || !InspectorSectionBuilder::annotationLineLens(parsed.lineKey))
        return std::nullopt;
    // Only a line the shape has: a key of another shape has a lens whose
    // edits would leave the geometry as it is, so its panel would record
    // nothing. A line annotation's one line has no descriptor: "Line".
    if (std::holds_alternative<AnnotationGeometry::Line>(annotation->geometry.shape)) {
        if (parsed.lineKey != "line")
            return std::nullopt;
        return AnnotationLineTarget {parsed.itemId, parsed.lineKey, translated(QT_TRANSLATE_NOOP("ChartPanels", "Line"))};
    }
    // The descriptors list the lines this shape has, so a key found here is one its panel can
    // edit, and the panel's title is the descriptor's.
    for (const auto& descriptor : InspectorSectionBuilder::annotationComponentDescriptors(annotation->geometry))
        if (descriptor.key == parsed.lineKey)
            return AnnotationLineTarget {parsed.itemId, parsed.lineKey, descriptor.title};
    return std::nullopt;
}

std::optional<std::string> annotationLabelTarget(const Chart& chart, std::string_view elementId)
{
    const ElementId parsed = parseElementId(elementId);
    if (parsed.kind != ElementIdKind::part || parsed.part != ElementPart::label)
        return std::nullopt;
    // Only the annotation has to exist; whether it has a label text now is not looked at.
    if (!annotationIn(chart, parsed.itemId))
        return std::nullopt;
    return parsed.itemId;
}

} // namespace vorn::panels

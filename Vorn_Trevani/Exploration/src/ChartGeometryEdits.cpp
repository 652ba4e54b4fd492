/*
 * Turns drags, resizes, rotations and label changes into edits of one chart item. A function looks
 * up the item, or the owner when the id has the form "item::part", changes a copy and returns it
 * with a translated action name and in some cases a property patch; the chart itself is left
 * alone. Two coordinate systems meet here: absolute positions count from the chart's corner,
 * margins included, while relative ones are offsets from an anchor of the plot inside the margins.
 * PlotFrame carries the margins and plot size needed to go between them.
 */
#include "VornTrevani/Exploration/ChartGeometryEdits.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include "VornTrevani/ChartInspector/AnnotationComponents.h"
#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vorn {

using namespace chart;

namespace {

// Keeps a label box that is dragged shut from storing a width of zero.
constexpr double minimumAxisLabelWidth = 1;

// A size dragged on the page is held to the range the legend panel allows,
// so the chart never holds a size the panel cannot show.
double legendSize(panels::LegendNumber number, double value)
{
    const panels::NumberRange range = panels::legendNumberRange(number);
    return std::clamp(value, range.minimum, range.maximum);
}

// Only free-standing items have a place of their own; a mark, an axis or an
// annotation is laid out by the chart.
bool hasOwnPlace(ChartItemKind kind)
{
    return kind == ChartItemKind::text || kind == ChartItemKind::image || kind == ChartItemKind::rect
        || kind == ChartItemKind::legend;
}

// NaN slips through a test such as width < 0, so the edits ask this before they store a number in
// the chart.
bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// The translation context must stay the one used in the QT_TRANSLATE_NOOP marks of the callers, or
// the action names are not found. Most edits have no patch and leave it empty.
ItemEdit edit(ChartItem item, const char* actionName, std::optional<PropertyPatch> patch = std::nullopt)
{
    return {std::move(item), std::move(patch), QCoreApplication::translate("ChartGeometryEdits", actionName)};
}

// Null stands both for a missing id and for an item of another kind, so callers need a single
// check.
template <class Kind>
const Kind* itemAs(const Chart& chart, std::string_view id)
{
    const ChartItem* item = findItem(chart, id);
    return item ? item->as<Kind>() : nullptr;
}

// "<item>::<part>" with that part name, else none.
std::optional<std::string> partOwner(std::string_view id, std::string_view part)
{
    auto split = splitElementPart(id);
    if (!split || split->second != part)
        return std::nullopt;
    return std::move(split->first);
}

// The length runs along the legend's direction. A box of 200 by 12 gives a horizontal legend
// length 200 and thickness 12, and a vertical one length 12 and thickness 200, both then held to
// the panel's ranges.
std::optional<ItemEdit> resizingLegendGradient(const Chart& chart, std::string_view legendId, double width,
    double height)
{
    const auto* legend = itemAs<LegendItem>(chart, legendId);
    if (!legend)
        return std::nullopt;
    LegendItem changed = *legend;
    const bool horizontal = legend->orientation == LegendOrientation::horizontal;
    changed.style.gradientLength = legendSize(panels::LegendNumber::gradientLength, horizontal ? width : height);
    changed.style.gradientThickness =
        legendSize(panels::LegendNumber::gradientThickness, horizontal ? height : width);
    return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Resize Legend"));
}

// Only one side of the box is kept. On a left or right axis the label's width is taken from the
// height of the box, so a box 20 wide and 90 high stores 90.
std::optional<ItemEdit> resizingAxisLabel(const Chart& chart, std::string_view axisId, double width, double height)
{
    const auto* axis = itemAs<AxisItem>(chart, axisId);
    if (!axis)
        return std::nullopt;
    AxisItem changed = *axis;
    const bool vertical = axis->axisEdge == AxisEdge::left || axis->axisEdge == AxisEdge::right;
    changed.style.labelWidth = std::max(vertical ? height : width, minimumAxisLabelWidth);
    return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Resize Axis Label"));
}

} // namespace

// The plot is the view less its margins and never has a negative size: a view 400 wide with
// margins of 60 in all leaves 340, and one 50 wide leaves 0.
PlotFrame plotFrame(double viewWidth, double viewHeight, const EdgeInsets& margin)
{
    return {margin, std::max(0.0, viewWidth - margin.horizontal()), std::max(0.0, viewHeight - margin.vertical())};
}

// Starts at the centre and lets each switch settle one direction, so an anchor missing from a
// switch stays in the middle that way. In a plot of 200 by 100, top is 100, 0 and bottomRight is
// 200, 100.
Point2D anchorPoint(Anchor anchor, double width, double height)
{
    double x = width / 2;
    double y = height / 2;
    switch (anchor) {
    case Anchor::topLeft:
    case Anchor::left:
    case Anchor::bottomLeft: x = 0; break;
    case Anchor::topRight:
    case Anchor::right:
    case Anchor::bottomRight: x = width; break;
    default: break;
    }
    switch (anchor) {
    case Anchor::topLeft:
    case Anchor::top:
    case Anchor::topRight: y = 0; break;
    case Anchor::bottomLeft:
    case Anchor::bottom:
    case Anchor::bottomRight: y = height; break;
    default: break;
    }
    return {x, y};
}

// A relative position is resolved against the given size: topRight with offsets -10, 5 in 200 by
// 100 is 190, 5. An absolute one is returned as it stands, still in chart coordinates, so callers
// that need a plot point must take the margins off.
Point2D positionPoint(const ItemPosition& position, double width, double height)
{
    if (const auto* relative = std::get_if<ItemPosition::Relative>(&position.value)) {
        const Point2D origin = anchorPoint(relative->anchor, width, height);
        return {origin.x + relative->offsetX, origin.y + relative->offsetY};
    }
    const auto& absolute = std::get<ItemPosition::Absolute>(position.value);
    return {absolute.x, absolute.y};
}

std::optional<ItemEdit> movingElement(const Chart& chart, std::string_view id, const ItemPosition& position)
{
    // With a size of zero all anchors fall on the origin, so the probe is just the offsets or the
    // absolute point. It serves only to check that the numbers are finite.
    const Point2D probe = positionPoint(position, 0, 0);
    const ChartItem* item = findItem(chart, id);
    if (!item || !hasOwnPlace(item->kind()) || !finite({probe.x, probe.y}))
        return std::nullopt;
    ChartItem changed = *item;
    changed.fields().position = position;
    return edit(std::move(changed), QT_TRANSLATE_NOOP("ChartGeometryEdits", "Move Element"));
}

// Takes a legend's gradient by its part id, or a bar, cell or rect by its own id. Other kinds give
// no edit.
std::optional<ItemEdit> changingCornerRadius(const Chart& chart, std::string_view id, const CornerRadii& given)
{
    if (!finite({given.topLeft, given.topRight, given.bottomRight, given.bottomLeft}))
        return std::nullopt;
    const char* name = QT_TRANSLATE_NOOP("ChartGeometryEdits", "Change Corner Radius");
    // A radius is never negative.
    const CornerRadii radii(given.topLeft, given.topRight, given.bottomRight, given.bottomLeft);
    if (const auto legendId = partOwner(id, "gradient")) {
        const auto* legend = itemAs<LegendItem>(chart, *legendId);
        if (!legend)
            return std::nullopt;
        LegendItem changed = *legend;
        changed.style.gradientCornerRadius = radii;
        return edit(changed, name);
    }
    const ChartItem* item = findItem(chart, id);
    if (!item)
        return std::nullopt;
    if (const auto* bar = item->as<BarMark>()) {
        BarMark changed = *bar;
        changed.cornerRadius = radii;
        return edit(changed, name);
    }
    if (const auto* cell = item->as<CellMark>()) {
        CellMark changed = *cell;
        changed.cornerRadius = radii;
        return edit(changed, name);
    }
    if (const auto* rect = item->as<RectItem>()) {
        RectItem changed = *rect;
        const MarkStyle& style = rect->style;
        // The style is rebuilt from its parts to replace the radii, so whatever else it holds has
        // to be passed along here or it is lost.
        changed.style = MarkStyle(style.fill(), style.stroke(), radii, style.shadow(), style.opacity());
        return edit(changed, name);
    }
    return std::nullopt;
}

// The box is given in chart coordinates, margins included. For a legend gradient or an axis label
// only the size counts, and x and y are ignored.
std::optional<ItemEdit> resizingElement(const Chart& chart, std::string_view id, double x, double y, double width,
    double height, const PlotFrame& plot)
{
    if (!finite({x, y, width, height}) || width < 0 || height < 0)
        return std::nullopt;
    if (const auto legendId = partOwner(id, "gradient"))
        return resizingLegendGradient(chart, *legendId, width, height);
    if (const auto axisId = partOwner(id, "label"))
        return resizingAxisLabel(chart, *axisId, width, height);
    const ChartItem* item = findItem(chart, id);
    if (!item)
        return std::nullopt;
    ChartItem changed = *item;
    // The given y is the top of the box, but a text's position follows its vertical alignment.
    // With y 40 and height 20, centred text is placed at 50 and bottom-aligned text at 60.
    if (const auto* text = item->as<TextItem>()) {
        if (text->verticalAlignment == TextVerticalAlignment::center)
            y += height / 2;
        else if (text->verticalAlignment == TextVerticalAlignment::bottom)
            y += height;
    }
    const double px = x - plot.margin.left;
    const double py = y - plot.margin.top;
    ItemPosition& position = changed.fields().position;
    if (const auto* relative = std::get_if<ItemPosition::Relative>(&position.value)) {
        const Point2D origin = anchorPoint(relative->anchor, plot.width, plot.height);
        // Keeps the anchor and works out new offsets. With a left margin of 30 and a plot 200
        // wide, an x of 80 is 50 in the plot, which is -150 from a topRight anchor. The new
        // position is complete before the assignment replaces the value that the pointer looks
        // into.
        position = ItemPosition::relative(relative->anchor, px - origin.x, py - origin.y);
    } else {
        // An absolute position is a point of the chart itself, as the chart
        // page draws it: in plot coordinates the item would jump by the
        // margins.
        position = ItemPosition::absolute(x, y);
    }
    changed.fields().size = ItemSize::fixed(width, height);
    // Built after the position and size are set, since framePatch() reads both from the item, and
    // before the item is moved into the edit.
    auto patch = framePatch(changed, px, py, width, height);
    return edit(std::move(changed), QT_TRANSLATE_NOOP("ChartGeometryEdits", "Resize Element"), std::move(patch));
}

// Sets the angle as given, without wrapping it, so 370 stays 370. The patch carries the same angle
// as the changed item, and the two must agree.
std::optional<ItemEdit> rotatingElement(const Chart& chart, std::string_view id, double angle)
{
    if (!finite({angle}))
        return std::nullopt;
    if (const auto axisId = partOwner(id, "label")) {
        const auto* axis = itemAs<AxisItem>(chart, *axisId);
        if (!axis)
            return std::nullopt;
        AxisItem changed = *axis;
        changed.style.labelRotation = angle;
        return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Rotate Axis Label"),
            PropertyPatch::labelRotation(*axisId, angle));
    }
    const ChartItem* item = findItem(chart, id);
    if (!item)
        return std::nullopt;
    if (const auto* image = item->as<ImageItem>()) {
        ImageItem changed = *image;
        changed.rotation = angle;
        return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Rotate Image"),
            PropertyPatch::rotation(image->id(), angle));
    }
    if (const auto* text = item->as<TextItem>()) {
        TextItem changed = *text;
        changed.rotation = angle;
        return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Rotate Text"),
            PropertyPatch::rotation(text->id(), angle));
    }
    return std::nullopt;
}

// Changes the anchor without moving the item. An absolute 130, 60 with margins of 30 and 20 is
// 100, 40 in the plot; against bottomRight of a 200 by 100 plot the offsets become -100, -60.
std::optional<ItemEdit> reanchoringItem(const Chart& chart, std::string_view id, Anchor anchor, const PlotFrame& plot)
{
    const ChartItem* item = findItem(chart, id);
    if (!item)
        return std::nullopt;
    // Where the item stands in the plot: an absolute position is the
    // chart's own point, less the margins it is drawn with.
    Point2D place = positionPoint(item->fields().position, plot.width, plot.height);
    if (std::holds_alternative<ItemPosition::Absolute>(item->fields().position.value))
        place = {place.x - plot.margin.left, place.y - plot.margin.top};
    // Measured in the same plot coordinates as the place above, so the difference is the new
    // offset.
    const Point2D origin = anchorPoint(anchor, plot.width, plot.height);
    ChartItem changed = *item;
    changed.fields().position = ItemPosition::relative(anchor, place.x - origin.x, place.y - origin.y);
    // Choosing an anchor also pins the item, if it is of a kind that can be pinned.
    return edit(itemWithPositionPinned(std::move(changed), true), QT_TRANSLATE_NOOP("ChartGeometryEdits", "Change Anchor"));
}

// For a kind that cannot be pinned this still returns an edit, with the item unchanged.
std::optional<ItemEdit> pinningItem(const Chart& chart, std::string_view id, bool pinned)
{
    const ChartItem* item = findItem(chart, id);
    if (!item)
        return std::nullopt;
    return edit(itemWithPositionPinned(*item, pinned), QT_TRANSLATE_NOOP("ChartGeometryEdits", "Change Anchor"));
}

// Kinds outside this list pass through untouched, so callers need not test the kind first.
ChartItem itemWithPositionPinned(ChartItem item, bool pinned)
{
    switch (item.kind()) {
    case ChartItemKind::text:
    case ChartItemKind::rect:
    case ChartItemKind::legend:
    case ChartItemKind::image: item.fields().positionPinned = pinned; break;
    default: break;
    }
    return item;
}

} // namespace vorn

namespace vorn::chart {

// The "frame" patch's value: written, never read.
struct FramePatchValue {
    ItemPosition position;
    std::optional<ItemSize> size;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The specialisation has to sit in the template's namespace and be declared before framePatch()
// uses the value, which is why the vorn namespace is closed and opened again around it.
template <>
struct Codec<FramePatchValue> {
    static Json encode(const FramePatchValue& value)
    {
        KeyedWriter writer;
        writer.write("position", value.position).writeIfPresent("size", value.size);
        writer.write("x", value.x).write("y", value.y).write("width", value.width).write("height", value.height);
        return writer.take();
    }
};

} // namespace vorn::chart

namespace vorn {

// Only rects and images have a frame patch, so resizing a text or a legend yields an edit without
// one. The numbers x and y come in as plot coordinates, while the position inside the item may be
// an absolute one in chart coordinates.
std::optional<PropertyPatch> framePatch(const ChartItem& item, double x, double y, double width, double height)
{
    if (item.kind() != ChartItemKind::rect && item.kind() != ChartItemKind::image)
        return std::nullopt;
    return PropertyPatch(item.id(), "frame",
        FramePatchValue {item.fields().position, item.fields().size, x, y, width, height});
}

// Returns the bare axis, with no action name, so wrapping it in an edit is left to the caller. The
// range must rise: 5 to 5 is refused just as 9 to 5 is.
std::optional<AxisItem> axisWithFixedDomain(const Chart& chart, std::string_view axisId, double min, double max)
{
    const auto* axis = itemAs<AxisItem>(chart, axisId);
    if (!axis || !finite({min, max}) || !(min < max))
        return std::nullopt;
    AxisItem changed = *axis;
    changed.domain = DomainSpec::fixed(min, max);
    return changed;
}

// A value that is not given keeps what the legend has. The zeros from value_or() only let missing
// values pass the finite check and are never stored.
std::optional<ItemEdit> resizingLegend(const Chart& chart, std::string_view id, std::optional<double> symbolSize,
    std::optional<double> gradientLength, std::optional<double> gradientThickness)
{
    const auto* legend = itemAs<LegendItem>(chart, id);
    if (!legend || !finite({symbolSize.value_or(0), gradientLength.value_or(0), gradientThickness.value_or(0)}))
        return std::nullopt;
    LegendItem changed = *legend;
    if (symbolSize)
        changed.style.symbolSize = legendSize(panels::LegendNumber::symbolSize, *symbolSize);
    if (gradientLength)
        changed.style.gradientLength = legendSize(panels::LegendNumber::gradientLength, *gradientLength);
    if (gradientThickness)
        changed.style.gradientThickness = legendSize(panels::LegendNumber::gradientThickness, *gradientThickness);
    return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Resize Legend"));
}

// The text is not trimmed: only a truly empty one removes the label, and a single space is kept as
// a label.
std::optional<ItemEdit> changingAnnotationLabel(const Chart& chart, std::string_view id, const QString& text)
{
    const auto* annotation = itemAs<AnnotationItem>(chart, id);
    if (!annotation)
        return std::nullopt;
    AnnotationItem changed = *annotation;
    changed.label = text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
    return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Change Annotation Label"));
}

// The offsets replace the old ones and are not added to them, so a caller must pass the full
// distance and not the last step of a drag.
std::optional<ItemEdit> movingAnnotationLabel(const Chart& chart, std::string_view id, double offsetX, double offsetY)
{
    const auto* annotation = itemAs<AnnotationItem>(chart, id);
    if (!annotation || !finite({offsetX, offsetY}))
        return std::nullopt;
    AnnotationItem changed = *annotation;
    changed.labelOffsetX = offsetX;
    changed.labelOffsetY = offsetY;
    return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Move Annotation Label"));
}

// The id is the mark's own, not that of its labels element. An item that is not a mark gives no
// edit.
std::optional<ItemEdit> movingDataLabels(const Chart& chart, std::string_view id, const LabelPlacement& placement)
{
    const ChartItem* item = findItem(chart, id);
    const auto mark = item ? ExplorationMark::from(*item) : std::nullopt;
    if (!mark || !finite({placement.offsetX, placement.offsetY}))
        return std::nullopt;
    auto changed = mark->withLabelPlacement(placement);
    // A drag that ends where it began leaves the mark equal to the old one, and then no edit is
    // returned.
    if (!changed || *changed == *item)
        return std::nullopt;
    return edit(std::move(*changed), QT_TRANSLATE_NOOP("ChartGeometryEdits", "Move Data Labels"));
}

// Looks up the axis by its own id, unlike the resizing and rotating edits, which take the
// "axis::label" part. What moves is the title offset, a separate setting from the label width and
// rotation those edits change.
std::optional<ItemEdit> movingAxisLabel(const Chart& chart, std::string_view id, double offsetX, double offsetY)
{
    const auto* axis = itemAs<AxisItem>(chart, id);
    if (!axis || !finite({offsetX, offsetY}))
        return std::nullopt;
    AxisItem changed = *axis;
    changed.style.titleOffsetX = offsetX;
    changed.style.titleOffsetY = offsetY;
    return edit(changed, QT_TRANSLATE_NOOP("ChartGeometryEdits", "Move Axis Label"));
}

std::optional<std::string> annotationOfLabel(const Chart& chart, std::string_view id)
{
    // An item's own id may look like a part's: the item wins.
    if (findItem(chart, id))
        return std::nullopt;
    auto annotation = annotationIdForLabelElement(id);
    // The form of the id is not enough here: the owner must exist and be an annotation, so a
    // returned id can be looked up in the same chart.
    if (!annotation || !itemAs<AnnotationItem>(chart, *annotation))
        return std::nullopt;
    return annotation;
}

bool selectionIsItemOrPart(std::string_view selectedId, std::string_view itemId)
{
    if (selectedId == itemId)
        return true;
    // The separator must follow the item's id directly, so for "bar" the id "bar::label" matches
    // and "bar2" does not. The size test comes first because substr() throws when its start lies
    // past the end.
    return selectedId.size() >= itemId.size() + 2 && selectedId.substr(0, itemId.size()) == itemId
        && selectedId.substr(itemId.size(), 2) == "::";
}

} // namespace vorn

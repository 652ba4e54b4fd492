/*
 * Works out where a new element goes in a chart and builds text, legend and annotation items. A
 * drop point becomes a position in resolveElementDrop, which tries the fixed targets of
 * snapTargets and then falls back to a cell of a three by three grid. Annotations are placed by
 * data values instead, taken from the chart's axis extents or given by the caller. The functions
 * keep no state and leave the chart they get as it is; edits come back as copies.
 */
#include "VornTrevani/Exploration/ElementInsertion.h"

#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace vorn {

using namespace chart;

namespace {

struct KindRow {
    ExplorationElementKind kind;
    const char* raw;
    const char* title;
};

// Rows must stand in the enum's order, since rowOf uses the kind's value as the index; a row out
// of place would give wrong raw values and titles.
constexpr KindRow kindRows[] = {
    {ExplorationElementKind::text, "text", "Text"},
    {ExplorationElementKind::legend, "legend", "Legend"},
    {ExplorationElementKind::image, "image", "Image"},
    {ExplorationElementKind::annotationLine, "annotationLine", "Annotation Line"},
    {ExplorationElementKind::annotationRange, "annotationRange", "Annotation Range"},
    {ExplorationElementKind::annotationBox, "annotationBox", "Annotation Box"},
};

// Row by row from the top left, as the index row * 3 + column in gridAnchor expects.
constexpr Anchor anchors[] = {Anchor::topLeft, Anchor::top, Anchor::topRight, Anchor::left, Anchor::center,
    Anchor::right, Anchor::bottomLeft, Anchor::bottom, Anchor::bottomRight};

const KindRow& rowOf(ExplorationElementKind kind)
{
    return kindRows[static_cast<size_t>(kind)];
}

// The grey of new annotations' lines and areas.
Color annotationGrey()
{
    return Color::srgb(0.3, 0.3, 0.3, 1);
}

AnnotationLineStyle annotationLine()
{
    AnnotationLineStyle style;
    style.stroke = annotationGrey();
    style.strokeWidth = 1;
    style.opacity = 1;
    style.visible = true;
    return style;
}

AnnotationAreaStyle annotationArea()
{
    AnnotationAreaStyle style;
    style.fill = annotationGrey();
    style.opacity = 0.12;
    return style;
}

AnnotationInteraction insertionInteraction()
{
    AnnotationInteraction interaction;
    interaction.hoverable = true;
    interaction.selectable = true;
    interaction.snapEnabled = false;
    interaction.snapRadiusPx = 3;
    interaction.haptic = HapticPattern::none;
    return interaction;
}

} // namespace

const char* rawValue(ExplorationElementKind kind)
{
    return rowOf(kind).raw;
}

// The match is exact, case included; unknown text gives nullopt.
std::optional<ExplorationElementKind> elementKindFromRawValue(std::string_view raw)
{
    for (const KindRow& row : kindRows)
        if (raw == row.raw)
            return row.kind;
    return std::nullopt;
}

const char* elementKindTitle(ExplorationElementKind kind)
{
    return rowOf(kind).title;
}

bool isAnnotationKind(ExplorationElementKind kind)
{
    return kind == ExplorationElementKind::annotationLine || kind == ExplorationElementKind::annotationRange
        || kind == ExplorationElementKind::annotationBox;
}

// Covers the same three kinds as isAnnotationKind; a new annotation kind has to go into both.
std::optional<std::string> annotationPageKind(ExplorationElementKind kind)
{
    switch (kind) {
    case ExplorationElementKind::annotationLine: return std::string("line");
    case ExplorationElementKind::annotationRange: return std::string("range");
    case ExplorationElementKind::annotationBox: return std::string("box");
    default: return std::nullopt;
    }
}

// Margins wider than the bounds give 0, not a negative size: width 100 with 60 on each side is 0.
QSizeF plotSizeInside(QSizeF bounds, const QMarginsF& margins)
{
    return QSizeF(std::max<qreal>(0, bounds.width() - margins.left() - margins.right()),
        std::max<qreal>(0, bounds.height() - margins.top() - margins.bottom()));
}

// The origin is the plot's top left and y grows downwards. In a 300 by 150 plot, `bottom` is (150,
// 150) and `right` is (300, 75).
QPointF anchorPoint(Anchor anchor, QSizeF plot)
{
    const qreal w = plot.width();
    const qreal h = plot.height();
    qreal x = 0;
    qreal y = 0;
    switch (anchor) {
    case Anchor::topLeft:
    case Anchor::left:
    case Anchor::bottomLeft: x = 0; break;
    case Anchor::top:
    case Anchor::center:
    case Anchor::bottom: x = w / 2; break;
    case Anchor::topRight:
    case Anchor::right:
    case Anchor::bottomRight: x = w; break;
    }
    switch (anchor) {
    case Anchor::topLeft:
    case Anchor::top:
    case Anchor::topRight: y = 0; break;
    case Anchor::left:
    case Anchor::center:
    case Anchor::right: y = h / 2; break;
    case Anchor::bottomLeft:
    case Anchor::bottom:
    case Anchor::bottomRight: y = h; break;
    }
    return {x, y};
}

// Points outside the plot fall into the outer cells. In a 300 by 150 plot, x = 250 is past 200, so
// column 2, and y = 60 lies between 50 and 100, so row 1; index 5 is `right`.
Anchor gridAnchor(QPointF point, QSizeF plot)
{
    const qreal w = plot.width();
    const qreal h = plot.height();
    const int column = point.x() < w / 3 ? 0 : point.x() < 2 * w / 3 ? 1 : 2;
    const int row = point.y() < h / 3 ? 0 : point.y() < 2 * h / 3 ? 1 : 2;
    return anchors[row * 3 + column];
}

// Annotations get no targets, as their place is held in data values.
std::vector<ElementDropTarget> snapTargets(ExplorationElementKind kind, QSizeF plot)
{
    if (isAnnotationKind(kind))
        return {};
    std::vector<ElementDropTarget> targets;
    // Lies 28 above the plot's top edge; its place at the front matters for ties in
    // resolveElementDrop.
    targets.push_back({ItemPosition::relative(Anchor::top, 0, -28), QPointF(plot.width() / 2, -28)});
    for (const Anchor anchor : anchors)
        targets.push_back({ItemPosition::relative(anchor, 0, 0), anchorPoint(anchor, plot)});
    return targets;
}

// A snapped drop returns the target's point as well, a free one nullopt. A distance equal to
// snapRadius still snaps.
ResolvedElementDrop resolveElementDrop(ExplorationElementKind kind, QPointF point, QSizeF plot, double snapRadius)
{
    const ElementDropTarget* kept = nullptr;
    double keptDistance = 0;
    // Held in a local because `kept` points into it until the return.
    const auto targets = snapTargets(kind, plot);
    for (const ElementDropTarget& target : targets) {
        const double distance = std::hypot(point.x() - target.point.x(), point.y() - target.point.y());
        if (distance > snapRadius)
            continue;
        // Strictly less, so the earlier target wins a tie: (w / 2, -14) is 14 away from the
        // targets at -28 and at 0, and takes the one at -28.
        if (!kept || distance < keptDistance) {
            kept = &target;
            keptDistance = distance;
        }
    }
    if (kept)
        return {kept->position, kept->point};
    // The offset counts from the cell's anchor: (250, 60) in a 300 by 150 plot becomes `right`
    // with offset (-50, -15).
    const Anchor anchor = gridAnchor(point, plot);
    const QPointF origin = anchorPoint(anchor, plot);
    return {ItemPosition::relative(anchor, point.x() - origin.x(), point.y() - origin.y()), std::nullopt};
}

// The first 8 characters of a UUID stand before its first dash, so the id is the prefix plus 8
// upper-case hex digits.
std::string newElementId(std::string_view prefix)
{
    return std::string(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper().toStdString();
}

TextItem newTextItem(std::string id, ItemPosition position, std::string text, const ChartTheme& theme)
{
    Font font;
    font.family = std::string(Font::defaultFamily);
    font.size = 14;
    font.weight = FontWeight::w500;
    font.italic = false;
    TextItem item(std::move(id), std::move(position), std::move(text), std::move(font));
    item.color = theme.subtitle.color;
    item.alignment = TextAlignment::center;
    // The zIndex values rank new items: annotations 90, text 100, legends 110.
    item.zIndex = 100;
    return item;
}

LegendItem newLegendItem(std::string id, LegendSource source, ItemPosition position)
{
    LegendItem item(std::move(id), std::move(source));
    item.position = std::move(position);
    item.zIndex = 110;
    return item;
}

AnnotationItem newAnnotationItem(std::string id, AnnotationGeometry geometry, std::string label)
{
    AnnotationItem item(std::move(id), std::move(geometry), std::move(label), insertionInteraction());
    item.zIndex = 90;
    return item;
}

// Gives nullopt if no mark binds colour, size or shape, in which case there is nothing for a
// legend to explain.
std::optional<LegendSource> defaultLegendSource(const Chart& chart)
{
    std::vector<ExplorationMark> marks;
    for (const ChartItem& item : chart.items)
        if (auto mark = ExplorationMark::from(item))
            marks.push_back(std::move(*mark));
    const std::pair<EncodingChannel, LegendChannel> channels[] = {{EncodingChannel::color, LegendChannel::color},
        {EncodingChannel::size, LegendChannel::size}, {EncodingChannel::shape, LegendChannel::shape}};
    // Channels form the outer loop, so they outrank the order of marks: a size binding on the
    // second mark beats a shape binding on the first.
    for (const auto& channel : channels)
        for (const ExplorationMark& mark : marks)
            for (const ExplorationEncodingAttribute& binding : mark.encodingBindings())
                if (binding.channel == channel.first)
                    return LegendSource {mark.id(), channel.second};
    return std::nullopt;
}

// Places the annotation around the middle of the data: with a y extent of 10 to 20, a line lands
// on 15 and a range on 13.3 to 16.6. `extent` may be empty; the positions then come from 0 to 1.
AnnotationGeometry defaultAnnotationGeometry(ExplorationElementKind kind, const Chart& chart, const ColumnExtent& extent)
{
    std::optional<std::pair<double, double>> xExtent;
    std::optional<std::pair<double, double>> yExtent;
    if (firstMarkIndex(chart)) {
        const auto columns = firstMarkAxisColumns(chart);
        const auto x = columns.find(ExplorationShelfKey::bottom);
        const auto y = columns.find(ExplorationShelfKey::left);
        if (extent && x != columns.end())
            xExtent = extent(x->second);
        if (extent && y != columns.end())
            yExtent = extent(y->second);
    }
    // An extent with NaN or infinity counts as none, since it would spread into the positions
    // computed from it.
    auto usable = [](const std::optional<std::pair<double, double>>& range) {
        return range && std::isfinite(range->first) && std::isfinite(range->second);
    };
    if (!usable(xExtent))
        xExtent.reset();
    if (!usable(yExtent))
        yExtent.reset();

    // Lines and ranges go on y if it has an extent, else on x, else on y with 0 to 1.
    AnnotationAxis axis = AnnotationAxis::y;
    std::pair<double, double> range {0, 1};
    if (yExtent) {
        range = *yExtent;
    } else if (xExtent) {
        axis = AnnotationAxis::x;
        range = *xExtent;
    }
    const double lo = range.first;
    const double span = range.second - range.first;
    AnnotationGeometry geometry;
    if (kind == ExplorationElementKind::annotationRange) {
        geometry.shape = AnnotationGeometry::Range {axis, AnnotationAnchorValue::number(lo + span * 0.33),
            AnnotationAnchorValue::number(lo + span * 0.66), annotationLine(), annotationLine(), annotationArea()};
    } else if (kind == ExplorationElementKind::annotationBox) {
        // A box needs both axes, so each one falls back to 0 to 1 on its own.
        const auto xs = xExtent.value_or(std::pair<double, double> {0, 1});
        const auto ys = yExtent.value_or(std::pair<double, double> {0, 1});
        const double xSpan = xs.second - xs.first;
        const double ySpan = ys.second - ys.first;
        geometry.shape = AnnotationGeometry::Box {AnnotationAnchorValue::number(xs.first + xSpan * 0.33),
            AnnotationAnchorValue::number(xs.first + xSpan * 0.66), AnnotationAnchorValue::number(ys.first + ySpan * 0.33),
            AnnotationAnchorValue::number(ys.first + ySpan * 0.66), AnnotationBoxSides::all(annotationLine()),
            annotationArea()};
    } else {
        // Kinds that are not annotations also end here, so the geometry gets a shape in every
        // case.
        geometry.shape = AnnotationGeometry::Line {axis, AnnotationAnchorValue::number(lo + span * 0.5), annotationLine()};
    }
    return geometry;
}

// Too few values, or a non-finite one among those needed, give nullopt; extra values are neither
// checked nor used.
std::optional<AnnotationItem> placedAnnotation(std::string id, AnnotationKind kind, AnnotationAxis axis,
    const std::vector<double>& values, std::string label)
{
    const size_t needed = kind == AnnotationKind::line ? 1 : kind == AnnotationKind::range ? 2 : 4;
    if (values.size() < needed)
        return std::nullopt;
    if (!std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(needed),
            [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    const auto number = AnnotationAnchorValue::number;
    AnnotationGeometry geometry;
    switch (kind) {
    case AnnotationKind::line:
        geometry.shape = AnnotationGeometry::Line {axis, number(values[0]), annotationLine()};
        break;
    case AnnotationKind::range:
        geometry.shape = AnnotationGeometry::Range {axis, number(std::min(values[0], values[1])),
            number(std::max(values[0], values[1])), annotationLine(), annotationLine(), annotationArea()};
        break;
    case AnnotationKind::box:
        // The values are two opposite corners, x before y, in either order: {5, 8, 2, 3} gives x
        // from 2 to 5 and y from 3 to 8.
        geometry.shape = AnnotationGeometry::Box {number(std::min(values[0], values[2])),
            number(std::max(values[0], values[2])), number(std::min(values[1], values[3])),
            number(std::max(values[1], values[3])), AnnotationBoxSides::all(annotationLine()), annotationArea()};
        break;
    }
    AnnotationItem item = newAnnotationItem(std::move(id), std::move(geometry), std::move(label));
    // Overrides insertionInteraction for lines and ranges; a box keeps snapping off and has no
    // haptics.
    if (kind != AnnotationKind::box) {
        item.interaction.snapEnabled = true;
        item.interaction.haptic = HapticPattern::alignment;
    }
    return item;
}

Chart chartAppendingItem(const Chart& chart, ChartItem item)
{
    Chart changed = chart;
    changed.items.push_back(std::move(item));
    // The copy carries no animation, whatever the given chart had.
    changed.animation.reset();
    return changed;
}

// Returns a changed copy of the annotation, which the caller has to put back into the chart. An
// unknown id, an item of another type, a non-finite value or a key outside `keys` gives nullopt.
std::optional<AnnotationItem> annotationWithAnchorValue(const Chart& chart, std::string_view annotationId,
    std::string_view key, double value)
{
    static constexpr std::string_view keys[] = {"value", "start", "end", "xStart", "xEnd", "yStart", "yEnd"};
    const ChartItem* found = findItem(chart, annotationId);
    const auto* annotation = found ? found->as<AnnotationItem>() : nullptr;
    if (!annotation || !std::isfinite(value) || std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
        return std::nullopt;
    AnnotationItem changed = *annotation;
    const auto moved = AnnotationAnchorValue::number(value);
    // A listed key that does not belong to the shape changes nothing, so "start" on a line returns
    // the copy as it was. Ends are stored as given, without the sorting that placedAnnotation
    // does.
    auto& shape = changed.geometry.shape;
    if (auto* line = std::get_if<AnnotationGeometry::Line>(&shape)) {
        if (key == "value")
            line->value = moved;
    } else if (auto* range = std::get_if<AnnotationGeometry::Range>(&shape)) {
        if (key == "start")
            range->start = moved;
        else if (key == "end")
            range->end = moved;
    } else if (auto* box = std::get_if<AnnotationGeometry::Box>(&shape)) {
        if (key == "xStart")
            box->xStart = moved;
        else if (key == "xEnd")
            box->xEnd = moved;
        else if (key == "yStart")
            box->yStart = moved;
        else if (key == "yEnd")
            box->yEnd = moved;
    }
    return changed;
}

} // namespace vorn

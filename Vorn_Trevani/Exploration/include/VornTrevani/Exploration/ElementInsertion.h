#pragma once
// Adding elements to an exploration's chart, as values: the kinds a user
// adds (text, legend, image and the three annotations), where a dropped or
// clicked element lands on the plot (ten snap targets for text, legends and
// images; otherwise the nearest of nine anchors with the offset kept), the
// new items with their defaults, the legend a chart can explain, the
// default geometry of a new annotation and the annotation a drawn placement
// on the chart page describes.
//
// Numbers from the page are outside input: a placement with a value that is
// not finite gives no annotation.

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/LegendItem.h>
#include <ChartSpec/Items/TextItem.h>
#include <ChartSpec/Themes/ChartTheme.h>

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

enum class ExplorationElementKind { text, legend, image, annotationLine, annotationRange, annotationBox };

inline constexpr ExplorationElementKind allElementKinds[] = {ExplorationElementKind::text,
    ExplorationElementKind::legend, ExplorationElementKind::image, ExplorationElementKind::annotationLine,
    ExplorationElementKind::annotationRange, ExplorationElementKind::annotationBox};

// The MIME format of a dragged element: its raw value as plain text.
inline constexpr const char* explorationElementMimeType = "com.vorntrevani.explorationElement";

[[nodiscard]] const char* rawValue(ExplorationElementKind kind);
// Exactly the six raw values; anything else is no kind.
[[nodiscard]] std::optional<ExplorationElementKind> elementKindFromRawValue(std::string_view raw);
// The English title ("Annotation Line"), the translation key.
[[nodiscard]] const char* elementKindTitle(ExplorationElementKind kind);
[[nodiscard]] bool isAnnotationKind(ExplorationElementKind kind);
// What the chart page places: "line", "range" or "box"; none for the others.
[[nodiscard]] std::optional<std::string> annotationPageKind(ExplorationElementKind kind);

// ---- where an element lands. Plot coordinates: the plot area's top left
// corner is the origin, y grows downward.

struct ElementDropTarget {
    chart::ItemPosition position;
    QPointF point;
    friend bool operator==(const ElementDropTarget&, const ElementDropTarget&) = default;
};

struct ResolvedElementDrop {
    chart::ItemPosition position;
    // The target snapped to, in plot coordinates; none when not snapped.
    std::optional<QPointF> snapPoint;
    friend bool operator==(const ResolvedElementDrop&, const ResolvedElementDrop&) = default;
};

inline constexpr double elementSnapRadius = 26;

// The plot area of a view this size with these margins, each side at least 0.
[[nodiscard]] QSizeF plotSizeInside(QSizeF bounds, const QMarginsF& margins);
[[nodiscard]] QPointF anchorPoint(chart::Anchor anchor, QSizeF plot);
// The anchor of the third of the plot the point is in (a point on a third
// falls into the later one; points outside fall into the border cells).
[[nodiscard]] chart::Anchor gridAnchor(QPointF point, QSizeF plot);
// None for the annotation kinds; otherwise the title target (28 points above
// the middle of the top edge) and then the nine anchors.
[[nodiscard]] std::vector<ElementDropTarget> snapTargets(ExplorationElementKind kind, QSizeF plot);
// The nearest target within the radius (the earlier one on a tie), else the
// grid anchor with the point's offset from it.
[[nodiscard]] ResolvedElementDrop resolveElementDrop(ExplorationElementKind kind, QPointF point, QSizeF plot,
    double snapRadius = elementSnapRadius);

// ---- the new items

// A prefix and the first 8 characters of a new UUID, upper-case ("text-1A2B3C4D").
[[nodiscard]] std::string newElementId(std::string_view prefix);

// A text item: 14 points, weight 500 in the default family, the theme's
// subtitle colour, centred, z-index 100; "Text" (translated by the caller)
// when no text is given.
[[nodiscard]] chart::TextItem newTextItem(std::string id, chart::ItemPosition position, std::string text,
    const chart::ChartTheme& theme);
[[nodiscard]] chart::LegendItem newLegendItem(std::string id, chart::LegendSource source, chart::ItemPosition position);
// An annotation with the insertion defaults (hoverable, selectable, no
// snapping, snap radius 3, no haptic), z-index 90, labelled `label`.
[[nodiscard]] chart::AnnotationItem newAnnotationItem(std::string id, chart::AnnotationGeometry geometry, std::string label);

// The first mark, in item order, binding colour, else size, else shape to a
// column; none when no mark binds any of the three.
[[nodiscard]] std::optional<chart::LegendSource> defaultLegendSource(const chart::Chart& chart);

// A column's numeric extent (min, max), none for a categorical or unknown one.
using ColumnExtent = std::function<std::optional<std::pair<double, double>>(const std::string& column)>;

// A new annotation of an annotation kind on the first mark's value axis: a
// line in the middle of its range, a range or a box over its middle third
// (y when the y column is numeric, else x when that is, else 0 to 1 on y).
// Any other kind gives a line.
[[nodiscard]] chart::AnnotationGeometry defaultAnnotationGeometry(ExplorationElementKind kind, const chart::Chart& chart,
    const ColumnExtent& extent);

// The annotation the page's finished placement describes: a line at the
// first value, a range between the first two, a box over x (first and third)
// and y (second and fourth), each ordered. None with fewer values than the
// kind needs or a value that is not finite. Lines and ranges snap with the
// alignment haptic; boxes do not.
[[nodiscard]] std::optional<chart::AnnotationItem> placedAnnotation(std::string id, chart::AnnotationKind kind,
    chart::AnnotationAxis axis, const std::vector<double>& values, std::string label);

// The chart with the item appended and no animation.
[[nodiscard]] chart::Chart chartAppendingItem(const chart::Chart& chart, chart::ChartItem item);

// A copy of the chart's annotation with one of its lines moved to the value
// (a drag of that line on the chart page): key "value" of a line, "start"
// or "end" of a range, "xStart", "xEnd", "yStart" or "yEnd" of a box, the
// rest of the geometry kept. A known key that another kind of annotation
// has answers the copy unchanged; none for any other key, an id that names
// no annotation, or a value that is not finite (it comes from the page).
[[nodiscard]] std::optional<chart::AnnotationItem> annotationWithAnchorValue(const chart::Chart& chart,
    std::string_view annotationId, std::string_view key, double value);

} // namespace vorn

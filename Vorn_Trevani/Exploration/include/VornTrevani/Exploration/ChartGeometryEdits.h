#pragma once
// The direct edits the user makes to one element on the chart page (move,
// resize, rotate, corners, anchor, a legend's sizes, an axis's range, an
// annotation's label and lines, data labels and axis titles), as values: the
// changed copy of the item, the one property patch that shows it on the page
// without a new mount (when there is one), and the undo action name it is
// committed under. None when the id names nothing the edit acts on, or when
// a value from the page is unusable (not finite, an empty axis range): the
// page is outside input and a chart with such a number could not be stored.
//
// Geometry: the page reports frames in chart-view points. A relative
// position is measured from an anchor of the plot area (the chart less its
// margins); an absolute one is a point of the chart itself, as the page
// draws it.
//
// Element ids: see ChartElementIds.h. Pure; action names are translated on
// the calling thread.

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Patches/PropertyPatch.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The plot area inside a chart view of the given size: the chart's margins
// and the plot's size (never negative).
struct PlotFrame {
    chart::EdgeInsets margin;
    double width = 0;
    double height = 0;
};
[[nodiscard]] PlotFrame plotFrame(double viewWidth, double viewHeight, const chart::EdgeInsets& margin);
// The anchor's point in a plot of that size (0, half or all of each side).
[[nodiscard]] chart::Point2D anchorPoint(chart::Anchor anchor, double width, double height);
// Where a position stands in the plot: its anchor's point plus its offsets,
// or its absolute point.
[[nodiscard]] chart::Point2D positionPoint(const chart::ItemPosition& position, double width, double height);

struct ItemEdit {
    chart::ChartItem item;
    // Shows the edit on the page by itself (previews send only this).
    std::optional<chart::PropertyPatch> patch;
    QString actionName;
};

// The item at the position as given ("Move Element"); only texts, images,
// rectangles and legends have a place to move to, other kinds give none.
[[nodiscard]] std::optional<ItemEdit> movingElement(const chart::Chart& chart, std::string_view id,
    const chart::ItemPosition& position);
// Bar and cell corners, a rectangle's style corners, or with
// "<legend>::gradient" the legend's gradient bar ("Change Corner Radius").
[[nodiscard]] std::optional<ItemEdit> changingCornerRadius(const chart::Chart& chart, std::string_view id,
    const chart::CornerRadii& radii);
// The frame (chart-view points) as the item's place in the plot and its
// fixed size ("Resize Element"; rectangles and images with the "frame"
// patch). A text keeps its alignment point: the frame's middle or bottom
// edge for a centred or bottom-aligned text. With "<legend>::gradient" the
// gradient bar's length and thickness, at least 20 and 4 ("Resize Legend");
// with "<axis>::label" the title's wrapping width, at least 1 ("Resize Axis
// Label"). A negative width or height is none.
[[nodiscard]] std::optional<ItemEdit> resizingElement(const chart::Chart& chart, std::string_view id, double x,
    double y, double width, double height, const PlotFrame& plot);
// A text's or an image's rotation ("Rotate Text", "Rotate Image"), or with
// "<axis>::label" the axis title's ("Rotate Axis Label"); each with its
// patch. The angle is stored as given.
[[nodiscard]] std::optional<ItemEdit> rotatingElement(const chart::Chart& chart, std::string_view id, double angle);
// The item re-anchored where it stands, and pinned ("Change Anchor"). The
// place is measured in `plot`, which must be the plot the chart is drawn
// in: with its live margins the item does not jump.
[[nodiscard]] std::optional<ItemEdit> reanchoringItem(const chart::Chart& chart, std::string_view id,
    chart::Anchor anchor, const PlotFrame& plot);
// "Auto" (false) or "Pinned" (true) ("Change Anchor").
[[nodiscard]] std::optional<ItemEdit> pinningItem(const chart::Chart& chart, std::string_view id, bool pinned);
// Texts, rectangles, legends and images follow `pinned`; other kinds are
// returned as they are.
[[nodiscard]] chart::ChartItem itemWithPositionPinned(chart::ChartItem item, bool pinned);
// The "frame" patch of a rectangle or an image placed at the plot point
// (x, y) with that size; none for other kinds.
[[nodiscard]] std::optional<chart::PropertyPatch> framePatch(const chart::ChartItem& item, double x, double y,
    double width, double height);

// The axis with its domain fixed to min…max; none for an id that names no
// axis, a bound that is not finite or min ≥ max.
[[nodiscard]] std::optional<chart::AxisItem> axisWithFixedDomain(const chart::Chart& chart, std::string_view axisId,
    double min, double max);
// The legend's symbol size, gradient length and thickness, each only when
// given ("Resize Legend"), held to the legend panel's ranges (symbols 4…48,
// length 20…400, thickness 4…64).
[[nodiscard]] std::optional<ItemEdit> resizingLegend(const chart::Chart& chart, std::string_view id,
    std::optional<double> symbolSize, std::optional<double> gradientLength, std::optional<double> gradientThickness);

// An annotation's label text, none when empty ("Change Annotation Label").
[[nodiscard]] std::optional<ItemEdit> changingAnnotationLabel(const chart::Chart& chart, std::string_view id,
    const QString& text);
// Where an annotation's label was dragged to, offsets always present
// ("Move Annotation Label").
[[nodiscard]] std::optional<ItemEdit> movingAnnotationLabel(const chart::Chart& chart, std::string_view id,
    double offsetX, double offsetY);
// A mark's data labels placed anew ("Move Data Labels"); none when the mark
// has no labels or they already stand so.
[[nodiscard]] std::optional<ItemEdit> movingDataLabels(const chart::Chart& chart, std::string_view id,
    const chart::LabelPlacement& placement);
// An axis's title offsets ("Move Axis Label").
[[nodiscard]] std::optional<ItemEdit> movingAxisLabel(const chart::Chart& chart, std::string_view id,
    double offsetX, double offsetY);

// The annotation whose label "<annotation>::label" names, read as every
// element id is read; none when the whole id is an item of the chart (its own
// id may end so) or names no annotation of it.
[[nodiscard]] std::optional<std::string> annotationOfLabel(const chart::Chart& chart, std::string_view id);
// The selected id is the item's or one of its parts' ("<item>::…").
[[nodiscard]] bool selectionIsItemOrPart(std::string_view selectedId, std::string_view itemId);

} // namespace vorn

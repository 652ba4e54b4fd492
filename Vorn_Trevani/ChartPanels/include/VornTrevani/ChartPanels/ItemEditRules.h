#pragma once
// The edits of the legend, legend part, grid and rectangle panels, as
// values: each rule takes the item as the live chart holds it and a
// control's value, and answers the changed item, the patch that shows it
// (where the page can apply one) and the undo name; none when the item
// would stay as it was, so re-picking what is shown records nothing.
//
// Numbers come from controls and from stored charts: each is made finite
// and limited to its row's range first.
//
// Pure; any thread (action names are translated on the calling thread).

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "VornTrevani/ChartInspector/FillValue.h"

#include "ChartSpec/Chart/Chart.h"
#include "ChartSpec/Items/AxisItem.h"
#include "ChartSpec/Items/LegendItem.h"
#include "ChartSpec/Items/RectItem.h"

#include <optional>
#include <string>

namespace vorn::panels {

// --- Legend -------------------------------------------------------------

// A legend's number rows: the range each offers and the rule of its value.
enum class LegendNumber {
    maxEntries,        // 0…100, whole (7.9 → 7)
    cornerRadius,      // 0…32
    padding,           // 0…48
    titleSize,         // 6…48
    symbolSize,        // 4…48
    itemSpacing,       // 0…48
    labelSize,         // 6…48
    symbolGap,         // 0…48
    gradientLength,    // 20…400
    gradientThickness, // 4…64
    tickCount,         // 2…12, whole (1 → 2, 12.7 → 12)
};
struct NumberRange {
    double minimum;
    double maximum;
    bool whole;
};
[[nodiscard]] NumberRange legendNumberRange(LegendNumber number);
// The value a row shows for the legend.
[[nodiscard]] double legendNumber(const chart::LegendItem& legend, LegendNumber number);
[[nodiscard]] std::optional<MarkEdit> legendNumberEdit(const chart::LegendItem& legend, LegendNumber number, double value);

[[nodiscard]] std::optional<MarkEdit> legendOrientationEdit(const chart::LegendItem& legend, chart::LegendOrientation orientation);
[[nodiscard]] std::optional<MarkEdit> legendOrderEdit(const chart::LegendItem& legend, chart::LegendEntryOrder order);
[[nodiscard]] std::optional<MarkEdit> legendSymbolEdit(const chart::LegendItem& legend, chart::LegendSymbolKind kind);

// The anchor the grid shows: a relative position's, top right for an
// absolute one.
[[nodiscard]] chart::Anchor legendAnchor(const chart::LegendItem& legend);
// The legend placed at the anchor, 16 points in from the chart's edges it
// hugs (a new legend's inset). The anchor it already has changes nothing.
[[nodiscard]] std::optional<MarkEdit> legendAnchorEdit(const chart::LegendItem& legend, chart::Anchor anchor);

// White at 90 % and black at 15 %: what checking Background and Border give.
[[nodiscard]] chart::Color defaultLegendFill();
[[nodiscard]] chart::Color defaultLegendBorder();
[[nodiscard]] std::optional<MarkEdit> legendBackgroundToggle(const chart::LegendItem& legend, bool on);
[[nodiscard]] std::optional<MarkEdit> legendBorderToggle(const chart::LegendItem& legend, bool on);
[[nodiscard]] std::optional<MarkEdit> legendBackgroundColorEdit(const chart::LegendItem& legend, const chart::Color& color);
[[nodiscard]] std::optional<MarkEdit> legendBorderColorEdit(const chart::LegendItem& legend, const chart::Color& color);

// The title text; an empty text removes the title.
[[nodiscard]] std::optional<MarkEdit> legendTitleEdit(const chart::LegendItem& legend, const std::string& text);
// Title and label colours share one undo name, "Change Legend Color".
[[nodiscard]] std::optional<MarkEdit> legendTitleColorEdit(const chart::LegendItem& legend, const chart::Color& color);
[[nodiscard]] std::optional<MarkEdit> legendLabelColorEdit(const chart::LegendItem& legend, const chart::Color& color);
[[nodiscard]] std::optional<MarkEdit> legendGradientCornersEdit(const chart::LegendItem& legend, const chart::CornerRadii& radii);

// --- Grid ---------------------------------------------------------------

// The first axis of the chart at the edge; none without an edge or axis.
[[nodiscard]] const chart::AxisItem* gridAxis(const chart::Chart& chart, std::optional<chart::AxisEdge> edge);
// The axis's grid, or the default grid (also without an axis).
[[nodiscard]] chart::Grid shownGrid(const chart::AxisItem* axis);
[[nodiscard]] std::optional<MarkEdit> gridColorEdit(const chart::AxisItem& axis, const chart::Color& color);
// 0…100.
[[nodiscard]] std::optional<MarkEdit> gridWidthEdit(const chart::AxisItem& axis, double width);
// The pattern of the Dash and Gap fields (dashArrayFor).
[[nodiscard]] std::optional<MarkEdit> gridDashEdit(const chart::AxisItem& axis, double dash, double gap);

// --- Rectangle ----------------------------------------------------------

// A rectangle's fill as the fill editor shows it: none is a clear solid.
[[nodiscard]] inspector::FillValue rectFillValue(const chart::RectItem& rect);
// A solid fill comes with the "fill" patch; a gradient draws the item.
[[nodiscard]] std::optional<MarkEdit> rectFillEdit(const chart::RectItem& rect, const inspector::FillValue& fill);
// 0…1, with the "opacity" patch.
[[nodiscard]] std::optional<MarkEdit> rectOpacityEdit(const chart::RectItem& rect, double opacity);
// A rectangle without a border gets one of width 1 in the colour, or of
// the width in system grey.
[[nodiscard]] std::optional<MarkEdit> rectBorderColorEdit(const chart::RectItem& rect, const chart::Color& color);
[[nodiscard]] std::optional<MarkEdit> rectBorderWidthEdit(const chart::RectItem& rect, double width);
[[nodiscard]] std::optional<MarkEdit> rectCornersEdit(const chart::RectItem& rect, const chart::CornerRadii& radii);

} // namespace vorn::panels

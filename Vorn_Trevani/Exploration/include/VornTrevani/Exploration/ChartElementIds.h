#pragma once
// The ids by which the chart page, the structure outline, the inspector and
// the item operations name a chart element or a part of one. The grammar is
// read by one function, the inspector kit's `parseElementId`
// (VornTrevani/ChartInspector/ElementId.h); these are its answers in the
// shapes the element edits use. Ids compare exactly (case-sensitive).
//
//   <item id>                      an item
//   <item id>::<part>              a part, split at the first "::" with text
//                                  before it: axis "line", "ticks", "label";
//                                  legend "title", "symbols", "labels",
//                                  "gradient"; an annotation's "label"; a
//                                  mark's data "labels"
//   <annotation id>::comp::<key>   one line of an annotation
//   grid-<axis edge>               the grid of the first axis at that edge
//   __background__                 the chart background and plot area
//
// An item whose own id holds "::" is found by looking the whole id up first.
// Pure; any thread.

#include <ChartSpec/Chart/Chart.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn {

inline constexpr std::string_view backgroundElementId = "__background__";

enum class AxisPart { line, ticks, label };

// The parent and the part of "<parent>::<part>" (split at the first "::",
// the parent not empty); none otherwise.
[[nodiscard]] std::optional<std::pair<std::string, std::string>> splitElementPart(std::string_view id);
[[nodiscard]] std::optional<AxisPart> axisPartFromRawValue(std::string_view text);
[[nodiscard]] bool isLegendPartName(std::string_view text);
// The annotation id and the line key of "<annotation>::comp::<key>" (one
// of the keys an annotation's lines have).
[[nodiscard]] std::optional<std::pair<std::string, std::string>> splitAnnotationComponent(std::string_view id);
// The mark id of "<mark>::labels".
[[nodiscard]] std::optional<std::string> markIdForLabelsElement(std::string_view id);
// The edge of "grid-<edge>".
[[nodiscard]] std::optional<chart::AxisEdge> gridEdge(std::string_view id);

// The first item with the id, or none.
[[nodiscard]] const chart::ChartItem* findItem(const chart::Chart& chart, std::string_view id);
[[nodiscard]] chart::ChartItem* findItem(chart::Chart& chart, std::string_view id);
// The data labels of a bar, line, area, point or cell mark (none for other
// items; the optional is empty when the mark has none).
[[nodiscard]] const std::optional<chart::MarkLabel>* markLabel(const chart::ChartItem& item);

} // namespace vorn

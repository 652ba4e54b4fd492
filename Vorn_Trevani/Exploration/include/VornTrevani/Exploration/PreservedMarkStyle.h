#pragma once
// The styling a user gave a mark (colours, outline, dashes, opacity, corner
// radii, curve, label), carried over when the exploration regenerates the
// mark as another kind: each part lands wherever the new kind has it.
//
//   kind   fill stroke width dashes opacity corners curve   (label: all)
//   bar    yes  yes    yes   no     yes     yes     no
//   line   no   yes    yes*  yes    yes     no      yes     * only when > 0
//   area   yes  yes    yes   yes    yes     no      yes
//   point  yes  yes    yes   no     yes     no      no
//   cell   yes  yes    yes   no     yes     yes     no
//
// Pure values; any thread.

#include <ChartSpec/Chart/ChartItem.h>

#include <optional>
#include <vector>

namespace vorn {

struct PreservedMarkStyle {
    // Present when captured; a captured optional property (a bar's stroke)
    // keeps its absence inside.
    std::optional<std::optional<chart::ColorBinding>> fill;
    std::optional<std::optional<chart::ColorBinding>> stroke;
    std::optional<double> strokeWidth;
    std::optional<std::vector<double>> dashArray;
    std::optional<chart::NumberBinding> opacity;
    std::optional<chart::CornerRadii> cornerRadius;
    std::optional<chart::CurveType> curve;
    std::optional<chart::MarkLabel> label;
};

// Every part the item's kind has; nothing for an item that is no mark.
[[nodiscard]] PreservedMarkStyle capturePreservedMarkStyle(const chart::ChartItem& item);
// The style's present parts set where the item's kind has them; other items
// unchanged.
[[nodiscard]] chart::ChartItem applyPreservedMarkStyle(const PreservedMarkStyle& style, chart::ChartItem item);
// The new item styled like the old one. A line made from another kind keeps
// its own stroke unless the old outline was visible; an area made from a
// line with a constant stroke fades from that colour to transparent.
//
// A colour bound to a column is the chart's colour encoding: it moves to
// the new kind's colour (a line's stroke, every other kind's fill), so a bar
// chart coloured by segment stays coloured by segment as a line chart. The
// colours of a series are its own and do not move (the series colours the
// new mark again).
//
// `oldDefaults`, a fresh mark of the old kind in the theme's defaults: what
// the old mark still has of those is its kind's look, not the user's, and
// is not carried (cycling bar, area, bar gives a plain bar, not an area's
// translucency).
[[nodiscard]] chart::ChartItem transferMarkStyle(const chart::ChartItem& newItem, const chart::ChartItem& oldItem,
    const std::optional<chart::ChartItem>& oldDefaults = std::nullopt);

} // namespace vorn

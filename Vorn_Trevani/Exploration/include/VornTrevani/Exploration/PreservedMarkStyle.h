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
[[nodiscard]] chart::ChartItem transferMarkStyle(const chart::ChartItem& newItem, const chart::ChartItem& oldItem);

} // namespace vorn

#pragma once
// The chart item that carries one annotation (tag "annotation"): a reference
// line, a band or a box over the plot in data coordinates, with an optional
// label and interaction settings. It binds no data column.
//
// JSON is flat: the common item keys ("position" optional here, absolute 0, 0
// when missing), "label", "labelVisible", "labelOffsetX", "labelOffsetY",
// "interaction", then "kind" and the geometry's own keys:
//   line   "axis", "value", "line"
//   range  "axis", "start", "end", "startLine", "endLine", "area"
//   box    "xStart", "xEnd", "yStart", "yEnd", "sides", "area"
// Axes and anchors are required, styles optional. A missing or null "kind" is
// the flat form of the first format, which the migration rewrites; reading
// it here fails with a message saying so. "interaction" is read last.

#include "ChartSpec/Items/AnnotationStyles.h"
#include "ChartSpec/Items/ChartItemFields.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

struct AnnotationItem : ChartItemFields {
    static constexpr std::string_view tag = "annotation";

    AnnotationGeometry geometry;
    std::optional<std::string> label;
    bool labelVisible = true;
    // None leaves the label's placement to the page.
    std::optional<double> labelOffsetX;
    std::optional<double> labelOffsetY;
    AnnotationInteraction interaction;

    // An empty id stops the program.
    AnnotationItem(std::string id, AnnotationGeometry geometry, std::optional<std::string> label = std::nullopt,
        AnnotationInteraction interaction = {});
    // A line in the default style, no label, the default interaction.
    static AnnotationItem line(std::string id, AnnotationAxis axis, AnnotationAnchorValue value);
    static AnnotationItem line(std::string id, AnnotationAxis axis, AnnotationAnchorValue value, AnnotationLineStyle line,
        std::optional<std::string> label, AnnotationInteraction interaction);
    // Both edge lines take `line`.
    static AnnotationItem range(std::string id, AnnotationAxis axis, AnnotationAnchorValue start, AnnotationAnchorValue end,
        AnnotationLineStyle line, AnnotationAreaStyle area, std::optional<std::string> label, AnnotationInteraction interaction);
    // All four sides take `line`.
    static AnnotationItem box(std::string id, AnnotationAnchorValue xStart, AnnotationAnchorValue xEnd, AnnotationAnchorValue yStart,
        AnnotationAnchorValue yEnd, AnnotationLineStyle line, AnnotationAreaStyle area, std::optional<std::string> label,
        AnnotationInteraction interaction);
    // The item as read, before its own keys (reading a document).
    explicit AnnotationItem(ChartItemFields fields);

    // The axis of a line or range; x for a box, where setting it does nothing.
    [[nodiscard]] AnnotationAxis axis() const;
    void setAxis(AnnotationAxis axis);
    // The first anchor (line value, range start, box xStart) when a number;
    // 0 for a category. Setting makes that anchor the number.
    [[nodiscard]] double value() const;
    void setValue(double value);

    // The primary line: a line's line, a range's start line, a box's top side.
    // The other lines are reached through `geometry`.
    [[nodiscard]] const AnnotationLineStyle& primaryLine() const;
    AnnotationLineStyle& primaryLine();

    // Empty when snapping is off; otherwise the numeric anchors of the
    // geometry in order (line value; range start, end; box xStart, xEnd,
    // yStart, yEnd), categories skipped, repeats kept.
    [[nodiscard]] std::vector<AnnotationSnapTarget> snapTargets() const;

    friend bool operator==(const AnnotationItem&, const AnnotationItem&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(),
            std::tie(geometry, label, labelVisible, labelOffsetX, labelOffsetY, interaction));
    }
};

template <>
struct Codec<AnnotationItem> {
    static AnnotationItem decode(const Json& value, std::string_view what);
    static Json encode(const AnnotationItem& item);
};

} // namespace vorn::chart

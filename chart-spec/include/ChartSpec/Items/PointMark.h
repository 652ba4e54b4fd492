#pragma once
// The point mark (tag "point"): one marker per data row, placed by x and y,
// with a size, a shape, a fill, an optional outline, an opacity and labels.
//
// JSON after the common keys: "x", "y" (required), "markerSize" (constant
// 36), "shape" (required: a shape binding object; a missing or null shape is
// the first format, which the migration rewrites), "fill" (the default mark
// colour), "stroke" (null when none), "strokeWidth" (0), "opacity" (constant
// 0.8), "label" (null when none).

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/MarkSupport.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

struct PointMark : ChartItemFields {
    static constexpr std::string_view tag = "point";

    ChannelBinding x;
    ChannelBinding y;
    NumberBinding markerSize = NumberBinding::constant(36);
    ShapeBinding shape = ShapeBinding::constant(PointShape::circle);
    ColorBinding fill = ColorBinding::constant(defaultMarkColor);
    std::optional<ColorBinding> stroke;
    double strokeWidth = 0;
    NumberBinding opacity = NumberBinding::constant(0.8);
    std::optional<MarkLabel> label;

    // An empty id stops the program.
    PointMark(std::string id, ChannelBinding x, ChannelBinding y);
    explicit PointMark(ChartItemFields fields);

    [[nodiscard]] std::vector<std::string> referencedFields() const;

    friend bool operator==(const PointMark&, const PointMark&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(), std::tie(x, y, markerSize, shape, fill, stroke, strokeWidth, opacity, label));
    }
};

template <>
struct Codec<PointMark> {
    static PointMark decode(const Json& value, std::string_view what);
    static Json encode(const PointMark& mark);
};

} // namespace vorn::chart

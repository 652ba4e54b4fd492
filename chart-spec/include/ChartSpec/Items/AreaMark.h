#pragma once
// The area mark (tag "area") fills between y and the baseline y0 (or, laid
// out horizontally, between x and x0), with an optional outline.
//
// JSON after the common keys: "x", "y" (required), "y0" (the literal 0),
// "x0" (null when none), "fill" (the default mark colour), "stroke" (null
// when none), "strokeWidth" (0), "dashArray", "opacity" (constant 1),
// "curve" ("linear"), "gaps", "ordered" (false), "series" (required, read
// strictly), "label" (null when none).

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/MarkSupport.h"
#include "ChartSpec/Values/CurveType.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

struct AreaMark : ChartItemFields {
    static constexpr std::string_view tag = "area";

    ChannelBinding x;
    ChannelBinding y;
    ChannelBinding y0 = ChannelBinding::value(0.0);
    std::optional<ChannelBinding> x0;
    ColorBinding fill = ColorBinding::constant(defaultMarkColor);
    std::optional<ColorBinding> stroke;
    double strokeWidth = 0;
    std::vector<double> dashArray;
    NumberBinding opacity = NumberBinding::constant(1);
    CurveType curve = CurveType::linear;
    bool gaps = false;
    bool ordered = false;
    std::vector<SeriesEncoding> series;
    std::optional<MarkLabel> label;

    // An empty id stops the program.
    AreaMark(std::string id, ChannelBinding x, ChannelBinding y);
    explicit AreaMark(ChartItemFields fields);

    [[nodiscard]] std::vector<std::string> referencedFields() const;

    friend bool operator==(const AreaMark&, const AreaMark&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(),
            std::tie(x, y, y0, x0, fill, stroke, strokeWidth, dashArray, opacity, curve, gaps, ordered, series, label));
    }
};

template <>
struct Codec<AreaMark> {
    static AreaMark decode(const Json& value, std::string_view what);
    static Json encode(const AreaMark& mark);
};

} // namespace vorn::chart

#pragma once
// The bar mark (tag "bar"): one bar per data row, placed by x and y (or an
// x interval x0...x1) from the baseline y0, with a fill, an optional
// outline, an opacity, rounded corners, series and labels.
//
// JSON after the common keys, in order: "x" (null when none), "y"
// (required), "x0", "x1" (null when none), "y0" (the literal 0), "fill"
// (the default mark colour), "stroke" (null when none), "strokeWidth" (0),
// "dashArray" ([]), "opacity" (constant 1), "cornerRadius" and "series"
// (both required, read strictly), "label" (null when none). Defaults apply
// to missing or null keys. Fields are not tested against each other.

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/MarkSupport.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

struct BarMark : ChartItemFields {
    static constexpr std::string_view tag = "bar";

    std::optional<ChannelBinding> x;
    ChannelBinding y;
    std::optional<ChannelBinding> x0;
    std::optional<ChannelBinding> x1;
    ChannelBinding y0 = ChannelBinding::value(0.0);
    ColorBinding fill = ColorBinding::constant(defaultMarkColor);
    std::optional<ColorBinding> stroke;
    double strokeWidth = 0;
    std::vector<double> dashArray;
    NumberBinding opacity = NumberBinding::constant(1);
    CornerRadii cornerRadius;
    std::vector<SeriesEncoding> series;
    std::optional<MarkLabel> label;

    // An empty id stops the program.
    BarMark(std::string id, ChannelBinding y);
    explicit BarMark(ChartItemFields fields);

    // The columns the bindings read, in field order, repeats kept.
    [[nodiscard]] std::vector<std::string> referencedFields() const;

    friend bool operator==(const BarMark&, const BarMark&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(),
            std::tie(x, y, x0, x1, y0, fill, stroke, strokeWidth, dashArray, opacity, cornerRadius, series, label));
    }
};

template <>
struct Codec<BarMark> {
    static BarMark decode(const Json& value, std::string_view what);
    static Json encode(const BarMark& mark);
};

} // namespace vorn::chart

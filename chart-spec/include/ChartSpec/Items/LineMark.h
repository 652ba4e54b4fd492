#pragma once
// The line mark (tag "line") joins the rows, placed by x and y, into a
// stroked line.
//
// JSON after the common keys: "x", "y" (required), "stroke" (dark grey
// constant), "strokeWidth" (1.5), "dashArray", "opacity" (constant 1),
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

struct LineMark : ChartItemFields {
    static constexpr std::string_view tag = "line";

    ChannelBinding x;
    ChannelBinding y;
    ColorBinding stroke = ColorBinding::constant(defaultLineColor);
    double strokeWidth = 1.5;
    std::vector<double> dashArray;
    NumberBinding opacity = NumberBinding::constant(1);
    CurveType curve = CurveType::linear;
    // Switches the chart page interprets.
    bool gaps = false;
    bool ordered = false;
    std::vector<SeriesEncoding> series;
    std::optional<MarkLabel> label;

    // An empty id stops the program.
    LineMark(std::string id, ChannelBinding x, ChannelBinding y);
    explicit LineMark(ChartItemFields fields);

    [[nodiscard]] std::vector<std::string> referencedFields() const;

    friend bool operator==(const LineMark&, const LineMark&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(),
            std::tie(x, y, stroke, strokeWidth, dashArray, opacity, curve, gaps, ordered, series, label));
    }
};

template <>
struct Codec<LineMark> {
    static LineMark decode(const Json& value, std::string_view what);
    static Json encode(const LineMark& mark);
};

} // namespace vorn::chart

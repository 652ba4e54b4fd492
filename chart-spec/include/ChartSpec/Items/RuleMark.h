#pragma once
// The rule mark (tag "rule"): a stroked line placed by an optional x and an
// optional y (either, both or neither; the model rejects no combination).
//
// JSON after the common keys: "x", "y" (null when none), "stroke" (dark grey
// constant), "strokeWidth" (1), "dashArray" ([]), "opacity" (constant 1).

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/MarkSupport.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

struct RuleMark : ChartItemFields {
    static constexpr std::string_view tag = "rule";

    std::optional<ChannelBinding> x;
    std::optional<ChannelBinding> y;
    ColorBinding stroke = ColorBinding::constant(defaultLineColor);
    double strokeWidth = 1;
    std::vector<double> dashArray;
    NumberBinding opacity = NumberBinding::constant(1);

    // An empty id stops the program.
    RuleMark(std::string id, std::optional<ChannelBinding> x, std::optional<ChannelBinding> y);
    explicit RuleMark(ChartItemFields fields);

    [[nodiscard]] std::vector<std::string> referencedFields() const;

    friend bool operator==(const RuleMark&, const RuleMark&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(), std::tie(x, y, stroke, strokeWidth, dashArray, opacity));
    }
};

template <>
struct Codec<RuleMark> {
    static RuleMark decode(const Json& value, std::string_view what);
    static Json encode(const RuleMark& mark);
};

} // namespace vorn::chart

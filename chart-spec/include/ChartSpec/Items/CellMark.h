#pragma once
// The cell mark (tag "cell"): one cell per data row, placed by x and y and
// filled by a colour binding, with an optional outline, an opacity, four
// corner radii and labels.
//
// JSON after the common keys: "x", "y" (required), "fill" (the default mark
// colour), "stroke" (null when none), "strokeWidth" (0), "opacity" (constant
// 1), "cornerRadius" (required, read strictly), "label" (null when none).

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/MarkSupport.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

struct CellMark : ChartItemFields {
    static constexpr std::string_view tag = "cell";

    ChannelBinding x;
    ChannelBinding y;
    ColorBinding fill = ColorBinding::constant(defaultMarkColor);
    std::optional<ColorBinding> stroke;
    double strokeWidth = 0;
    NumberBinding opacity = NumberBinding::constant(1);
    CornerRadii cornerRadius;
    std::optional<MarkLabel> label;

    // An empty id stops the program.
    CellMark(std::string id, ChannelBinding x, ChannelBinding y);
    explicit CellMark(ChartItemFields fields);

    [[nodiscard]] std::vector<std::string> referencedFields() const;

    friend bool operator==(const CellMark&, const CellMark&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(), std::tie(x, y, fill, stroke, strokeWidth, opacity, cornerRadius, label));
    }
};

template <>
struct Codec<CellMark> {
    static CellMark decode(const Json& value, std::string_view what);
    static Json encode(const CellMark& mark);
};

} // namespace vorn::chart

#pragma once
// The graph of a formula in x over an x range (tag "functionPlot"), drawn as
// a line or a filled area; the chart page samples the formula. It binds no
// data column whatever its bindings hold.
//
// JSON after the common keys: "expression", "domain" (required; any
// length), "sampleCount" (200), "plotStyle" ("line"), "stroke" (dark grey
// constant), "strokeWidth" (1.5), "dashArray" ([]), "fill" (the default mark
// colour), "baseline" (0), "opacity" (constant 1), "curve" ("monotone").
// Nothing is validated when reading.

#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Items/MarkSupport.h"
#include "ChartSpec/Values/CurveType.h"

#include <string>
#include <tuple>
#include <vector>

namespace vorn::chart {

enum class PlotStyle { line, area };

template <>
struct EnumText<PlotStyle> {
    static constexpr std::string_view typeName = "PlotStyle";
    static constexpr std::array<std::pair<PlotStyle, std::string_view>, 2> cases {{
        {PlotStyle::line, "line"},
        {PlotStyle::area, "area"},
    }};
};

struct FunctionPlotMark : ChartItemFields {
    static constexpr std::string_view tag = "functionPlot";

    std::string expression;
    // The x range, start then end.
    std::vector<double> domain;
    int64_t sampleCount = 200;
    PlotStyle plotStyle = PlotStyle::line;
    ColorBinding stroke = ColorBinding::constant(defaultLineColor);
    double strokeWidth = 1.5;
    std::vector<double> dashArray;
    ColorBinding fill = ColorBinding::constant(defaultMarkColor);
    // The value the area style fills to.
    double baseline = 0;
    NumberBinding opacity = NumberBinding::constant(1);
    CurveType curve = CurveType::monotone;

    // An empty id, or a domain of other than two values, stops the program.
    FunctionPlotMark(std::string id, std::string expression, std::vector<double> domain);
    explicit FunctionPlotMark(ChartItemFields fields);

    friend bool operator==(const FunctionPlotMark&, const FunctionPlotMark&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(),
            std::tie(expression, domain, sampleCount, plotStyle, stroke, strokeWidth, dashArray, fill, baseline, opacity, curve));
    }
};

template <>
struct Codec<FunctionPlotMark> {
    static FunctionPlotMark decode(const Json& value, std::string_view what);
    static Json encode(const FunctionPlotMark& mark);
};

} // namespace vorn::chart

#pragma once
// One axis of a chart (tag "axis"): where it lies, its scale and domain, its
// ticks and their format, its grid and look, and for categorical axes the
// order and window of the categories shown. It binds no data column.
//
// JSON after the common keys: "axisEdge", "scaleType", "domain" (required),
// then "label" (null when none), "tickCount" (auto at 80 px), "tickFormat"
// (none), "grid" (null when none), "style" (the default style),
// "bandPadding" (0.1), "inset" (written only when a side is not 0), "sort"
// and "visibleWindow" (written only when present).

#include "ChartSpec/Items/AxisStyle.h"
#include "ChartSpec/Items/ChartItemFields.h"
#include "ChartSpec/Values/Scales.h"
#include "ChartSpec/Values/TickFormat.h"

#include <optional>
#include <string>
#include <tuple>

namespace vorn::chart {

struct AxisItem : ChartItemFields {
    static constexpr std::string_view tag = "axis";

    AxisEdge axisEdge = AxisEdge::bottom;
    ScaleType scaleType = ScaleType::linear;
    DomainSpec domain = DomainSpec::automatic();
    // The axis title, styled by the label fields of the style.
    std::optional<std::string> label;
    TickCount tickCount = TickCount::defaultCount();
    TickFormat tickFormat = TickFormat::none();
    std::optional<Grid> grid;
    AxisStyle style;
    double bandPadding = 0.1;
    EdgeInsets inset;
    std::optional<AxisSort> sort;
    std::optional<AxisVisibleWindow> visibleWindow;

    // An empty id stops the program; callers pass fixed ids ("x-axis").
    AxisItem(std::string id, AxisEdge axisEdge, ScaleType scaleType);
    explicit AxisItem(ChartItemFields fields);

    friend bool operator==(const AxisItem&, const AxisItem&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tuple_cat(ChartItemFields::members(),
            std::tie(axisEdge, scaleType, domain, label, tickCount, tickFormat, grid, style, bandPadding, inset, sort, visibleWindow));
    }
};

template <>
struct Codec<AxisItem> {
    static AxisItem decode(const Json& value, std::string_view what);
    static Json encode(const AxisItem& item);
};

} // namespace vorn::chart

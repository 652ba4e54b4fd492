#pragma once
// The chart page's chart resolution (the chart view's resolveChart query):
// a chart with the wanted series split and theme in, the resolved chart (or
// none) out. The chart travels under "spec", in its own JSON form, unwrapped.
//
//   ResolveChartSeriesIntent {"column": string|null (always), "layout"}
//   ResolveChartOptions      {"series"?, "theme"?}
//   ResolveChartQuery        {"spec", "options" (always, {} when empty)}
//   ResolveChartResult       {"spec": chart|null (always)}

#include "ChartSpec/Chart/Chart.h"
#include "ChartSpec/Messages/AdvisorMessages.h"
#include "ChartSpec/Values/SeriesEncoding.h"

namespace vorn::chart {

struct ResolveChartSeriesIntent {
    std::optional<std::string> column;
    SeriesLayout layout = SeriesLayout::stacked;

    friend bool operator==(const ResolveChartSeriesIntent&, const ResolveChartSeriesIntent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(column, layout); }
};

struct ResolveChartOptions {
    std::optional<ResolveChartSeriesIntent> series;
    std::optional<std::string> theme;

    friend bool operator==(const ResolveChartOptions&, const ResolveChartOptions&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(series, theme); }
};

struct ResolveChartQuery {
    Chart chart;
    ResolveChartOptions options;

    friend bool operator==(const ResolveChartQuery&, const ResolveChartQuery&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(chart, options); }
};

struct ResolveChartResult {
    std::optional<Chart> chart;

    friend bool operator==(const ResolveChartResult&, const ResolveChartResult&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(chart); }
};

VORN_CHART_MESSAGE_CODEC(ResolveChartSeriesIntent);
VORN_CHART_MESSAGE_CODEC(ResolveChartOptions);
VORN_CHART_MESSAGE_CODEC(ResolveChartQuery);
VORN_CHART_MESSAGE_CODEC(ResolveChartResult);

} // namespace vorn::chart

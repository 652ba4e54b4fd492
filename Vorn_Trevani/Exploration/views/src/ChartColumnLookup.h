#pragma once
// Where a question about one column of the chart is answered: the page's
// summary of the rows it actually received first, the chart's own data
// table only when the summary lacks that column. The two never mix: a
// column the summary holds is answered from the summary alone.

#include "VornCharts/ChartData.h"
#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Chart/Chart.h>

#include <optional>
#include <string_view>

namespace vorn {

struct ChartColumnLookup {
    const charts::ChartColumnSummary* summary = nullptr;
    const chart::DataColumn* data = nullptr;

    [[nodiscard]] std::optional<chart::DataKind> kind() const
    {
        if (summary)
            return summary->kind;
        if (data)
            return data->kind();
        return std::nullopt;
    }
};

inline ChartColumnLookup lookUpChartColumn(
    const charts::ChartViewCore* view, const std::optional<chart::Chart>& chart, std::string_view name)
{
    if (view && view->dataSummary())
        if (const auto* summary = view->dataSummary()->column(name))
            return {summary, nullptr};
    return {nullptr, chart ? chart->data.column(name) : nullptr};
}

} // namespace vorn

#pragma once
// A text column's card chart: its most frequent values as horizontal bars,
// one band per value on the left (the most frequent at the top), the count
// along the bottom. At most ten rows, from the engine's value counts of the
// column or from the profile's frequent values; the rows remember what they
// were made from, so an update with the same data changes nothing and the
// chart is not drawn again. The chart's data table and its three items
// (the band axis "y-axis", the count axis "x-axis", the bars "bars").
//
// Pure; any thread.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <VornCore/Analyses/DistributionChartData.h>

#include <ChartSpec/Values/DataTable.h>
#include <ChartSpec/Values/Geometry.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::chart {
class ChartItem;
}

namespace vorn {

class StringBarChartRows {
public:
    static constexpr size_t maximumRows = 10;

    // Rows from value counts (their id names them; `chartData` is asked only
    // when they are new): the first ten in the counts' order. Answers
    // whether the rows were replaced (the chart is to be drawn again).
    bool update(const std::string& columnName, int64_t valueCountsId,
        const std::function<StringDistributionChartData()>& chartData);
    // Rows from frequent values: the ten with the highest counts, equal
    // counts in their given order.
    bool update(const std::string& columnName, const std::vector<FrequencyEntry>& entries);

    [[nodiscard]] const std::vector<StringDistributionChartDataPoint>& rows() const noexcept { return m_rows; }

private:
    std::optional<std::string> m_lastColumnName;
    std::optional<int64_t> m_lastValueCountsId;
    std::vector<FrequencyEntry> m_lastFrequencyEntries;
    std::vector<StringDistributionChartDataPoint> m_rows;
};

// Room for the value labels on the left: top 8, right 16, bottom 28, left 80.
[[nodiscard]] chart::EdgeInsets stringBarChartMargin();
// Empty without rows; else "value" (categorical) and "count" (numeric),
// from the last row to the first, so the first row's band is at the top.
[[nodiscard]] chart::DataTable stringBarChartData(const std::vector<StringDistributionChartDataPoint>& rows);
[[nodiscard]] std::vector<chart::ChartItem> stringBarChartItems();

} // namespace vorn

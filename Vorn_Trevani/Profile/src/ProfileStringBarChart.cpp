/*
 * Builds a horizontal bar chart of a text column's most frequent values. The row holder takes its
 * input from value counts or from frequency entries and reports whether the rows changed, so a
 * caller can skip a redraw. Its rows are then turned into a two-column table, whose "value" and
 * "count" fields are the ones the bar mark binds to; renaming one means renaming both.
 */
#include "VornTrevani/Profile/ProfileStringBarChart.h"

#include "ProfileAxisStyle.h"

#include <ChartSpec/Chart/ChartItem.h>
#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>

#include <algorithm>

namespace vorn {

using namespace chart;

bool StringBarChartRows::update(const std::string& columnName, int64_t valueCountsId,
    const std::function<StringDistributionChartData()>& chartData)
{
    // The column and the id of its value counts form the cache key. On a match chartData is not
    // called, so its cost is paid only for new input.
    if (m_lastColumnName == columnName && m_lastValueCountsId == valueCountsId)
        return false;
    m_lastColumnName = columnName;
    m_lastValueCountsId = valueCountsId;
    m_lastFrequencyEntries.clear();
    std::vector<StringDistributionChartDataPoint> rows = chartData().values;
    // Rows are cut in the order they arrive; unlike the other overload, this one does not sort.
    if (rows.size() > maximumRows)
        rows.resize(maximumRows);
    m_rows = std::move(rows);
    return true;
}

bool StringBarChartRows::update(const std::string& columnName, const std::vector<FrequencyEntry>& entries)
{
    // The test for a missing id matters after a change of source: the other overload leaves an
    // empty entry list behind, which an empty input for the same column would otherwise match,
    // keeping the old rows.
    if (m_lastColumnName == columnName && !m_lastValueCountsId && m_lastFrequencyEntries == entries)
        return false;
    m_lastColumnName = columnName;
    m_lastValueCountsId.reset();
    m_lastFrequencyEntries = entries;
    std::vector<FrequencyEntry> sorted = entries;
    // Values with equal counts keep their incoming order, so which of them survive the cut does
    // not vary between calls.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const FrequencyEntry& a, const FrequencyEntry& b) { return a.count > b.count; });
    if (sorted.size() > maximumRows)
        sorted.resize(maximumRows);
    m_rows.clear();
    for (const FrequencyEntry& entry : sorted)
        m_rows.push_back({entry.value, entry.count});
    return true;
}

EdgeInsets stringBarChartMargin()
{
    return EdgeInsets {8, 16, 28, 80};
}

DataTable stringBarChartData(const std::vector<StringDistributionChartDataPoint>& rows)
{
    if (rows.empty())
        return DataTable::empty();
    const size_t shown = std::min(rows.size(), StringBarChartRows::maximumRows);
    std::vector<std::optional<std::string>> values;
    std::vector<std::optional<double>> counts;
    // Rows go out in reverse: counts 9, 5, 2 become 2, 5, 9. Testing before decrementing lets the
    // unsigned index stop after 0.
    for (size_t i = shown; i-- > 0;) {
        values.emplace_back(rows[i].value);
        counts.emplace_back(double(rows[i].count));
    }
    return DataTable({DataColumn::categorical("value", std::move(values)), DataColumn::numeric("count", std::move(counts))});
}

namespace {

AxisItem barChartAxis(std::string id, AxisEdge edge, ScaleType scale, double tickFontSize, double tickMaxWidth)
{
    AxisItem axis(std::move(id), edge, scale);
    axis.zIndex = 50;
    axis.style = profileAxisStyle(tickFontSize, TickRotation::automatic(), TickTruncation::middle, tickMaxWidth);
    return axis;
}

} // namespace

std::vector<ChartItem> stringBarChartItems()
{
    std::vector<ChartItem> items;
    AxisItem values = barChartAxis("y-axis", AxisEdge::left, ScaleType::band, 11, 70);
    values.bandPadding = 0.15;
    items.emplace_back(std::move(values));
    AxisItem counts = barChartAxis("x-axis", AxisEdge::bottom, ScaleType::linear, 10, 0);
    counts.domain = DomainSpec::nice();
    counts.tickFormat = TickFormat::siCompact(false);
    items.emplace_back(std::move(counts));
    BarMark bars("bars", ChannelBinding::field("value"));
    bars.x = ChannelBinding::field("count");
    bars.fill = ColorBinding::constant(Color::srgb(0, 122.0 / 255.0, 1, 1));
    bars.cornerRadius = CornerRadii::uniform(3);
    items.emplace_back(std::move(bars));
    return items;
}

} // namespace vorn

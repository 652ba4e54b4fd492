/*
 * Turns the string chart's model into a chart specification, and turns a hovered row back into the
 * value or null bar it stands for. Both rely on the same row order: the values as stored, then the
 * null bar last if it is shown.
 */
#include "VornTrevani/DistributionCharts/StringDistributionChartSpec.h"

#include "DistributionChartSpecStyle.h"

#include <ChartSpec/Items/BarMark.h>

namespace vorn {

using namespace chart;
using namespace distributionchartstyle;

namespace {

const Color valueBlue = Color::srgb(85 / 255.0, 190 / 255.0, 240 / 255.0, 1);

} // namespace

StringDistributionChartSpec stringDistributionChartSpec(const StringDistributionChartModel& model, bool isExpanded,
    bool isDarkAppearance)
{
    std::vector<std::optional<std::string>> categories;
    std::vector<std::optional<double>> counts;
    std::vector<std::optional<std::string>> kinds;
    if (const auto& data = model.data()) {
        for (const StringDistributionChartDataPoint& point : data->values) {
            categories.emplace_back(point.value);
            counts.emplace_back(double(point.count));
            kinds.emplace_back("value");
        }
        // The kind column, not the label, marks the null bar, so a real value spelled "Nulls"
        // still gets the value colour.
        if (data->nullsCount > 0 && model.showNulls()) {
            categories.emplace_back("Nulls");
            counts.emplace_back(double(data->nullsCount));
            kinds.emplace_back("null");
        }
    }
    StringDistributionChartSpec out;
    // Copied out before the table below takes the strings by move; afterwards the local vector can
    // no longer be relied on.
    for (const auto& category : categories)
        out.categories.push_back(*category);

    Chart& chart = out.chart;
    chart.data = DataTable({DataColumn::categorical("value", std::move(categories)),
        DataColumn::numeric("count", std::move(counts)), DataColumn::categorical("kind", std::move(kinds))});

    chart.items.emplace_back(categoryAxis());
    chart.items.emplace_back(countAxis(isExpanded, isDarkAppearance));

    chart.items.emplace_back(categoryBars(ColorBinding::field("kind",
        ColorScaleSpec::unchecked(ColorScaleKind::ordinal, {valueBlue, nullBarGrey},
            std::vector<LiteralValue> {LiteralValue::string("value"), LiteralValue::string("null")})), 2));

    chart.interactions.emplace_back(pointHover("string-distribution-hover"));

    chart.margin = isExpanded ? EdgeInsets {4, 36, 4, 4} : EdgeInsets::all(4);
    return out;
}

// Answers only for an expanded chart. With three values and a shown null bar, rows 0 to 2 give
// values, row 3 gives the null bar and row 4 gives nothing.
std::optional<StringDistributionChartHoveredValueType> stringChartHoveredValue(const StringDistributionChartModel& model,
    bool isExpanded, std::optional<int64_t> row, std::optional<double> pixelX, size_t categoryCount)
{
    const auto& data = model.data();
    // The negative test must come before the cast, which would turn -1 into a huge index. The
    // category count is the caller's, so the data's own size is checked again below.
    if (!isExpanded || !data || !row || !pixelX || *row < 0 || size_t(*row) >= categoryCount)
        return std::nullopt;
    if (size_t(*row) < data->values.size())
        return StringDistributionChartHoveredValue {*row, data->values[size_t(*row)]};
    // Repeats the conditions under which the specification adds the null bar; the two must change
    // together or the last row would be misread.
    if (size_t(*row) == data->values.size() && data->nullsCount >= 1 && model.showNulls())
        return StringDistributionChartHoveredNull {};
    return std::nullopt;
}

} // namespace vorn

/*
 * Builds the bar chart for a boolean column and maps a hovered row back to its value. Rows have a
 * fixed order, true, false and then nulls, and the table, the counts and the hover lookup all rely
 * on it. The null row exists when the column has nulls and the model shows them, and both
 * functions test that same condition.
 */
#include "VornTrevani/DistributionCharts/BooleanDistributionChartSpec.h"

#include "DistributionChartSpecStyle.h"

#include <ChartSpec/Items/BarMark.h>

#include <array>

namespace vorn {

using namespace chart;
using namespace distributionchartstyle;

namespace {

using V = BooleanDistributionChartHoveredValueType;

struct Category {
    const char* label;
    const char* kind;
    Color color;
    V value;
};

// Indexed by row, so its order must match the counts array and the row numbers in
// booleanChartHoveredValue. The second string is the key that ties a bar to its colour.
const std::array<Category, 3> categoryTable = {{
    {"True", "true", Color::srgb(0, 122 / 255.0, 1, 1), V::True},
    {"False", "false", Color::srgb(1, 59 / 255.0, 48 / 255.0, 1), V::False},
    {"Nulls", "null", Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0, 0.6), V::Null},
}};

Color withAlpha(const Color& color, double alpha)
{
    Color out = color;
    out.alpha = alpha;
    return out;
}

} // namespace

EdgeInsets booleanDistributionChartMargin(bool isExpanded)
{
    return isExpanded ? EdgeInsets {4, 36, 16, 4} : EdgeInsets {2, 4, 2, 4};
}

BooleanDistributionChartSpec booleanDistributionChartSpec(const BooleanDistributionChartModel& model, bool isExpanded,
    bool isDarkAppearance)
{
    BooleanDistributionChartSpec out;
    Chart& chart = out.chart;
    chart.margin = booleanDistributionChartMargin(isExpanded);
    const auto& data = model.data();
    if (!data)
        return out;

    // With 70 true, 30 false and 5 nulls there are three rows while nulls are shown and two once
    // they are hidden.
    const size_t rows = data->nullsCount >= 1 && model.showNulls() ? 3 : 2;
    const int64_t counts[3] = {data->trueCount, data->falseCount, data->nullsCount};
    std::vector<std::optional<std::string>> labels;
    std::vector<std::optional<double>> countColumn;
    std::vector<std::optional<std::string>> kinds;
    std::vector<Color> colors;
    std::vector<LiteralValue> domain;
    for (size_t row = 0; row < rows; ++row) {
        const Category& category = categoryTable[row];
        labels.emplace_back(category.label);
        countColumn.emplace_back(double(counts[row]));
        kinds.emplace_back(category.kind);
        // With a menu open on one bar the others fade to an alpha of 0.2; without a target no bar
        // is dimmed.
        const bool dimmed = model.menuTarget() && *model.menuTarget() != category.value;
        colors.push_back(dimmed ? withAlpha(category.color, 0.2) : category.color);
        // Pushed in step with colors, because the ordinal scale pairs the two lists by position.
        domain.push_back(LiteralValue::string(category.kind));
        out.categories.emplace_back(category.label);
    }
    chart.data = DataTable({DataColumn::categorical("value", std::move(labels)), DataColumn::numeric("count", std::move(countColumn)),
        DataColumn::categorical("kind", std::move(kinds))});

    chart.items.emplace_back(categoryAxis());
    AxisItem yAxis = countAxis(isExpanded, isDarkAppearance);
    // The boolean chart draws no grid behind its two or three bars.
    yAxis.grid.reset();
    chart.items.emplace_back(yAxis);

    chart.items.emplace_back(categoryBars(
        ColorBinding::field("kind", ColorScaleSpec::unchecked(ColorScaleKind::ordinal, std::move(colors), std::move(domain))), 4));

    chart.interactions.emplace_back(pointHover("boolean-hover"));
    return out;
}

// Returns no value unless the chart is expanded and both a row and a pixel position are known; the
// position's presence matters here, not its amount.
std::optional<BooleanDistributionChartHoveredValueType> booleanChartHoveredValue(const BooleanDistributionChartModel& model,
    bool isExpanded, std::optional<int64_t> row, std::optional<double> pixelX, size_t categoryCount)
{
    const auto& data = model.data();
    // The sign is tested before the cast, since a negative row would turn into a huge unsigned
    // number.
    if (!isExpanded || !data || !row || !pixelX || *row < 0 || size_t(*row) >= categoryCount)
        return std::nullopt;
    if (*row == 0)
        return V::True;
    if (*row == 1)
        return V::False;
    // Checked against the current model, so a row index left over from before nulls were hidden
    // gives no value.
    if (*row == 2 && data->nullsCount >= 1 && model.showNulls())
        return V::Null;
    return std::nullopt;
}

} // namespace vorn

/*
 * Builds the data flow behind a chart and the query that resolves the chart over the loaded
 * columns. chartQueryFlow appends filter, grouping and rename steps to a copy of the source flow,
 * or narrows the columns through keptColumnNames when neither filters nor aggregation apply.
 * resolveChartQuery then pairs the chart with its columns and series intent.
 */
#include "VornTrevani/Exploration/ChartQueryFlow.h"

#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>

#include <algorithm>
#include <set>

namespace vorn {

ChartQueryFlow chartQueryFlow(const FlowDataFramePtr& source, const std::optional<std::vector<std::string>>& available,
    const ExplorationFilterState& filters, const ExplorationAggregateState& aggregate, const ShelfColumns& shelfColumns,
    const std::vector<std::string>& requestedLookups)
{
    if (!source)
        return {};
    ChartQueryFlow out;
    // The steps are set on this copy, after those the source already has. Filters come before the
    // grouping, so their rules see ungrouped rows.
    out.flow = FlowDataFrame::copy(*source);
    std::vector<AnyTransform> steps = out.flow->transforms();
    const std::vector<FilterRule> rules = filters.allRules();
    if (!rules.empty())
        steps.emplace_back(FilterTransform(rules));
    if (aggregate.isActive()) {
        if (const auto groupBy = aggregate.groupByTransform(shelfColumns)) {
            steps.emplace_back(std::shared_ptr<const Transform>(groupBy));
            // The engine names an aggregate "price-Sum"; the chart's request
            // looks it up as SUM(price).
            for (const GroupByAggregateItem& item : groupBy->groupingAggregates)
                steps.emplace_back(RenameColumnTransform(item.id(), aggregatedColumnName(item.aggregation, item.column)));
            out.isAggregated = true;
        }
    }
    // An active aggregate blocks the narrowing even when it yielded no group-by transform.
    if (rules.empty() && !aggregate.isActive()) {
        if (const auto kept = keptColumnNames(requestedLookups, available))
            steps.emplace_back(KeepColumnsTransform(*kept));
    }
    out.flow->setTransforms(std::move(steps));
    return out;
}

std::optional<std::vector<std::string>> keptColumnNames(const std::optional<std::vector<std::string>>& requested,
    const std::optional<std::vector<std::string>>& available)
{
    // An empty optional means "do not narrow", which differs from keeping no columns.
    if (!requested || requested->empty() || !available)
        return std::nullopt;
    std::vector<std::string> kept;
    for (const std::string& name : *requested) {
        if (std::find(available->begin(), available->end(), name) != available->end())
            kept.push_back(name);
    }
    // Requested {a, z} of available {a, b} keeps {a}. Requested {a, b} would drop nothing and {z}
    // would drop everything, so both give no narrowing.
    if (kept.empty() || kept.size() >= available->size())
        return std::nullopt;
    return kept;
}

chart::ResolveChartQuery resolveChartQuery(const chart::Chart& chart, const std::vector<chart::DataColumn>& loaded,
    const ExplorationAggregateState& aggregate, const ShelfLayout& layout, const std::optional<std::string>& themeId)
{
    std::vector<chart::DataColumn> distinct;
    std::set<std::string> seen;
    for (const chart::DataColumn& column : loaded) {
        // The first column of a name wins; later ones with the same name are dropped and the order
        // stays.
        if (seen.insert(column.name()).second)
            distinct.push_back(column);
    }
    chart::Chart withData = chart.withAnimation(std::nullopt);
    withData.data = chart::DataTable(std::move(distinct));
    return {std::move(withData),
        {chart::ResolveChartSeriesIntent {aggregate.seriesColumn, layout.seriesLayout}, themeId}};
}

} // namespace vorn

#pragma once
// The frame an exploration's chart data is queried from: a copy of the
// chart's source flow (the document's frame never changes) ending in one
// filter step with all the exploration's rules, then the group-by step of an
// active aggregate state, whose aggregates are renamed to the names the
// chart requests (SUM(price)); without either, a keep-columns step when the chart
// needs fewer columns than the source has.
//
// Pure (builds new frame values); main thread, like every frame read.

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ExplorationFilterState.h"

#include "VornTrevani/Charts/ShelfLayout.h"

#include <ChartSpec/Messages/ChartResolutionMessages.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct ChartQueryFlow {
    // None without a source flow.
    FlowDataFramePtr flow;
    // True exactly when a group-by step was appended.
    bool isAggregated = false;
};

// `available` names the source's columns when they are known (its preview);
// `requestedLookups` are the query-result columns the chart reads.
[[nodiscard]] ChartQueryFlow chartQueryFlow(const FlowDataFramePtr& source,
    const std::optional<std::vector<std::string>>& available, const ExplorationFilterState& filters,
    const ExplorationAggregateState& aggregate, const ShelfColumns& shelfColumns,
    const std::vector<std::string>& requestedLookups);

// The requested names found among the available ones, in requested order
// (repeats kept); none when nothing is requested, the columns are unknown,
// nothing is found or every column would be kept anyway.
[[nodiscard]] std::optional<std::vector<std::string>> keptColumnNames(
    const std::optional<std::vector<std::string>>& requested, const std::optional<std::vector<std::string>>& available);

// What the chart page resolves once data has arrived: the chart with the
// loaded columns as its data (a repeated name keeps its first column) and no
// animation, the series intent of the states and the theme.
[[nodiscard]] chart::ResolveChartQuery resolveChartQuery(const chart::Chart& chart,
    const std::vector<chart::DataColumn>& loaded, const ExplorationAggregateState& aggregate,
    const ShelfLayout& layout, const std::optional<std::string>& themeId);

} // namespace vorn

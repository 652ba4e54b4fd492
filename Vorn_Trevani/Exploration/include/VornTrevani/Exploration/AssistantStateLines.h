#pragma once
// What the exploration's shelves, grouping, series and chart filters say,
// as the short block of lines the assistant reads after the chart page's
// outline: the drawn chart does not show the intent around it, and the
// assistant addresses that intent by these names.
//
// Plain values; any thread.

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ExplorationFilterState.h"
#include "VornTrevani/Charts/ShelfLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The whole block (empty when nothing is set).
[[nodiscard]] std::vector<std::string> assistantStateLines(const ShelfLayout& layout,
    const ExplorationAggregateState& aggregates, const ExplorationFilterState& filters);
[[nodiscard]] std::optional<std::string> assistantShelfLine(const ShelfLayout& layout, ExplorationShelfKey shelf,
    const ExplorationAggregateState& aggregates);
[[nodiscard]] std::optional<std::string> assistantGroupingLine(const ShelfLayout& layout,
    const ExplorationAggregateState& aggregates);
[[nodiscard]] std::optional<std::string> assistantSeriesLine(const ShelfLayout& layout);
[[nodiscard]] std::string assistantFilterLine(const ExplorationFilterState::Entry& entry);
// The comparison's name as the assistant writes it ("less_than_or_equals").
[[nodiscard]] std::string assistantComparisonName(ComparisonOperator comparison);

} // namespace vorn

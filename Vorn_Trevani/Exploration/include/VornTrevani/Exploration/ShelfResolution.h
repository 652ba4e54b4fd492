#pragma once
// What a shelf layout means, asked of the chart page's shelf resolver: the
// facts of the bound columns, the query sent, and the answer turned into the
// grouping, shelf aggregates and measure sources of an aggregate state.
// ShelfResolutionRequests keeps the newest resolution the one that applies.
//
// Pure functions; ShelfResolutionRequests is main-thread only.

#include "VornTrevani/Charts/ShelfLayout.h"

#include <ChartSpec/Messages/ShelfMessages.h>
#include <VornCore/Types/CastableType.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

using ShelfStatisticsMap = std::map<std::string, ShelfColumnStatistics>;

// The resolver's function of a pinned aggregate; none for the aggregations
// it does not know (GeoAverage, Product, StdDev, StdDevPop, Variance, Mode,
// First, Last).
[[nodiscard]] std::optional<chart::AdvisorAggregateFunction> advisorFunction(AggregationType type);
[[nodiscard]] AggregationType aggregationType(chart::AdvisorAggregateFunction function);

// A column's facts from its type: temporal, else numeric, else categorical;
// `isInteger` for numeric types only, false for Decimal alone.
[[nodiscard]] ShelfColumnStatistics shelfColumnStatistics(const CastableType& type, std::optional<int64_t> distinctCount);

// The columns a resolution needs facts of: the primary bindings' columns
// (by shelf) then the explicit group columns; repeats kept.
[[nodiscard]] std::vector<std::string> shelfStatisticsColumns(const ShelfLayout& layout);

// One slot per axis shelf (bottom, top, left, right) whose bound column has
// facts; the explicit group columns when there are any. `sourceColumnsMissing`
// turns BI mode off for the query (the layout keeps it).
[[nodiscard]] chart::ResolveShelvesQuery buildResolveShelvesQuery(std::optional<int64_t> rowCount,
    const ShelfStatisticsMap& statistics, const ShelfLayout& layout, bool sourceColumnsMissing = false);

// The answer used when the resolver gives none: the layout unaggregated.
[[nodiscard]] chart::ResolvedLayout fallbackResolvedLayout();

struct AggregateParts {
    std::vector<std::string> groupingColumns;
    std::map<std::string, AggregationType> shelfAggregates;
    std::map<std::string, std::string> measureSourceColumns;
    friend bool operator==(const AggregateParts&, const AggregateParts&) = default;
};

// Pinned aggregates win over the resolver's function; the resolver's row
// count ("*") counts the first grouping column; every bound shelf without
// a measure gets its own column as measure source.
[[nodiscard]] AggregateParts resolvedAggregateParts(const std::vector<chart::ResolvedGrouping>& grouping,
    const std::vector<chart::ResolvedAggregate>& aggregates, const std::map<std::string, ShelfBinding>& bound,
    const std::map<std::string, AggregationType>& pinned);

// Hands out one ticket per resolution; only the newest ticket's answer
// applies. An answer that arrives for an older ticket is dropped (its
// completion is told false by the caller), so a slow early answer never
// overwrites a later layout.
class ShelfResolutionRequests {
public:
    using Ticket = uint64_t;

    [[nodiscard]] Ticket begin() { return ++m_newest; }
    [[nodiscard]] bool isNewest(Ticket ticket) const noexcept { return ticket == m_newest; }
    // Every ticket handed out so far becomes stale (a closed tab, a reload).
    void invalidate() noexcept { ++m_newest; }

private:
    Ticket m_newest = 0;
};

} // namespace vorn

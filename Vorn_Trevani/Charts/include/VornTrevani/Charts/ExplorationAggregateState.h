#pragma once
// The aggregation an exploration's data actually goes through: the grouping
// columns, the aggregate of each shelf's measure, the source column of a
// measure bound under its aggregated name, the date bucket per grouping
// column, the BI mode switch and the series column. Stored in the chart's
// record under "aggregateState"; written by the shelf resolution, turned
// into the chart's data query by the content view.
//
// Shelf-keyed maps are keyed by the shelf's raw value. Only an active state
// (something grouped and something aggregated) changes the query.
//
// Plain values; any thread.

#include "VornTrevani/Charts/ExplorationShelfKey.h"
#include "VornTrevani/Charts/ShelfLayout.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Transforms/AggregationType.h>
#include <VornCore/Transforms/DateGroupGranularity.h>
#include <VornCore/Transforms/GroupByTransform.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// The column bound on each shelf of a chart's first mark.
using ShelfColumns = std::map<ExplorationShelfKey, std::string>;

// One column of a chart data request: the chart binds `original`, the query
// result holds it as `lookup`.
struct RequestColumn {
    std::string original;
    std::string lookup;
    friend bool operator==(const RequestColumn&, const RequestColumn&) = default;
};

struct ExplorationAggregateState {
    std::vector<std::string> groupingColumns;
    std::map<std::string, AggregationType> shelfAggregates;
    std::map<std::string, std::string> measureSourceColumns;
    std::map<std::string, DateGroupGranularity> groupingGranularities;
    bool isBIModeEnabled = true;
    // Empty counts as none.
    std::optional<std::string> seriesColumn;

    friend bool operator==(const ExplorationAggregateState&, const ExplorationAggregateState&) = default;

    // A new chart's state: nothing grouped or aggregated, BI mode on.
    [[nodiscard]] static ExplorationAggregateState empty() { return {}; }

    // The grouping columns, then the series column when it is set and not
    // among them already.
    [[nodiscard]] std::vector<std::string> effectiveGroupingColumns() const;
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] std::optional<AggregationType> aggregate(ExplorationShelfKey shelf) const;
    [[nodiscard]] std::string measureSourceColumn(ExplorationShelfKey shelf, const std::string& fallback) const;
    [[nodiscard]] DateGroupGranularity granularity(const std::string& column) const;
    // The group-by step of an active state over the columns bound on the
    // shelves, each distinct (column, aggregation) once; none when inactive
    // or when no aggregate has a column.
    [[nodiscard]] std::shared_ptr<GroupByTransform> groupByTransform(const ShelfColumns& shelfColumns) const;
    // The columns a chart data request asks for, each field once.
    [[nodiscard]] std::vector<RequestColumn> requestColumns(const ShelfColumns& shelfColumns,
        const std::vector<std::string>& chartFields) const;

    // {"groupingColumns","shelfAggregates","groupingGranularities",
    // "isBIModeEnabled","measureSourceColumns","seriesColumn"?}.
    [[nodiscard]] Json toJson() const;
    // Every key may be missing (or null); shelf keys are migrated. Throws
    // DecodingError on a wrong type or an unknown aggregation or granularity.
    static ExplorationAggregateState fromJson(const Json& value);
};

// The axis shelves in the order bottom, top, left, right, then the others
// by raw value.
[[nodiscard]] std::vector<std::pair<ExplorationShelfKey, std::string>> orderedShelfBindings(
    const ShelfColumns& shelfColumns);

// The prefix of aggregated column names: "SUM", "STD_DEV", "COUNT_DISTINCT".
[[nodiscard]] std::string_view shelfTitle(AggregationType type);
// The aggregation's title in the exploration's menus: "SUM", "STDDEV", "VAR".
[[nodiscard]] std::string_view menuTitle(AggregationType type);
// SUM(price): no spaces.
[[nodiscard]] std::string aggregatedColumnName(AggregationType type, const std::string& column);

// The layout of a chart stored without one: the state's aggregates, grouping,
// granularities and BI mode; nothing bound and no series column.
[[nodiscard]] ShelfLayout shelfLayoutFromAggregateState(const ExplorationAggregateState& state);

} // namespace vorn

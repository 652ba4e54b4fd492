#pragma once
// Repairing an exploration whose source lost a column: which columns the
// chart's query reads that the source no longer has, and one column swapped
// for another everywhere the exploration names it (shelves, grouping and its
// granularity, the series, the filters, the marks' encodings).
//
// Pure values; any thread.

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ExplorationFilterState.h"
#include "VornTrevani/Charts/ShelfLayout.h"

#include <ChartSpec/Chart/Chart.h>

#include <QStringList>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

// The source columns the chart's rows are read from that `available` lacks:
// a raw chart's requested columns; an aggregated one's grouping columns and
// measure sources. None while the source's columns are unknown (empty).
[[nodiscard]] std::set<std::string> missingChartColumns(const ExplorationAggregateState& aggregate,
    const ShelfColumns& shelfColumns, const std::vector<RequestColumn>& columns,
    const std::vector<std::string>& available);

// The names as the notice lists them: normalised (NFC), then in code point
// order.
[[nodiscard]] QStringList sortedColumnNames(const std::set<std::string>& names);

struct ColumnReplacement {
    ShelfLayout layout;
    ExplorationFilterState filters;
    std::optional<chart::Chart> chart;
    bool changed = false;
};

// `oldName` replaced by `newName`: in every shelf's bindings (origin and
// order kept), the first explicit group column (its granularity moves with
// it), the series column, the first filter entry of the column (its rules
// kept), and every data mark whose encodings name it. The chart loses its
// animation. Nothing changes for equal names.
[[nodiscard]] ColumnReplacement replacingColumn(const ShelfLayout& layout, const ExplorationFilterState& filters,
    const std::optional<chart::Chart>& chart, const std::string& oldName, const std::string& newName);

} // namespace vorn

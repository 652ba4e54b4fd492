#pragma once
// The first data mark of a chart (a bar, line, area, point or cell item, in
// item order) and the columns on its two axes: what the exploration's shelves
// show and what the canvas's selections filter by.
//
// Pure values; any thread.

#include "VornTrevani/Charts/ExplorationShelfKey.h"

#include <map>
#include <optional>
#include <string>

namespace vorn::chart {
struct Chart;
}

namespace vorn {

// The index of the chart's first data mark.
[[nodiscard]] std::optional<size_t> firstMarkIndex(const chart::Chart& chart);

// The columns of the chart's first data mark: its x field under bottom, its
// y field under left. Literal positions give no entry; no mark, an empty map.
[[nodiscard]] std::map<ExplorationShelfKey, std::string> firstMarkAxisColumns(const chart::Chart& chart);

} // namespace vorn

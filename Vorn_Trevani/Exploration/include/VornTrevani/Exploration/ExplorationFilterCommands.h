#pragma once
// The Filter shelf's edits as values: what the shelf lists, a column added
// to the filter (once), a column taken off it (every entry of it), and the
// tidying when its popover closes (a column left without a condition
// leaves the shelf). The caller stores the state and re-applies the chart
// ("Update Filter").
//
// Pure; any thread.

#include "VornTrevani/Charts/ExplorationFilterState.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct FilterShelfEntry {
    std::string column;
    int ruleCount = 0;
    friend bool operator==(const FilterShelfEntry&, const FilterShelfEntry&) = default;
};

// One entry per entry of the state, in order.
[[nodiscard]] std::vector<FilterShelfEntry> filterShelfEntries(const ExplorationFilterState& state);
// With a column: its entry added unless present; without: no entries.
[[nodiscard]] ExplorationFilterState addingFilterColumn(ExplorationFilterState state, const std::optional<std::string>& column);
[[nodiscard]] ExplorationFilterState removingFilterColumn(ExplorationFilterState state, const std::string& column);
// The column's entries go when none of them has a rule.
[[nodiscard]] ExplorationFilterState finishingFilterEdit(ExplorationFilterState state, const std::string& column);
// What a pill says after its column: "Configure…" without a rule, nothing
// for one, "N rules" for more.
[[nodiscard]] std::optional<QString> filterPillSummary(int ruleCount);

} // namespace vorn

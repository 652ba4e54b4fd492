/*
 * Pure edits on a filter state, plus the text a filter pill shows. Each edit takes the state by
 * value and returns the changed copy, so the caller must store the result.
 */
#include "VornTrevani/Exploration/ExplorationFilterCommands.h"

#include <QCoreApplication>

namespace vorn {

std::vector<FilterShelfEntry> filterShelfEntries(const ExplorationFilterState& state)
{
    std::vector<FilterShelfEntry> entries;
    for (const ExplorationFilterState::Entry& entry : state.entries)
        entries.push_back({entry.column, static_cast<int>(entry.rules.size())});
    return entries;
}

ExplorationFilterState addingFilterColumn(ExplorationFilterState state, const std::optional<std::string>& column)
{
    // No column means clear the whole shelf, not add nothing.
    if (!column) {
        for (const std::string& each : state.columns())
            state.removeEntries(each);
        return state;
    }
    state.addEntry(*column);
    return state;
}

ExplorationFilterState removingFilterColumn(ExplorationFilterState state, const std::string& column)
{
    state.removeEntries(column);
    return state;
}

ExplorationFilterState finishingFilterEdit(ExplorationFilterState state, const std::string& column)
{
    // A column left without rules after editing is dropped; one with rules stays as it is.
    if (state.rules(column).empty())
        state.removeEntries(column);
    return state;
}

std::optional<QString> filterPillSummary(int ruleCount)
{
    if (ruleCount <= 0)
        return QCoreApplication::translate("vorn::ExplorationFilterPill", "Configure…");
    // One rule yields no text here: 0 gives "Configure…", 1 gives nothing and 3 gives "3 rules".
    if (ruleCount == 1)
        return std::nullopt;
    return QCoreApplication::translate("vorn::ExplorationFilterPill", "%1 rules").arg(ruleCount);
}

} // namespace vorn

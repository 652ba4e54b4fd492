/*
 * Keeps column widths and selection attached to the right columns while a frame's list of
 * transforms grows or shrinks. When steps are added, carry() replays each new one through apply()
 * on a working copy of names, widths and selection, with remove() and reorder() doing the shared
 * work. When steps are taken away, it goes back to the state cached for that step count. Names are
 * the link between old and new positions, so names and widths have to stay parallel.
 */
#include "VornTrevani/FrameView/PreviewTableViewState.h"

#include <VornCore/Transforms/ColumnOrderTransform.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>

#include <algorithm>
#include <map>
#include <set>

namespace vorn {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

void PreviewTableViewState::reset()
{
    current = PreviewTableState {{}, IndexSet {0}, {}};
}

// Only the step counts are compared, so the first oldCount steps are taken to be unchanged. Going
// from 3 to 5 steps caches the state under 3 and applies steps 3 and 4 by index. Going back to 3
// restores that state, while going back to 4, which was never cached, resets. Row selection is
// left alone when steps are added.
void PreviewTableViewState::carry(size_t oldCount, const std::vector<std::string>& oldNames,
    const std::vector<AnyTransform>& newSteps)
{
    if (newSteps.size() < oldCount) {
        const auto it = m_cache.find(newSteps.size());
        if (it != m_cache.end())
            current = it->second;
        else
            reset();
        return;
    }
    m_cache[oldCount] = current;
    Working working {oldNames, current.columnWidths, current.selectedColumns};
    // Missing widths are filled in first, so that a width appended later lines up with its name.
    if (working.widths.size() < working.names.size())
        working.widths.resize(working.names.size(), columnWidth);
    for (size_t i = oldCount; i < newSteps.size(); ++i)
        apply(newSteps[i], working);
    current.selectedColumns = working.selection;
    current.columnWidths = working.widths;
}

// A step of a type not handled here leaves names, widths and selection untouched.
void PreviewTableViewState::apply(const AnyTransform& step, Working& working) const
{
    const auto positionsWhere = [&](auto predicate) {
        std::vector<bool> removed(working.names.size());
        for (size_t i = 0; i < working.names.size(); ++i)
            removed[i] = predicate(working.names[i]);
        return removed;
    };
    if (const auto* keep = step.as<KeepColumnsTransform>()) {
        remove(working, positionsWhere([&](const std::string& n) { return !contains(keep->columns, n); }));
    } else if (const auto* drop = step.as<DeleteColumnsTransform>()) {
        remove(working, positionsWhere([&](const std::string& n) { return contains(drop->columns, n); }));
    } else if (const auto* group = step.as<GroupByTransform>()) {
        // Grouping keeps the grouping columns in their present order and appends one column of
        // default width per aggregate.
        remove(working, positionsWhere([&](const std::string& n) { return !contains(group->groupingColumns, n); }));
        for (const GroupByAggregateItem& aggregate : group->groupingAggregates) {
            working.names.push_back(aggregate.id());
            working.widths.push_back(columnWidth);
        }
    } else if (const auto* order = step.as<ColumnOrderTransform>()) {
        reorder(working, order->columns, columnWidth);
    } else if (const auto* front = step.as<ReorderColumnsTransform>()) {
        // The listed columns go first and the rest follow in their present order: with a, b, c, d
        // and a list of c, the result is c, a, b, d.
        std::vector<std::string> names = front->columns;
        for (const std::string& name : working.names)
            if (!contains(front->columns, name))
                names.push_back(name);
        reorder(working, names, columnWidth);
    } else if (const auto* custom = step.as<CustomColumnTransform>()) {
        // Without an anchor column, or with one that is not found, the new column goes first.
        // Placed after b in a, b, c it gets position 2, and it becomes the sole selected column.
        size_t position = 0;
        if (custom->placedAfterColumn) {
            const auto it = std::find(working.names.begin(), working.names.end(), *custom->placedAfterColumn);
            if (it != working.names.end())
                position = size_t(it - working.names.begin()) + 1;
        }
        working.names.insert(working.names.begin() + long(position), custom->name);
        working.widths.insert(working.widths.begin() + long(std::min(position, working.widths.size())), columnWidth);
        working.selection = IndexSet {int64_t(position)};
    }
}

// `removed` holds one flag per working name. Selected columns are remembered by name before the
// lists shrink, because positions shift as earlier columns go.
void PreviewTableViewState::remove(Working& working, const std::vector<bool>& removed)
{
    const int64_t count = int64_t(working.names.size());
    std::vector<std::string> selectedNames;
    for (int64_t position : working.selection.clampedTo(count).positions())
        if (!removed[size_t(position)])
            selectedNames.push_back(working.names[size_t(position)]);
    const auto oldPositions = working.selection.positions();
    std::vector<std::string> names;
    std::vector<double> widths;
    for (size_t i = 0; i < working.names.size(); ++i) {
        if (removed[i])
            continue;
        names.push_back(working.names[i]);
        if (i < working.widths.size())
            widths.push_back(working.widths[i]);
    }
    working.names = std::move(names);
    working.widths = std::move(widths);
    IndexSet selection;
    for (const std::string& name : selectedNames)
        selection.insert(int64_t(std::find(working.names.begin(), working.names.end(), name) - working.names.begin()));
    // When the whole selection was removed, the column now at the first old position is selected,
    // or the last one if that is past the end. From a, b, c, d, removing selected b gives min(2,
    // 1) = 1, which is c; removing selected d gives min(2, 3) = 2, also c. With no columns left
    // the selection stays empty.
    if (selection.isEmpty() && !working.names.empty()) {
        const int64_t first = oldPositions.empty() ? 0 : oldPositions.front();
        selection = IndexSet {std::min(int64_t(working.names.size()) - 1, first)};
    }
    working.selection = selection;
}

// `names` becomes the complete new column list, so columns it omits disappear along with their
// selection. Names a, b, c with widths 10, 20, 30 reordered to c, a, x give 30, 10 and the
// default, and a selected a moves from position 0 to 1.
void PreviewTableViewState::reorder(Working& working, const std::vector<std::string>& names, double defaultWidth)
{
    std::map<std::string, size_t> positions;
    for (size_t i = 0; i < working.names.size(); ++i)
        positions.emplace(working.names[i], i);
    std::set<std::string> selected;
    for (int64_t position : working.selection.clampedTo(int64_t(working.names.size())).positions())
        selected.insert(working.names[size_t(position)]);
    std::vector<double> widths;
    IndexSet selection;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto it = positions.find(names[i]);
        widths.push_back(it != positions.end() && it->second < working.widths.size() ? working.widths[it->second] : defaultWidth);
        if (selected.count(names[i]))
            selection.insert(int64_t(i));
    }
    working.names = names;
    working.widths = std::move(widths);
    working.selection = selection;
}

} // namespace vorn

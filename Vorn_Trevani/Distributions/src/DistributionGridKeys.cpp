/*
 * Maps keys and clicks in the distribution grid and its value tables to commands, selections and
 * focus moves. The functions hold no state: callers pass in the column names in schema order and
 * the current selection, and get back what should change. Key presses first become a command; the
 * grid's selection commands can then be turned into a target column and a new selection. An empty
 * optional means there is nothing to do or the key is not handled here.
 */
#include "VornTrevani/Distributions/DistributionGridKeys.h"

#include <algorithm>

namespace vorn {

namespace {

bool isDelete(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

bool isSearchKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Shift+F is another command.
    return key == Qt::Key_F && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// The schema positions of the selected names, ascending.
std::vector<int> selectedPositions(const std::vector<std::string>& names, const std::set<std::string>& selected)
{
    std::vector<int> positions;
    for (size_t i = 0; i < names.size(); ++i)
        if (selected.contains(names[i]))
            positions.push_back(int(i));
    return positions;
}

std::set<std::string> namesBetween(const std::vector<std::string>& names, int from, int to)
{
    std::set<std::string> run;
    // Both ends are included and may come in either order. They must be valid positions in names,
    // since they are used as indexes unchecked.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        run.insert(names[size_t(i)]);
    return run;
}

std::optional<int> positionOf(const std::vector<std::string>& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return int(found - names.begin());
}

} // namespace

std::optional<DistributionGridKey> distributionGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    using K = DistributionGridKey;
    if (isSearchKey(key, modifiers))
        return K::toggleSearch;
    // Alt turns a step by one column into a jump to the end on that side.
    const bool alt = modifiers & Qt::AltModifier;
    switch (key) {
    case Qt::Key_Up: return K::leaveGrid;
    case Qt::Key_Down: return K::focusValueTable;
    case Qt::Key_Left: return alt ? K::selectFirst : K::selectPrevious;
    case Qt::Key_Right: return alt ? K::selectLast : K::selectNext;
    case Qt::Key_Return: return K::renameColumn;
    default: break;
    }
    if (isDelete(key))
        return K::deleteColumns;
    return std::nullopt;
}

std::optional<DistributionTableKey> distributionTableKey(int key, Qt::KeyboardModifiers modifiers, bool inSearchField)
{
    using K = DistributionTableKey;
    if (isSearchKey(key, modifiers))
        return K::toggleSearch;
    // Escape, Return and the search shortcut are taken even while the search field has the focus.
    // The arrows and the delete keys come after the inSearchField test, so that they go on editing
    // the field's text.
    if (key == Qt::Key_Escape)
        return K::closeSearch;
    if (key == Qt::Key_Return)
        return K::mergeValues;
    if (inSearchField)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left: return K::previousColumn;
    case Qt::Key_Right: return K::nextColumn;
    case Qt::Key_Up: return K::upToColumn;
    default: break;
    }
    if (isDelete(key))
        return K::convertToNull;
    return std::nullopt;
}

std::optional<DistributionColumnMove> distributionColumnMove(DistributionGridKey key,
    const std::vector<std::string>& names, const std::set<std::string>& selected, bool shift)
{
    const std::vector<int> positions = selectedPositions(names, selected);
    // Without a selected column that is still in the schema there is no point to move from.
    if (names.empty() || positions.empty())
        return std::nullopt;
    const int count = int(names.size());
    const int first = positions.front();
    const int last = positions.back();
    // Builds a move to one column. With shift the current selection is kept and that column added;
    // without it the column becomes the whole selection. With positions 1 and 3 of five selected,
    // previous goes to 0 and next to 4, and shift on previous selects 0, 1 and 3.
    const auto step = [&](int index) {
        DistributionColumnMove move {index, {}};
        if (shift)
            for (int position : positions)
                move.selection.insert(names[size_t(position)]);
        move.selection.insert(names[size_t(index)]);
        return move;
    };
    switch (key) {
    // The step starts from the leftmost selected column and stops at 0. Already at the edge it
    // still returns a move, which without shift narrows a wider selection to that one column.
    case DistributionGridKey::selectPrevious: return step(std::max(first - 1, 0));
    case DistributionGridKey::selectNext: return step(std::min(last + 1, count - 1));
    case DistributionGridKey::selectFirst:
        // Unlike a single step, a jump from a selection that already reaches the edge is no move
        // at all, even if other columns are selected too.
        if (first == 0)
            return std::nullopt;
        return DistributionColumnMove {0, shift ? namesBetween(names, 0, first) : std::set {names.front()}};
    case DistributionGridKey::selectLast:
        if (last >= count - 1)
            return std::nullopt;
        return DistributionColumnMove {count - 1, shift ? namesBetween(names, last, count - 1) : std::set {names.back()}};
    default: return std::nullopt;
    }
}

std::optional<IndexSet> distributionFocusRows(bool alt, bool shift, std::optional<int64_t> rowCount)
{
    // Without alt, or while the row count is not known, the focus goes to the first row.
    if (!alt || !rowCount)
        return IndexSet {0};
    // The count is known and there are no rows, so there is no row to focus. This also keeps the
    // index below from becoming -1.
    if (*rowCount < 1)
        return std::nullopt;
    return shift ? IndexSet::fromRange(0, *rowCount) : IndexSet {*rowCount - 1};
}

std::set<std::string> distributionClickSelection(const std::vector<std::string>& names,
    const std::set<std::string>& selected, const std::string& clicked, bool shift, bool control)
{
    // Shift is tested before control, so with both held the click selects a run. If no anchor or
    // target can be found, the click is handled as if shift were not held.
    if (shift && !selected.empty()) {
        // The anchor is the selected column furthest right; selected names
        // no longer in the schema take no part.
        const std::vector<int> positions = selectedPositions(names, selected);
        const std::optional<int> target = positionOf(names, clicked);
        // The run replaces the old selection. With b and c selected among a to e, clicking e gives
        // c, d, e and drops b, while clicking a gives a, b, c.
        if (!positions.empty() && target)
            return namesBetween(names, positions.back(), *target);
    }
    if (control) {
        std::set<std::string> toggled = selected;
        // erase returns how many names it removed, so 0 means the column was not selected and has
        // to be added.
        if (!toggled.erase(clicked))
            toggled.insert(clicked);
        return toggled;
    }
    return {clicked};
}

std::optional<std::string> columnSelectedAfterDeleting(const std::vector<std::string>& names,
    const std::set<std::string>& deleted)
{
    const std::vector<int> positions = selectedPositions(names, deleted);
    if (positions.empty())
        return std::nullopt;
    std::vector<std::string> remaining;
    for (const std::string& name : names)
        if (!deleted.contains(name))
            remaining.push_back(name);
    if (remaining.empty())
        return std::nullopt;
    // The column that moves into the first deleted place is chosen, or the last one left if there
    // is none. From a, b, c, d, deleting b and c picks d at index 1; deleting c and d clamps 2 to
    // 1 and picks b.
    return remaining[std::min(size_t(positions.front()), remaining.size() - 1)];
}

std::optional<DistributionNeighbourFocus> distributionNeighbourFocus(const std::vector<std::string>& names,
    const std::string& column, int step, const std::function<std::optional<int64_t>(const std::string&)>& rowCount,
    const std::function<std::optional<IndexSet>(const std::string&)>& lastRows)
{
    const std::optional<int> position = positionOf(names, column);
    if (!position)
        return std::nullopt;
    const int neighbour = *position + step;
    if (neighbour < 0 || neighbour >= int(names.size()))
        return std::nullopt;
    const std::string& name = names[size_t(neighbour)];
    const std::optional<int64_t> rows = rowCount(name);
    // An unknown row count gives no move, whereas a known count of zero below still moves to the
    // column, with no rows to focus.
    if (!rows)
        return std::nullopt;
    if (*rows < 1)
        return DistributionNeighbourFocus {neighbour, name, std::nullopt};
    // Rows remembered for that column are used again; a column without any starts at its first
    // row.
    return DistributionNeighbourFocus {neighbour, name, lastRows(name).value_or(IndexSet {0})};
}

} // namespace vorn

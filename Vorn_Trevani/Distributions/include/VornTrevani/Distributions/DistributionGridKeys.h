#pragma once
// The keyboard and mouse of a frame's distribution cards, as explicit tables
// and rules: which action a key asks for in the strip of cards and in a
// card's value table, and what each move, click or step down does to the
// frame's column or value selection. The views only apply the outcome.
//
// Control plays the role of the Command key of other desktops (Ctrl+F,
// Ctrl-click), Alt that of Option (Alt+Left goes to the first column).
//
// Pure; any thread.

#include "VornTrevani/Document/IndexSet.h"

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

// What a key asks of the strip of cards.
enum class DistributionGridKey {
    leaveGrid,         // Up: the frame itself is selected, focus leaves
    focusValueTable,   // Down: into the selected column's value table
    selectPrevious,    // Left
    selectFirst,       // Alt+Left
    selectNext,        // Right
    selectLast,        // Alt+Right
    deleteColumns,     // Backspace, Delete
    renameColumn,      // Return (not the keypad's Enter)
    toggleSearch,      // Ctrl+F: the selected columns' value searches
};

// Shift is read by the action itself; Ctrl and Alt do not change Up, Down
// or Delete. None for any other key (the strip's own handling).
[[nodiscard]] std::optional<DistributionGridKey> distributionGridKey(int key, Qt::KeyboardModifiers modifiers);

// What a key asks of a card's value table. Arrows and Delete ignore the
// modifiers; in the search field only the search keys and Return count.
enum class DistributionTableKey {
    convertToNull,  // Backspace, Delete: the selected values become NULL
    previousColumn, // Left: the value table of the column before
    nextColumn,     // Right
    upToColumn,     // Up on the first row alone: the column in the strip
    toggleSearch,   // Ctrl+F
    closeSearch,    // Escape
    mergeValues,    // Return with two or more rows: the Merge Values sheet
};

[[nodiscard]] std::optional<DistributionTableKey> distributionTableKey(int key, Qt::KeyboardModifiers modifiers,
    bool inSearchField);

// A move of the column selection: the column to scroll into view and the
// new selected names.
struct DistributionColumnMove {
    int scrollTo = 0;
    std::set<std::string> selection;
    friend bool operator==(const DistributionColumnMove&, const DistributionColumnMove&) = default;
};

// Where a Left, Right, Alt+Left or Alt+Right (any other key: none) takes
// the selection of the columns `names` (schema order), `selected` being
// the frame's selected names (names no longer in the schema are left out);
// Shift extends instead of replacing. None when nothing moves: nothing
// selected, no columns, Alt+Left on the first column, Alt+Right on the last.
[[nodiscard]] std::optional<DistributionColumnMove> distributionColumnMove(DistributionGridKey key,
    const std::vector<std::string>& names, const std::set<std::string>& selected, bool shift);

// The rows Down selects in a column's value table of `rowCount` rows (none
// while its values are not computed): the first; with Alt the last, with
// Alt+Shift all of them. None (nothing happens) for Alt on an empty table.
[[nodiscard]] std::optional<IndexSet> distributionFocusRows(bool alt, bool shift, std::optional<int64_t> rowCount);

// The column selection a click on `clicked` makes: with Shift (and a
// selection) the run of columns from the selected one furthest right to the
// clicked one; with Ctrl the selection with `clicked` toggled; otherwise
// `clicked` alone. Shift wins over Ctrl; a Shift-click whose ends are not
// both in `names` acts as without Shift.
[[nodiscard]] std::set<std::string> distributionClickSelection(const std::vector<std::string>& names,
    const std::set<std::string>& selected, const std::string& clicked, bool shift, bool control);

// The column a deletion of `deleted` leaves selected: the one that then
// stands where the leftmost deleted column stood (the last when it stood at
// the end); none when nothing of `deleted` is in `names` or nothing remains.
[[nodiscard]] std::optional<std::string> columnSelectedAfterDeleting(const std::vector<std::string>& names,
    const std::set<std::string>& deleted);

// Where Left or Right (`step` −1 or +1) from the value table of `column`
// leads: the neighbour column and the rows to select there (those last
// selected in it, else the first), or no rows when the neighbour lists no
// values (the neighbour column itself is then selected). None when there is
// no neighbour, or its values are not computed (`rowCount` answers none).
struct DistributionNeighbourFocus {
    int index = 0;
    std::string column;
    std::optional<IndexSet> rows;
    friend bool operator==(const DistributionNeighbourFocus&, const DistributionNeighbourFocus&) = default;
};
[[nodiscard]] std::optional<DistributionNeighbourFocus> distributionNeighbourFocus(
    const std::vector<std::string>& names, const std::string& column, int step,
    const std::function<std::optional<int64_t>(const std::string&)>& rowCount,
    const std::function<std::optional<IndexSet>(const std::string&)>& lastRows);

} // namespace vorn

#pragma once
// What the pieces of a list filter field show and do, without a window: the
// label and menu of one token (FilterItem), the add-filter menu
// (FilterMenu), and the field's own edits (Return, the clear button).
//
// A token with an option offers Is/IsNot and the option's values; one
// without offers the four text tests. Choosing an entry changes only what
// it names: an operator keeps the value, a value keeps the operator.
//
// Texts go through translate() with the context of the view that shows them.
// Pure; main thread (translation).

#include "VornTrevani/Controls/FilterState.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

// "✓ " before a checked title, four spaces before an unchecked one, so the
// two line up.
[[nodiscard]] QString checkmarkPrefix(bool checked);

// The pill's label: with an option, "≠ " unless the type is Is, a space and
// the value; without, "≠ " for DoesNotContain, "***" before the value for
// BeginsWith, "*** " after it for EndsWith, the bare value otherwise.
[[nodiscard]] QString filterItemLabel(const Filter& filter);

// One entry of a token's menu, in display order.
struct FilterItemMenuEntry {
    enum class Kind { caption, value, divider, type };
    Kind kind = Kind::caption;
    QString title;
    // What choosing the entry writes (value entries: the value; type
    // entries: the type).
    QString value;
    FilterType type = FilterType::Is;
    bool checked = false;
};
[[nodiscard]] std::vector<FilterItemMenuEntry> filterItemMenu(const Filter& filter);
// The token after choosing `entry` (captions and dividers change nothing).
[[nodiscard]] Filter choosingEntry(Filter filter, const FilterItemMenuEntry& entry);

// The add-filter menu: one section per option ("Add Filter", then
// "<name>: <value>" per value, then a divider), then "Clear All Filters".
struct FilterMenuEntry {
    enum class Kind { caption, add, divider, clearAll };
    Kind kind = Kind::caption;
    QString title;
    // For `add`: the option (index into the given list) and the value.
    int option = -1;
    QString value;
};
[[nodiscard]] std::vector<FilterMenuEntry> filterMenuEntries(const std::vector<FilterOption>& options);
// The state after choosing `entry`: an `add` appends an Is token with the
// whole option (the same value twice appends twice); `clearAll` empties the
// tokens and keeps the text.
[[nodiscard]] FilterState choosingMenuEntry(FilterState state, const std::vector<FilterOption>& options,
    const FilterMenuEntry& entry);

// Return in the text field: with text, a Contains token of the text as
// typed (blanks kept) is appended and the text emptied; without, nothing.
[[nodiscard]] std::optional<FilterState> submittingText(const FilterState& state);

} // namespace vorn

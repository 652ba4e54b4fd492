#pragma once
// The pending composition of the inspector's "Frame composition" tab: the
// frame's columns ordered by name and narrowed by filter tokens, held by the
// inspector (one per frame) and changing nothing in the frame until Apply
// turns the displayed columns into one keep-columns step.
//
// Sorting compares names by Unicode code point after canonical
// normalisation (case-sensitive, not locale-aware: "B" before "a"), stably.
// Filtering is filterColumnsBySearch's rule.
//
// Pure, except applyComposition (main thread, through the frame's column
// operations).

#include "VornTrevani/Exploration/ColumnSearch.h"
#include "VornTrevani/Controls/FilterState.h"

#include <VornCore/Preview/Schema.h>

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;

enum class ColumnSortOrder { none, ascending, descending };

inline constexpr std::array<ColumnSortOrder, 3> allColumnSortOrders{
    ColumnSortOrder::none, ColumnSortOrder::ascending, ColumnSortOrder::descending};

// "Default Order", "Sort A-Z", "Sort Z-A" (translated).
[[nodiscard]] QString sortOrderTitle(ColumnSortOrder order);
// The titles of every order, in case order: the sort menu.
[[nodiscard]] QStringList sortMenuTitles();
// The sort menu's choice: an empty title is `none`; a title of no order
// leaves `current`.
[[nodiscard]] ColumnSortOrder sortOrderChosen(const QString& title, ColumnSortOrder current);

[[nodiscard]] std::vector<SchemaItem> sortedColumns(const std::vector<SchemaItem>& columns, ColumnSortOrder order);
// Sorted, then filtered by the state's tokens (typed text that is not a
// token yet does not count).
[[nodiscard]] std::vector<SchemaItem> displayedColumns(const std::vector<SchemaItem>& columns, ColumnSortOrder order,
    const FilterState& filter);
// A sort order or at least one token: the list is not the frame's order.
[[nodiscard]] bool isDisplayActive(ColumnSortOrder order, const FilterState& filter);

// The "Type" option group of the tab's filter field is the column
// search's (columnTypeFilterOption).

// Apply: one keep-columns step of the displayed names, in displayed order,
// through the frame's undo (none is added when it equals the frame's last
// step). With no displayed column nothing is added: a step that keeps no
// column is one the engine refuses.
enum class ApplyOutcome { applied, nothingDisplayed };
ApplyOutcome applyComposition(DataFrame& frame, const std::vector<std::string>& displayedNames, UndoManager* undoManager);

} // namespace vorn

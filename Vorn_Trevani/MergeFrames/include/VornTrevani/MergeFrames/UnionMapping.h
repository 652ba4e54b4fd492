#pragma once
// The rows of the union sheet's mapping table and the edits a user makes in
// them: each row pairs a column of frame 1 (side 1) with one of frame 2
// (side 2), either side possibly empty (NULL), and never both. Choosing a
// column for a side moves it out of the row that held it, so that every
// column of a frame sits in at most one row; a column taken out of a row
// comes back as a row of its own at the end.
//
// Plain functions over values; any thread.

#include <VornCore/Sources/UnionColumnMatchSuggestion.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vorn::unionMapping {

using Rows = std::vector<UnionColumnMatchSuggestion>;

// Stable order by the index of each row's side-1 column among `names`
// (frame 1's schema); rows whose column is absent or not there come last in
// their order. Without names the order stays.
void order(Rows& rows, const std::optional<std::vector<std::string>>& names);

// Chooses `column` (none: NULL) for `side` (1 or 2) of the row with `rowId`.
// Answers the ids of the rows whose final type must be computed again, in
// order (empty: nothing changed).
std::vector<Uuid> chooseColumn(Rows& rows, const Uuid& rowId, int side, const std::optional<std::string>& column);

// A union pairs at least one column (the engine refuses one that pairs none).
[[nodiscard]] bool hasMatchedRow(const Rows& rows);

// A cell's text: the column, or "NULL".
[[nodiscard]] QString cellText(const std::optional<std::string>& column);

} // namespace vorn::unionMapping

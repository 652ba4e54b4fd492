#pragma once
// Rows of the inspector's column list dragged to a new place: the new order
// of the names and the rows the moved ones then occupy.
//
// Pure; any thread.

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct ColumnMove {
    std::vector<std::string> order;
    // The moved rows now stand at first … first + count − 1.
    int first = 0;
    int count = 0;
};

// Moves the rows `moved` (any order; rows outside `names` are ignored) so
// that they land, in their previous order, where the drop indicator stood
// above row `dropRow` (0 … names.size(); clamped into that range).
[[nodiscard]] ColumnMove moveRows(const std::vector<std::string>& names, std::vector<int> moved, int dropRow);

// The row number a dragged row carries: decimal text, an optional sign and
// at least one digit, nothing else, within a 64-bit signed integer.
[[nodiscard]] std::optional<int64_t> draggedRowNumber(const QByteArray& text);

} // namespace vorn

#pragma once
// Small shared values of the table grid: the edges that navigation, sticky
// selection anchors and scrolling name, the date-entry help of a column, a
// fill colour named by the platform's palette, a range of rows, and helpers
// over the index sets a selection is made of.
//
// Plain values; safe on any thread.

#include "VornTrevani/Document/IndexSet.h"

#include <cstdint>
#include <optional>

namespace vorn {

// The side of the first column (left) or of the last column (right).
enum class HorizontalEdge { left = 0, right = 1 };
// The side of the first row (top) or of the last row (bottom).
enum class VerticalEdge { top = 0, bottom = 1 };

[[nodiscard]] constexpr HorizontalEdge opposite(HorizontalEdge edge)
{
    return edge == HorizontalEdge::left ? HorizontalEdge::right : HorizontalEdge::left;
}
[[nodiscard]] constexpr VerticalEdge opposite(VerticalEdge edge)
{
    return edge == VerticalEdge::top ? VerticalEdge::bottom : VerticalEdge::top;
}

// The date-entry help the in-place editor gives for a column.
enum class TableGridDateInputMode { none = 0, date = 1, timestamp = 2, time = 3, timeWithOffset = 4 };

// Reads a raw mode; anything outside 0…4 is no mode at all.
[[nodiscard]] std::optional<TableGridDateInputMode> tableGridDateInputModeFromRaw(int raw);

// A fill the views take from the platform's palette: a named hue at an alpha.
// The logic names colours this way so it needs no GUI library.
struct TableGridColor {
    enum class Hue { blue, green, red, yellow, orange };
    Hue hue = Hue::blue;
    double alpha = 1;
    friend constexpr bool operator==(const TableGridColor&, const TableGridColor&) = default;
};

// The rows a rectangle meets: `location` is absent when it meets none (an
// empty table, a null or infinite rectangle); `length` may be 0.
struct RowRange {
    std::optional<int64_t> location;
    int64_t length = 0;
    friend bool operator==(const RowRange&, const RowRange&) = default;
};

namespace gridIndexes {

// The lowest and highest index of a set; nothing for an empty set.
[[nodiscard]] std::optional<int64_t> first(const IndexSet& set);
[[nodiscard]] std::optional<int64_t> last(const IndexSet& set);
// The closed range from `a` to `b`, in either order.
[[nodiscard]] IndexSet closedRange(int64_t a, int64_t b);
// The positions 0 … count − 1 (empty for count ≤ 0).
[[nodiscard]] IndexSet all(int64_t count);

} // namespace gridIndexes

} // namespace vorn

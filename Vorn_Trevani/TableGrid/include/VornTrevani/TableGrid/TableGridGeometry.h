#pragma once
// Where rows, cells and selections lie in a grid's content, the default
// titles of columns and rows, and where moved columns or rows land.
//
// Content coordinates: origin at the top left of the first cell, y grows
// downwards; row r occupies rowHeight × r … rowHeight × (r + 1). Column
// spans come from TableGridColumnLayout. Pure functions; any thread.

#include "VornTrevani/TableGrid/TableGridColumnLayout.h"
#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorn::tableGridGeometry {

// The height of the column header band and of a row.
inline constexpr double columnHeaderHeight = 24;
inline constexpr double defaultRowHeight = 20;
inline constexpr double defaultRowHeaderWidth = 50;

// The rows that the vertical extent minY … maxY meets: first = floor(minY /
// h) (at least 0), last = ceil(maxY / h) (at most rowCount − 1), so the row
// starting exactly at maxY is included (and, when maxY lies inside a row,
// the row after it: drawing skips rows outside what it paints). No rows (absent location) for an
// empty table or non-finite bounds; length 0 when the extent lies wholly
// below the last row.
[[nodiscard]] RowRange rowsInExtent(double minY, double maxY, double rowHeight, int64_t rowCount);

// The row at y: floor(y / h) when that lies in 0 … rowCount − 1.
[[nodiscard]] std::optional<int64_t> rowAtY(double y, double rowHeight, int64_t rowCount);

// The default title of a column: the character at code point 65 + column
// ("A", "Z", "[", …). Columns whose code point is no Unicode scalar value (a
// surrogate, or past U+10FFFF) are titled with their 1-based number instead.
[[nodiscard]] QString defaultColumnTitle(int64_t column);
// "1" for row 0.
[[nodiscard]] QString defaultRowTitle(int64_t row);

using ColumnSpans = std::function<TableGridColumnLayout::Span(int64_t column)>;

// The cell (column, row).
[[nodiscard]] QRectF cellRect(const ColumnSpans& spans, double rowHeight, int64_t column, int64_t row);

// The rectangles that show a selection: one block for cells (from the first
// selected cell to the last, the cells between included); one band across
// all columns per contiguous run of whole rows; one band down all rows per
// contiguous run of whole columns; none for no selection.
[[nodiscard]] std::vector<QRectF> selectionRects(const IndexSet& columns, const IndexSet& rows, int64_t columnCount,
    int64_t rowCount, const ColumnSpans& spans, double rowHeight);

// The rectangle enclosing the selection (first and last indexes of each
// axis), outset by 1 point; the null rectangle for no selection. Rows span
// the content's width and columns its height.
[[nodiscard]] QRectF selectionBounds(const IndexSet& columns, const IndexSet& rows, const ColumnSpans& spans,
    double rowHeight, double contentWidth, double contentHeight);

// Where a dragged column lands when dropped over `column` at content x:
// before it in its left half, after it otherwise.
[[nodiscard]] int64_t columnDropIndex(int64_t column, double x, const TableGridColumnLayout::Span& span);
// The same for a row at content y.
[[nodiscard]] int64_t rowDropIndex(int64_t row, double y, double rowHeight);

// Where the items of `moved` (k of them, lowest f, highest l) stand after a
// move to drop index d: start … start + k − 1 with start = d − k when l < d,
// f when f ≤ d, else d.
[[nodiscard]] IndexSet movedRange(const IndexSet& moved, int64_t dropIndex);

} // namespace vorn::tableGridGeometry

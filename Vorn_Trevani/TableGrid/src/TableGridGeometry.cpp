/*
 * Converts between content coordinates and cell indexes for a grid whose rows share one height and
 * whose columns get their spans from a callback. Vertical positions are therefore plain multiples
 * of the row height, while horizontal ones have to ask for spans. Selections become rectangles
 * here, and drop positions become insertion indexes that movedRange turns into the final place of
 * the moved items.
 */
#include "VornTrevani/TableGrid/TableGridGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorn::tableGridGeometry {

RowRange rowsInExtent(double minY, double maxY, double rowHeight, int64_t rowCount)
{
    // Casting NaN or infinity to int64_t is undefined, so such extents end here.
    if (rowCount <= 0 || rowHeight <= 0 || !std::isfinite(minY) || !std::isfinite(maxY))
        return {};
    const double firstRow = std::max(0.0, std::floor(minY / rowHeight));
    // With height 20 and ten rows, the extent 30 to 60 gives rows 1 to 3; row 3 counts although it
    // only begins at 60.
    const double lastRow = std::min(std::max(0.0, std::ceil(maxY / rowHeight)), double(rowCount - 1));
    const auto first = int64_t(std::min(firstRow, double(rowCount)));
    const auto last = int64_t(lastRow);
    // An extent below row 9 of ten has first 10 and last 9, which gives a length of 0.
    return {first, last < first ? 0 : last - first + 1};
}

std::optional<int64_t> rowAtY(double y, double rowHeight, int64_t rowCount)
{
    if (rowHeight <= 0 || !std::isfinite(y) || y < 0)
        return std::nullopt;
    const double row = std::trunc(y / rowHeight);
    // Compared as doubles, so a huge y is refused before the cast.
    if (row >= double(rowCount))
        return std::nullopt;
    return int64_t(row);
}

QString defaultColumnTitle(int64_t column)
{
    // Column 0 is "A" and 25 is "Z", but 26 is "[", the next code point. Surrogates and values
    // past the Unicode range fall back to the one-based number.
    const int64_t codePoint = 65 + column;
    const bool isScalar = column >= 0 && codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
    if (!isScalar)
        return QString::number(column + 1);
    const char32_t scalar = char32_t(codePoint);
    return QString::fromUcs4(&scalar, 1);
}

QString defaultRowTitle(int64_t row)
{
    return QString::number(row + 1);
}

QRectF cellRect(const ColumnSpans& spans, double rowHeight, int64_t column, int64_t row)
{
    const TableGridColumnLayout::Span span = spans(column);
    return {span.minX, rowHeight * double(row), span.width, rowHeight};
}

std::vector<QRectF> selectionRects(const IndexSet& columns, const IndexSet& rows, int64_t columnCount,
    int64_t rowCount, const ColumnSpans& spans, double rowHeight)
{
    std::vector<QRectF> rects;
    if (!columns.isEmpty() && !rows.isEmpty()) {
        const QRectF firstCell = cellRect(spans, rowHeight, *gridIndexes::first(columns), *gridIndexes::first(rows));
        const QRectF lastCell = cellRect(spans, rowHeight, *gridIndexes::last(columns), *gridIndexes::last(rows));
        // One rectangle spans first to last cell, so gaps in either set are covered too.
        rects.push_back(firstCell.united(lastCell));
    } else if (!rows.isEmpty()) {
        const double width = columnCount > 0 ? spans(columnCount - 1).maxX() : 0;
        for (const IndexSet::Range& run : rows.ranges())
            rects.emplace_back(0, rowHeight * double(run.location), width, rowHeight * double(run.length));
    } else if (!columns.isEmpty()) {
        const double height = rowHeight * double(std::max<int64_t>(rowCount, 0));
        for (const IndexSet::Range& run : columns.ranges()) {
            const TableGridColumnLayout::Span first = spans(run.location);
            const TableGridColumnLayout::Span last = spans(run.end() - 1);
            rects.emplace_back(first.minX, 0, std::max(0.0, last.maxX() - first.minX), height);
        }
    }
    return rects;
}

QRectF selectionBounds(const IndexSet& columns, const IndexSet& rows, const ColumnSpans& spans, double rowHeight,
    double contentWidth, double contentHeight)
{
    QRectF bounds;
    const auto columnBand = [&] {
        const TableGridColumnLayout::Span first = spans(*gridIndexes::first(columns));
        const TableGridColumnLayout::Span last = spans(*gridIndexes::last(columns));
        return QRectF(first.minX, 0, std::max(0.0, last.maxX() - first.minX), contentHeight);
    };
    if (!rows.isEmpty()) {
        const double top = rowHeight * double(*gridIndexes::first(rows));
        const double bottom = rowHeight * double(*gridIndexes::last(rows) + 1);
        bounds = QRectF(0, top, contentWidth, bottom - top);
        if (!columns.isEmpty())
            bounds = bounds.intersected(columnBand());
    } else if (!columns.isEmpty()) {
        bounds = columnBand();
    } else {
        return {};
    }
    // One unit is added on each side; with nothing selected the early return gives a null
    // rectangle instead.
    return bounds.adjusted(-1, -1, 1, 1);
}

int64_t columnDropIndex(int64_t column, double x, const TableGridColumnLayout::Span& span)
{
    return x < span.minX + span.width / 2 ? column : column + 1;
}

int64_t rowDropIndex(int64_t row, double y, double rowHeight)
{
    return y < rowHeight * double(row) + rowHeight / 2 ? row : row + 1;
}

IndexSet movedRange(const IndexSet& moved, int64_t dropIndex)
{
    if (moved.isEmpty())
        return {};
    const int64_t count = moved.count();
    const int64_t first = *gridIndexes::first(moved);
    const int64_t last = *gridIndexes::last(moved);
    // Moving {2, 3} to drop index 6 gives 6 - 2 = 4, because taking the rows out shifts the target
    // up. Drop index 3 lies inside the set and keeps start 2; drop index 1 gives start 1.
    const int64_t start = last < dropIndex ? dropIndex - count : (first <= dropIndex ? first : dropIndex);
    return IndexSet::fromRange(start, count);
}

} // namespace vorn::tableGridGeometry

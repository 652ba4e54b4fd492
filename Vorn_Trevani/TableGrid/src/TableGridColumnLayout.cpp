/*
 * Keeps column widths and the left edges derived from them, and answers which columns lie at a
 * point or across a rectangle. Positions are cached from the left and extended on demand, each
 * column starting where the one before it ends. Lookups can therefore use binary search over the
 * cached edges. The live column count is passed in by the caller and may differ from the count at
 * the last reload, so lookups limit themselves to it. Two free functions work out a resize step
 * and a width that fits the content.
 */
#include "VornTrevani/TableGrid/TableGridColumnLayout.h"

#include <algorithm>

namespace vorn {

// The width source is asked on each call, and an accepted answer replaces the stored width. An
// answer below the minimum is ignored, which leaves the stored width or else the default.
double TableGridColumnLayout::width(int64_t column)
{
    if (column < 0 || column >= m_reloadedColumnCount)
        return 0;
    if (m_widthSource) {
        if (const std::optional<double> answer = m_widthSource(column); answer && *answer >= minimumWidth)
            m_storedWidths[column] = *answer;
    }
    return storedWidth(column).value_or(defaultWidth);
}

// Stores the width as given, without applying the minimum, and leaves cached positions as they
// are.
void TableGridColumnLayout::setWidth(int64_t column, double width)
{
    m_storedWidths[column] = width;
}

std::optional<double> TableGridColumnLayout::storedWidth(int64_t column) const
{
    const auto it = m_storedWidths.find(column);
    if (it == m_storedWidths.end())
        return std::nullopt;
    return it->second;
}

void TableGridColumnLayout::cacheThrough(int64_t column)
{
    while (int64_t(m_minX.size()) <= column) {
        const int64_t next = int64_t(m_minX.size());
        // Must be read before the push below, while back() is still the previous column. Widths
        // 100 and 80 give left edges 0 and 100, and the next column starts at 180.
        const double minX = next == 0 ? 0 : m_minX.back() + m_widths.back();
        const double columnWidth = width(next);
        m_minX.push_back(minX);
        m_widths.push_back(columnWidth);
    }
}

TableGridColumnLayout::Span TableGridColumnLayout::span(int64_t column, int64_t liveCount)
{
    if (column < 0 || column >= liveCount)
        return {};
    cacheThrough(column);
    return {m_minX[size_t(column)], m_widths[size_t(column)]};
}

std::optional<int64_t> TableGridColumnLayout::columnAt(double x, int64_t liveCount)
{
    if (liveCount <= 0 || x < 0)
        return std::nullopt;
    // Extend the cache only as far as x reaches, as a left-to-right scan would.
    while (int64_t(m_minX.size()) < liveCount
        && (m_minX.empty() || m_minX.back() + m_widths.back() <= x))
        cacheThrough(int64_t(m_minX.size()));
    // The cache may hold more columns than are live now; those must not be found.
    const int64_t known = std::min<int64_t>(int64_t(m_minX.size()), liveCount);
    // The last column starting at or before x holds it, unless x lies at or
    // past its trailing edge (columns have no gaps, and a zero-wide column
    // holds nothing).
    const auto begin = m_minX.begin();
    const auto it = std::upper_bound(begin, begin + known, x);
    if (it == begin)
        return std::nullopt;
    const auto column = size_t(it - begin) - 1;
    // With widths 100 and 80, x = 100 belongs to column 1 and x = 180 to no column.
    if (x < m_minX[column] + m_widths[column])
        return int64_t(column);
    return std::nullopt;
}

std::optional<std::pair<int64_t, int64_t>> TableGridColumnLayout::columnsMeeting(
    double minX, double maxX, int64_t liveCount)
{
    std::optional<int64_t> firstMeeting;
    int64_t lastMeeting = -1;
    // Skip the columns wholly left of the rectangle by binary search over the
    // cached positions; then scan until the first column beyond it.
    int64_t column = 0;
    if (!m_minX.empty()) {
        const int64_t known = std::min<int64_t>(int64_t(m_minX.size()), liveCount);
        const auto begin = m_minX.begin();
        const auto it = std::upper_bound(begin, begin + known, minX);
        column = std::max<int64_t>(0, int64_t(it - begin) - 1);
        // Step back over columns whose trailing edge still touches minX.
        while (column > 0 && m_minX[size_t(column - 1)] + m_widths[size_t(column - 1)] >= minX)
            --column;
    }
    for (; column < liveCount; ++column) {
        const Span columnSpan = span(column, liveCount);
        if (columnSpan.minX > maxX)
            break;
        // Touching counts as meeting at both ends: with widths 100 and 80, a rectangle from 100 to
        // 100 meets columns 0 and 1.
        if (columnSpan.maxX() >= minX) {
            if (!firstMeeting)
                firstMeeting = column;
            lastMeeting = column;
        }
    }
    if (!firstMeeting)
        return std::nullopt;
    return std::pair{*firstMeeting, lastMeeting};
}

// Sums current width() answers rather than cached spans; columns past the reloaded count add 0.
double TableGridColumnLayout::totalWidth(int64_t count)
{
    double total = 0;
    for (int64_t column = 0; column < count; ++column)
        total += width(column);
    return total;
}

ColumnResizeStep columnResizeStep(double currentWidth, double dx)
{
    const double requested = currentWidth + dx;
    const bool atMinimum = requested <= TableGridColumnLayout::minimumWidth;
    // The step reports the distance really moved. If the minimum were 40, a width of 60 dragged by
    // −30 would give width 40 and a move of −20.
    return {std::max(requested, TableGridColumnLayout::minimumWidth),
        atMinimum ? TableGridColumnLayout::minimumWidth - currentWidth : dx, atMinimum};
}

double fittingColumnWidth(double headerTextWidth, const RowRange& visibleRows, int64_t rowCount,
    const std::function<std::optional<double>(int64_t row)>& measureRow)
{
    double best = std::max(headerTextWidth + ColumnFitting::headerMargin, TableGridColumnLayout::minimumWidth);
    if (visibleRows.location) {
        // Measures the visible rows and a margin of rows on both sides, cut to the table, so the
        // cost does not grow with the row count. Without visible rows the header alone decides.
        const int64_t start = std::max<int64_t>(*visibleRows.location - ColumnFitting::rowsBeyondVisible, 0);
        const int64_t end = std::min<int64_t>(
            *visibleRows.location + visibleRows.length + ColumnFitting::rowsBeyondVisible, rowCount);
        for (int64_t row = start; row < end; ++row) {
            if (const std::optional<double> textWidth = measureRow(row))
                best = std::max(best, *textWidth + ColumnFitting::cellMargin);
        }
    }
    // The cap comes after the final margin, so the result never exceeds the maximum.
    return std::min(best + ColumnFitting::finalMargin, ColumnFitting::maximumWidth);
}

} // namespace vorn

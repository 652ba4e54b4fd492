/*
 * Searches the grid's cells for a text in slices. The constructor turns the start cell into a
 * row-major index, and advance reads up to a budget of cells from there, wrapping round the ends
 * of the grid. A count of unread cells stops the search after one full pass, and a match sets that
 * count to zero.
 */
#include "VornTrevani/TableGrid/TableGridFinder.h"

#include <algorithm>

namespace vorn {

TableGridFinder::TableGridFinder(QString query, Direction direction, int64_t columnCount, int64_t rowCount,
    std::optional<Cell> start, bool includeStart, Qt::CaseSensitivity caseSensitivity)
    : m_query(std::move(query))
    , m_direction(direction)
    , m_columnCount(std::max<int64_t>(columnCount, 0))
    , m_cellCount(std::max<int64_t>(columnCount, 0) * std::max<int64_t>(rowCount, 0))
    , m_caseSensitivity(caseSensitivity)
{
    if (m_cellCount == 0 || m_query.isEmpty())
        return;
    m_remaining = m_cellCount;
    const bool forward = direction == Direction::forward;
    if (start && start->column >= 0 && start->column < m_columnCount && start->row >= 0 && start->row < rowCount) {
        const int64_t startIndex = start->row * m_columnCount + start->column;
        // With 3 columns and 2 rows, a start at column 2, row 1 is index 5. Going forward without
        // it begins at (5 + 1) % 6 = 0, so the start cell is read last.
        if (includeStart)
            m_next = startIndex;
        else
            m_next = forward ? (startIndex + 1) % m_cellCount : (startIndex - 1 + m_cellCount) % m_cellCount;
    } else {
        m_next = forward ? 0 : m_cellCount - 1;
    }
}

TableGridFinder::Step TableGridFinder::advance(const CellText& cellText, int64_t budget)
{
    const bool forward = m_direction == Direction::forward;
    for (int64_t read = 0; read < budget && m_remaining > 0; ++read) {
        const int64_t index = m_next;
        // Adding m_cellCount keeps the backward step from index 0 positive, since % would give -1.
        m_next = forward ? (m_next + 1) % m_cellCount : (m_next - 1 + m_cellCount) % m_cellCount;
        --m_remaining;
        ++m_cellsRead;
        const Cell cell{index % m_columnCount, index / m_columnCount};
        if (matches(cellText(cell.column, cell.row), m_query, m_caseSensitivity)) {
            m_remaining = 0;
            return {Step::State::found, cell};
        }
    }
    if (m_remaining > 0)
        return {Step::State::searching, std::nullopt};
    return {Step::State::notFound, std::nullopt};
}

bool TableGridFinder::matches(const QString& text, const QString& query, Qt::CaseSensitivity caseSensitivity)
{
    return !query.isEmpty() && text.contains(query, caseSensitivity);
}

} // namespace vorn

#pragma once
// Find in a grid: the cells are searched for a text one by one, in rows
// (row 0 columns 0 … n − 1, then row 1, …), a bounded number of cells per
// step, so a search over a preview of millions of cells never blocks the
// interface and never holds more than one cell's text at a time. A match
// lies within one cell (cell texts are never joined); it is a
// case-insensitive "contains" unless asked otherwise.
//
// A search runs once around the table from just after (or, searching
// backwards, just before) its start cell and ends at the start cell itself,
// so a lone match under the start is found again. Main thread or not: a
// finder is a plain object whose cell reader the caller supplies.

#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace vorn {

class TableGridFinder {
public:
    // The cells a search step reads before it returns to the event loop.
    static constexpr int64_t cellsPerStep = 20000;

    struct Cell {
        int64_t column = 0;
        int64_t row = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    enum class Direction { forward, backward };
    // The text a cell shows; empty for a cell without text.
    using CellText = std::function<QString(int64_t column, int64_t row)>;

    struct Step {
        enum class State { found, notFound, searching };
        State state = State::searching;
        std::optional<Cell> cell; // when found
    };

    // `start` absent: a forward search begins at the first cell and a backward
    // one at the last. `includeStart`: the start cell is tried first (typing
    // into the find field keeps a match that still matches).
    TableGridFinder(QString query, Direction direction, int64_t columnCount, int64_t rowCount,
        std::optional<Cell> start, bool includeStart = false,
        Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive);

    // Reads at most `budget` more cells.
    [[nodiscard]] Step advance(const CellText& cellText, int64_t budget = cellsPerStep);

    [[nodiscard]] int64_t cellsRead() const noexcept { return m_cellsRead; }
    [[nodiscard]] const QString& query() const noexcept { return m_query; }

    // Whether a cell's text holds the query.
    [[nodiscard]] static bool matches(const QString& text, const QString& query,
        Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive);

private:
    QString m_query;
    Direction m_direction;
    int64_t m_columnCount;
    int64_t m_cellCount;
    Qt::CaseSensitivity m_caseSensitivity;
    // Linear index (row × columns + column) of the next cell to read.
    int64_t m_next = 0;
    int64_t m_remaining = 0;
    int64_t m_cellsRead = 0;
};

} // namespace vorn

#pragma once
// The widths of a grid's columns and where each column lies.
//
// Widths live in two places: the grid's own store and the data source's
// answer for a column. The data source is asked on every width() call and is
// the source of truth whenever it answers at least 100 points; smaller
// answers are ignored and the stored width (or 100) stands. Column x
// positions are sums of widths, computed lazily and cached: asking for one
// column caches every column to its left. Every width change must be followed
// by forgetPositions() before the next measurement (setWidth() does not
// forget by itself, so a resize drag can batch its redraws).
//
// Two counts bound the columns: the count cached at the last reload bounds
// width() (a column at or beyond it is 0 wide), while positions take the
// data source's live count, as drawing does.
//
// All distances are in points, in the content's coordinates (x grows to the
// right from the first column's leading edge). Main thread only.

#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

class TableGridColumnLayout {
public:
    static constexpr double defaultWidth = 100;
    // Data-source answers below this are ignored; resizes and restores never
    // go below it.
    static constexpr double minimumWidth = 100;

    // The data source's width for a column, when it answers one.
    using WidthSource = std::function<std::optional<double>(int64_t column)>;

    struct Span {
        double minX = 0;
        double width = 0;
        [[nodiscard]] double maxX() const noexcept { return minX + width; }
        friend bool operator==(const Span&, const Span&) = default;
    };

    void setWidthSource(WidthSource source) { m_widthSource = std::move(source); }
    // The column count of the last reload.
    void setReloadedColumnCount(int64_t count) noexcept { m_reloadedColumnCount = count; }
    [[nodiscard]] int64_t reloadedColumnCount() const noexcept { return m_reloadedColumnCount; }

    // The current width: 0 at or beyond the reloaded count; otherwise the data
    // source's answer of at least 100 (stored on the way), else the stored
    // width, else 100.
    [[nodiscard]] double width(int64_t column);
    // Stores a width as given (no minimum here; callers apply theirs).
    void setWidth(int64_t column, double width);
    [[nodiscard]] std::optional<double> storedWidth(int64_t column) const;

    // Empties the position cache.
    void forgetPositions() noexcept { m_minX.clear(); m_widths.clear(); }
    [[nodiscard]] bool hasCachedPosition(int64_t column) const noexcept
    {
        return column >= 0 && column < int64_t(m_minX.size());
    }

    // The column's span; the zero span for a column that is negative or at or
    // beyond `liveCount`.
    [[nodiscard]] Span span(int64_t column, int64_t liveCount);
    // The column whose span holds x (leading edge included, trailing edge
    // excluded); nothing when none does.
    [[nodiscard]] std::optional<int64_t> columnAt(double x, int64_t liveCount);
    // The first and last column meeting [minX, maxX], edges touching counting;
    // nothing when none does.
    [[nodiscard]] std::optional<std::pair<int64_t, int64_t>> columnsMeeting(double minX, double maxX, int64_t liveCount);
    // The sum of width() over columns 0 … count − 1.
    [[nodiscard]] double totalWidth(int64_t count);

private:
    // Fills the cache through `column` (which must be below liveCount).
    void cacheThrough(int64_t column);

    WidthSource m_widthSource;
    int64_t m_reloadedColumnCount = 0;
    std::map<int64_t, double> m_storedWidths;
    std::vector<double> m_minX;
    std::vector<double> m_widths;
};

// One step of a column resize drag: the column was `currentWidth` wide and
// the pointer moved by `dx`. A column never shrinks below 100 points: the
// applied delta stops there and the pointer anchor must move by `xCorrection`
// (see TableGridColumnLayout) so that dragging back grows the column as soon
// as the pointer passes its edge again.
struct ColumnResizeStep {
    double storedWidth = 0;  // max(currentWidth + dx, 100)
    double appliedDelta = 0; // 100 − currentWidth at the minimum, else dx
    bool atMinimum = false;  // the requested width was 100 or less
};
[[nodiscard]] ColumnResizeStep columnResizeStep(double currentWidth, double dx);

// The width that shows a column's header text and the values of the rows
// around the visible ones: the header text plus 12 (at least 100), each
// measured row's text plus 14, then 20 more, never above 800. Rows measured:
// 50 above and 50 below `visibleRows`, within 0 … rowCount − 1 (none when no
// row is visible). `measureRow` answers a row's text width, or nothing to
// skip the row.
struct ColumnFitting {
    static constexpr double headerMargin = 12;
    static constexpr double cellMargin = 14;
    static constexpr double finalMargin = 20;
    static constexpr double maximumWidth = 800;
    static constexpr int64_t rowsBeyondVisible = 50;
};
[[nodiscard]] double fittingColumnWidth(double headerTextWidth, const RowRange& visibleRows, int64_t rowCount,
    const std::function<std::optional<double>(int64_t row)>& measureRow);

} // namespace vorn

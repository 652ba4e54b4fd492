/*
 * Shows one extra column among the preview table's columns without changing the table. Column
 * indexes from the grid pass through baseColumn, which gives the controller's own index or nothing
 * for the extra column; the column methods then either ask the controller or answer from m_column
 * and m_width. The position is asked for anew at each mapping, so the layout follows it as it
 * changes. The grid has to read its column count and its cells from here together, since both rest
 * on the same insertedColumn.
 */
#include "InsertedColumnDataSource.h"

#include "VornTrevani/FrameViewViews/PreviewTableController.h"

#include <algorithm>

namespace vorn {

InsertedColumnDataSource::InsertedColumnDataSource(PreviewTableController& controller, Column column)
    : m_controller(controller)
    , m_column(std::move(column))
{
}

std::optional<int64_t> InsertedColumnDataSource::insertedColumn() const
{
    // An empty position function counts as no position; calling an empty std::function would
    // throw.
    const auto position = m_column.position ? m_column.position() : std::nullopt;
    if (!position || *position < 0)
        return std::nullopt;
    // The upper bound is the column count itself, not the last index: position 9 in a table of 4
    // columns becomes 4, just after the last column.
    return std::min(*position, m_controller.numberOfColumns(*m_controller.tableGrid()));
}

std::optional<int64_t> InsertedColumnDataSource::baseColumn(int64_t column) const
{
    // With the new column at 2, grid columns 0 and 1 keep their index, 2 gives nothing and 3
    // becomes 2. With no new column the index comes back unchanged.
    const auto inserted = insertedColumn();
    if (!inserted || column < *inserted)
        return column;
    if (column == *inserted)
        return std::nullopt;
    return column - 1;
}

Uuid InsertedColumnDataSource::dataSourceId(const TableGrid& grid) const
{
    return m_controller.dataSourceId(grid);
}

QObject* InsertedColumnDataSource::document() const
{
    return m_controller.document();
}

int64_t InsertedColumnDataSource::numberOfRows(const TableGrid& grid) const
{
    return m_controller.numberOfRows(grid);
}

int64_t InsertedColumnDataSource::numberOfColumns(const TableGrid& grid) const
{
    return m_controller.numberOfColumns(grid) + (insertedColumn() ? 1 : 0);
}

QVariant InsertedColumnDataSource::objectValue(const TableGrid& grid, int64_t column, int64_t row) const
{
    if (const auto base = baseColumn(column))
        return m_controller.objectValue(grid, *base, row);
    return m_column.text(row);
}

std::optional<TableGridCell> InsertedColumnDataSource::cell(const TableGrid& grid, int64_t column, int64_t row) const
{
    if (const auto base = baseColumn(column))
        return m_controller.cell(grid, *base, row);
    // In the table's own cell font: the first column's cell lends it.
    std::optional<TableGridCell> cell = m_controller.numberOfColumns(grid) > 0 ? m_controller.cell(grid, 0, row) : std::nullopt;
    // A table without columns, or without a cell here, still gets a default cell, so the new
    // column's text is shown in either case.
    if (!cell)
        cell = TableGridCell {};
    cell->value = m_column.text(row);
    return cell;
}

bool InsertedColumnDataSource::canSetObjectValue() const
{
    // Answers for the table as a whole; the new column is turned away in setObjectValue.
    return m_controller.canSetObjectValue();
}

void InsertedColumnDataSource::setObjectValue(TableGrid& grid, const QVariant& value, const IndexSet& columns, const IndexSet& rows)
{
    // The new column has no values of its own to change.
    IndexSet mapped;
    // Clamped to the count with the new column in it, because these are still grid indexes; the
    // controller's count would cut off the last one.
    for (const int64_t column : columns.clampedTo(numberOfColumns(grid)).positions()) {
        const auto base = baseColumn(column);
        // One touch of the new column drops the whole change, before anything is written. With the
        // new column at 1, columns {0, 1} change nothing, while {0, 2} reach the controller as {0,
        // 1}.
        if (!base)
            return;
        mapped.insert(*base);
    }
    m_controller.setObjectValue(grid, value, mapped, rows);
}

TableGridDateInputMode InsertedColumnDataSource::dateInputMode(const TableGrid& grid, int64_t column) const
{
    const auto base = baseColumn(column);
    return base ? m_controller.dateInputMode(grid, *base) : TableGridDateInputMode::none;
}

void InsertedColumnDataSource::setWidth(TableGrid& grid, double width, int64_t column)
{
    // The new column's width is kept in this object, so the controller's widths never gain an
    // entry for it.
    if (const auto base = baseColumn(column))
        m_controller.setWidth(grid, width, *base);
    else
        m_width = width;
}

std::optional<double> InsertedColumnDataSource::width(const TableGrid& grid, int64_t column) const
{
    if (const auto base = baseColumn(column))
        return m_controller.width(grid, *base);
    // The table's default width (what a column beyond its own widths gets).
    return m_width ? m_width : m_controller.width(grid, m_controller.numberOfColumns(grid));
}

std::optional<QString> InsertedColumnDataSource::headerString(const TableGrid& grid, int64_t column) const
{
    if (const auto base = baseColumn(column))
        return m_controller.headerString(grid, *base);
    return m_column.title();
}

std::optional<QString> InsertedColumnDataSource::rowHeaderString(const TableGrid& grid, int64_t row) const
{
    return m_controller.rowHeaderString(grid, row);
}

bool InsertedColumnDataSource::providesColumnFooters() const
{
    return m_controller.providesColumnFooters();
}

std::optional<TableGridFooterTextCell> InsertedColumnDataSource::columnFooterCell(const TableGrid& grid, int64_t column) const
{
    const auto base = baseColumn(column);
    return base ? m_controller.columnFooterCell(grid, *base) : std::nullopt;
}

std::optional<TableGridFooterTextCell> InsertedColumnDataSource::rowFooterCell(const TableGrid& grid, int64_t row) const
{
    return m_controller.rowFooterCell(grid, row);
}

std::optional<bool> InsertedColumnDataSource::canMoveColumns(const TableGrid&, const IndexSet&, int64_t) const
{
    return false;
}

std::optional<bool> InsertedColumnDataSource::moveColumns(TableGrid&, const IndexSet&, int64_t)
{
    return false;
}

} // namespace vorn

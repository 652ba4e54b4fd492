#pragma once
// The grid's data source while a new column is being written: the preview
// table's columns with the new column's preview standing at its position.
// Everything else is the preview table's, asked with its own column
// indexes. Columns cannot be moved meanwhile: the positions are borrowed.
//
// Main thread only. The controller must outlive it.

#include "VornTrevani/TableGridViews/TableGridDataSource.h"

#include <functional>

namespace vorn {

class PreviewTableController;

class InsertedColumnDataSource final : public TableGridDataSource {
public:
    struct Column {
        std::function<std::optional<int64_t>()> position;
        std::function<QString()> title;
        std::function<QString(int64_t row)> text;
    };

    InsertedColumnDataSource(PreviewTableController& controller, Column column);

    // The grid position of the new column, kept within the table.
    [[nodiscard]] std::optional<int64_t> insertedColumn() const;

    [[nodiscard]] Uuid dataSourceId(const TableGrid& grid) const override;
    [[nodiscard]] QObject* document() const override;
    [[nodiscard]] int64_t numberOfRows(const TableGrid& grid) const override;
    [[nodiscard]] int64_t numberOfColumns(const TableGrid& grid) const override;
    [[nodiscard]] QVariant objectValue(const TableGrid& grid, int64_t column, int64_t row) const override;
    [[nodiscard]] std::optional<TableGridCell> cell(const TableGrid& grid, int64_t column, int64_t row) const override;
    [[nodiscard]] bool canSetObjectValue() const override;
    void setObjectValue(TableGrid& grid, const QVariant& value, const IndexSet& columns, const IndexSet& rows) override;
    [[nodiscard]] TableGridDateInputMode dateInputMode(const TableGrid& grid, int64_t column) const override;
    void setWidth(TableGrid& grid, double width, int64_t column) override;
    [[nodiscard]] std::optional<double> width(const TableGrid& grid, int64_t column) const override;
    [[nodiscard]] std::optional<QString> headerString(const TableGrid& grid, int64_t column) const override;
    [[nodiscard]] std::optional<QString> rowHeaderString(const TableGrid& grid, int64_t row) const override;
    [[nodiscard]] bool providesColumnFooters() const override;
    [[nodiscard]] std::optional<TableGridFooterTextCell> columnFooterCell(const TableGrid& grid, int64_t column) const override;
    [[nodiscard]] std::optional<TableGridFooterTextCell> rowFooterCell(const TableGrid& grid, int64_t row) const override;
    [[nodiscard]] std::optional<bool> canMoveColumns(const TableGrid& grid, const IndexSet& columns, int64_t to) const override;
    std::optional<bool> moveColumns(TableGrid& grid, const IndexSet& columns, int64_t to) override;

private:
    // The preview table's column under a grid column; none for the new one.
    [[nodiscard]] std::optional<int64_t> baseColumn(int64_t column) const;

    PreviewTableController& m_controller;
    Column m_column;
    std::optional<double> m_width;
};

} // namespace vorn

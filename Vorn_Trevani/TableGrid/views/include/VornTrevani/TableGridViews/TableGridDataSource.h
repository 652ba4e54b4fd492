#pragma once
// What a TableGrid asks of the data it shows. The grid owns no data: it
// asks for counts, cells, values, titles and widths as it draws, and only
// for the rows and columns it draws.
//
// The pure members are required. Every other member has a default that
// means "this data source does not do that": a refusal for moves and drops,
// the grid's own default for titles and widths, and no editing without
// canSetObjectValue(). Main thread only; the grid keeps a plain pointer, so
// the data source must outlive the grid or be replaced first.

#include "VornTrevani/TableGrid/TableGridTypes.h"
#include "VornTrevani/TableGridViews/TableGridCell.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

class QMimeData;

namespace vorn {

class TableGrid;

class TableGridDataSource {
public:
    virtual ~TableGridDataSource() = default;

    // The identity of the data shown (a frame's id): written into drags and
    // compared on drops to recognise a drag from the same data.
    [[nodiscard]] virtual Uuid dataSourceId(const TableGrid& grid) const = 0;
    // The document that owns the data: the object of "selectedFramesChanged"
    // when the grid takes the focus; null posts nothing.
    [[nodiscard]] virtual QObject* document() const = 0;
    [[nodiscard]] virtual int64_t numberOfRows(const TableGrid& grid) const = 0;
    [[nodiscard]] virtual int64_t numberOfColumns(const TableGrid& grid) const = 0;
    // The value of one cell: a QString for text, anything else otherwise
    // (copied and edited as no text), an invalid QVariant for none.
    [[nodiscard]] virtual QVariant objectValue(const TableGrid& grid, int64_t column, int64_t row) const = 0;
    // The configured cell that draws one value.
    [[nodiscard]] virtual std::optional<TableGridCell> cell(const TableGrid& grid, int64_t column, int64_t row) const = 0;

    // Editing: without it no cell can be edited. The grid always sends
    // one-element sets; a null value clears the cell.
    [[nodiscard]] virtual bool canSetObjectValue() const { return false; }
    virtual void setObjectValue(TableGrid&, const QVariant&, const IndexSet& /*columns*/, const IndexSet& /*rows*/) { }
    [[nodiscard]] virtual TableGridDateInputMode dateInputMode(const TableGrid&, int64_t /*column*/) const
    {
        return TableGridDateInputMode::none;
    }

    // Widths: told of every width the grid stores, asked for widths (answers
    // below 100 points are ignored).
    virtual void setWidth(TableGrid&, double /*width*/, int64_t /*column*/) { }
    [[nodiscard]] virtual std::optional<double> width(const TableGrid&, int64_t /*column*/) const
    {
        return std::nullopt;
    }

    // Titles; nothing gives the grid's default ("A", "B", … and "1", "2", …).
    [[nodiscard]] virtual std::optional<QString> headerString(const TableGrid&, int64_t /*column*/) const
    {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<QString> rowHeaderString(const TableGrid&, int64_t /*row*/) const
    {
        return std::nullopt;
    }

    // Footer cells; a data source that supplies column footers says so.
    [[nodiscard]] virtual bool providesColumnFooters() const { return false; }
    [[nodiscard]] virtual std::optional<TableGridFooterTextCell> columnFooterCell(const TableGrid&, int64_t) const
    {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<TableGridFooterTextCell> rowFooterCell(const TableGrid&, int64_t) const
    {
        return std::nullopt;
    }

    // Moves within the grid: asked while dragging, then told on drop. Absent
    // answers refuse.
    [[nodiscard]] virtual std::optional<bool> canMoveColumns(const TableGrid&, const IndexSet&, int64_t /*to*/) const
    {
        return std::nullopt;
    }
    virtual std::optional<bool> moveColumns(TableGrid&, const IndexSet&, int64_t /*to*/) { return std::nullopt; }
    [[nodiscard]] virtual std::optional<bool> canMoveRows(const TableGrid&, const IndexSet&, int64_t /*to*/) const
    {
        return std::nullopt;
    }
    virtual std::optional<bool> moveRows(TableGrid&, const IndexSet&, int64_t /*to*/) { return std::nullopt; }

    // Drops of other content onto a cell (column or row −1 when none).
    [[nodiscard]] virtual std::optional<Qt::DropAction> validateDrop(
        const TableGrid&, const QMimeData&, int64_t /*column*/, int64_t /*row*/) const
    {
        return std::nullopt;
    }
    virtual std::optional<bool> acceptDrop(TableGrid&, const QMimeData&, int64_t /*column*/, int64_t /*row*/)
    {
        return std::nullopt;
    }
};

} // namespace vorn

#pragma once
// The questions a TableGrid asks its owner before it acts, where the answer
// is the owner's decision rather than data (the grid's model) or news (the
// grid's signals): column widths, replacing a proposed selection, copying and
// pasting, drops of other content, columns dropped from another grid, the
// accessories in titles and the quick look of a column.
//
// Every member has a default that means "the grid's own way": no width of
// its own, the proposed selection, the grid's own copy, no paste, refused
// drops, no accessories and no quick look. Passed to the grid's constructor;
// main thread only; the policy must outlive the grid.

#include "VornTrevani/TableGrid/TableGridTypes.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

#include <Qt>

#include <cstdint>
#include <memory>
#include <optional>

class QMimeData;
class QWidget;

namespace vorn {

class TableGrid;

class TableGridPolicy {
public:
    virtual ~TableGridPolicy() = default;

    // A column's width; answers below 100 points are ignored (the grid's
    // own width stands). The grid reports the widths it stores by
    // TableGrid::columnWidthChanged.
    [[nodiscard]] virtual std::optional<double> columnWidth(const TableGrid&, int64_t /*column*/) const
    {
        return std::nullopt;
    }

    // May replace a proposed selection of one axis before it is stored
    // (trusted as given).
    virtual std::optional<IndexSet> willSelectColumns(TableGrid&, const IndexSet&) { return std::nullopt; }
    virtual std::optional<IndexSet> willSelectRows(TableGrid&, const IndexSet&) { return std::nullopt; }

    // Copy and paste taken over; false: the grid copies tab-separated text
    // itself, and pastes nothing.
    virtual bool copyCells(TableGrid&, const IndexSet& /*columns*/, const IndexSet& /*rows*/) { return false; }
    virtual bool pasteCells(TableGrid&, const IndexSet& /*columns*/, const IndexSet& /*rows*/) { return false; }
    // Whether Paste is enabled (the clipboard holds what pasteCells takes).
    [[nodiscard]] virtual bool canPaste(const TableGrid&) const { return false; }

    // Drops of other content onto a cell (column or row −1 when none):
    // asked while dragging, then told on drop. No answer refuses.
    [[nodiscard]] virtual std::optional<Qt::DropAction> validateDrop(
        const TableGrid&, const QMimeData&, int64_t /*column*/, int64_t /*row*/) const
    {
        return std::nullopt;
    }
    virtual bool acceptDrop(TableGrid&, const QMimeData&, int64_t /*column*/, int64_t /*row*/) { return false; }
    // Columns dragged from another grid were dropped at `dropColumn`; no
    // answer refuses.
    virtual std::optional<bool> dropExternalColumns(TableGrid&, int64_t /*dropColumn*/, const QMimeData&)
    {
        return std::nullopt;
    }

    // A small control at the trailing end of a column title or row number.
    virtual std::shared_ptr<TableGridHeaderAccessory> headerAccessory(TableGrid&, int64_t /*column*/) { return nullptr; }
    virtual std::shared_ptr<TableGridHeaderAccessory> rowHeaderAccessory(TableGrid&, int64_t /*row*/) { return nullptr; }

    // The content of a column's quick-look popover (the grid takes
    // ownership); null: no quick look for that column.
    virtual QWidget* quickLookView(TableGrid&, int64_t /*column*/) { return nullptr; }
};

} // namespace vorn

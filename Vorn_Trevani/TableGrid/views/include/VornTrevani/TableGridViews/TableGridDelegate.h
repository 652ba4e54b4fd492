#pragma once
// The owner of a TableGrid's selection, and what the grid tells it or asks
// it: menus, moves, renames, deletions, edits, scrolling and layout.
//
// The selection is two index sets held here: the selected column indexes and
// the selected row indexes (columns alone: whole columns; rows alone: whole
// rows; both: the cells at their crossings). The grid reads and stores them
// only through the four pure members.
//
// Every other member has a default that means "this delegate does not do
// that". Members answering bool return false when they do not handle the
// request, which lets the grid do its own thing (beep, rename in place,
// copy text). Main thread only; the grid keeps a plain pointer, so the
// delegate must outlive the grid or be replaced first.

#include "VornTrevani/TableGrid/TableGridTypes.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

#include <QMenu>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QMimeData;
class QWidget;

namespace vorn {

class TableGrid;

class TableGridDelegate {
public:
    virtual ~TableGridDelegate() = default;

    [[nodiscard]] virtual IndexSet selectedColumns(const TableGrid& grid) const = 0;
    virtual void setSelectedColumns(TableGrid& grid, const IndexSet& columns) = 0;
    [[nodiscard]] virtual IndexSet selectedRows(const TableGrid& grid) const = 0;
    virtual void setSelectedRows(TableGrid& grid, const IndexSet& rows) = 0;

    // An error the grid cannot handle itself (a refused copy, say); the
    // message is for the user.
    virtual void gridDidFail(TableGrid&, const QString& /*message*/) { }

    // May replace a proposed selection before it is stored (trusted as given).
    virtual std::optional<IndexSet> willSelectColumns(TableGrid&, const IndexSet&) { return std::nullopt; }
    virtual std::optional<IndexSet> willSelectRows(TableGrid&, const IndexSet&) { return std::nullopt; }
    // After each stored change of one axis.
    virtual void selectionDidChange(TableGrid&) { }

    // A double click on a column title (and Return on a whole column):
    // handled here, or the grid opens its rename field.
    virtual bool didDoubleClickColumn(TableGrid&, int64_t /*column*/) { return false; }
    virtual void didDoubleClickRow(TableGrid&, int64_t /*row*/) { }
    virtual void didDoubleClickCell(TableGrid&, int64_t /*column*/, int64_t /*row*/) { }
    virtual void didMoveColumns(TableGrid&, const IndexSet& /*from*/, const IndexSet& /*to*/) { }
    virtual void didMoveRows(TableGrid&, const IndexSet& /*from*/, const IndexSet& /*to*/) { }

    // A veto before a cell is edited or cleared.
    [[nodiscard]] virtual bool shouldEditCell(const TableGrid&, int64_t /*column*/, int64_t /*row*/) { return true; }
    // Copy and paste handled here; false: the grid copies text itself, and pastes nothing.
    virtual bool copyCells(TableGrid&, const IndexSet& /*columns*/, const IndexSet& /*rows*/) { return false; }
    virtual bool pasteCells(TableGrid&, const IndexSet& /*columns*/, const IndexSet& /*rows*/) { return false; }

    virtual void footerCellClickedForColumn(TableGrid&, int64_t /*column*/) { }
    virtual void footerCellClickedForRow(TableGrid&, int64_t /*row*/) { }

    // Context menus; the grid shows the menu and deletes it when it closes.
    virtual std::unique_ptr<QMenu> menuForColumnHeader(TableGrid&, int64_t /*column*/) { return nullptr; }
    virtual std::unique_ptr<QMenu> menuForColumnFooter(TableGrid&, int64_t /*column*/) { return nullptr; }
    virtual std::unique_ptr<QMenu> menuForRowHeader(TableGrid&, int64_t /*row*/) { return nullptr; }
    virtual std::unique_ptr<QMenu> menuForRowFooter(TableGrid&, int64_t /*row*/) { return nullptr; }
    virtual std::unique_ptr<QMenu> menuForCell(TableGrid&, int64_t /*column*/, int64_t /*row*/) { return nullptr; }

    // Column drags: told when one starts, then given the payload to add to.
    virtual void dragColumnsStart(TableGrid&, const IndexSet& /*columns*/, QMimeData& /*payload*/) { }
    virtual void hydratePasteboardItem(TableGrid&, QMimeData& /*payload*/) { }
    // Columns dragged from another grid were dropped at `dropColumn`.
    virtual std::optional<bool> dropExternalColumns(TableGrid&, int64_t /*dropColumn*/, const QMimeData&)
    {
        return std::nullopt;
    }

    // Delete with whole columns selected; false: not handled (the grid beeps).
    virtual bool deleteColumns(TableGrid&, const IndexSet&) { return false; }
    // Renaming a column title in place (also enables Return to rename).
    [[nodiscard]] virtual bool supportsColumnRename() const { return false; }
    virtual void renameColumn(TableGrid&, int64_t /*column*/, const QString& /*name*/) { }

    // The user moved off an edge of the grid; false: not listening.
    virtual bool leaveHorizontally(TableGrid&, HorizontalEdge) { return false; }
    virtual bool leaveVertically(TableGrid&, VerticalEdge) { return false; }

    // The columns' horizontal layout changed (scrolled, resized, autosized).
    virtual void columnsLayoutDidChange(TableGrid&) { }

    // A small control at the trailing end of a column title or row number.
    virtual std::shared_ptr<TableGridHeaderAccessory> headerAccessory(TableGrid&, int64_t /*column*/) { return nullptr; }
    virtual std::shared_ptr<TableGridHeaderAccessory> rowHeaderAccessory(TableGrid&, int64_t /*row*/) { return nullptr; }

    // The visible rows after the first visible row changed, then the new first row.
    virtual void didScrollToVisibleRange(TableGrid&, int64_t /*location*/, int64_t /*length*/) { }
    virtual void firstVisibleRowDidChange(TableGrid&, int64_t /*row*/) { }

    // The content of a column's quick-look popover (the grid takes ownership);
    // null: no quick look for that column.
    virtual QWidget* quickLookView(TableGrid&, int64_t /*column*/) { return nullptr; }
};

} // namespace vorn

#pragma once
// What the user asks of a preview table, carried to where it is done. The
// grid's and the column menu's requests name grid columns; the relay looks
// up the preview's column names and types and emits its owner's requests —
// the column steps, the sheets and the alert sound of a refusal — which the
// owner (the frame's data-frame table) carries out as undoable steps of the
// frame. A new value typed into a cell, and "Convert to NULL", it makes a
// typed step of the frame itself, in the undo scope it was given. Views-only
// requests (rename a title in place, details, copy, paste) go back to the
// grid.
//
// A request nobody hears plays the alert sound: a table without an owner
// only displays.
//
// What the person selects in the grid (with the grid holding the keyboard)
// becomes the document's selection, so that the commands that act on the
// selected item (Duplicate, the Frame menu) find this frame.
//
// Main thread only. The adapter and the grid must outlive the relay.

#include "VornTrevani/ColumnOpsViews/PreviewTableColumnMenu.h"
#include "VornTrevani/Document/SelectionData.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"

#include <VornCore/Transforms/DropDuplicatesKeepOption.h>
#include <VornCore/Transforms/SortOrder.h>
#include <VornCore/Types/CastableType.h>

#include <QMetaMethod>
#include <QObject>
#include <QVariant>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class PreviewTableModelAdapter;
class TableGrid;
class UndoManager;

class PreviewTableRequestRelay : public QObject {
    Q_OBJECT

public:
    using ColumnNames = std::vector<std::string>;
    enum class TextChange { trim, uppercase, lowercase };

    // Hears `grid`'s requests; `undoScope` (may be none: not undoable) takes
    // the typed cell edits.
    PreviewTableRequestRelay(PreviewTableModelAdapter& adapter, TableGrid& grid, PreviewTableFeature features,
        UndoManager* undoScope, QObject* parent = nullptr);

    // The scope typed edits and the column menu's own submenus are undone in.
    [[nodiscard]] UndoManager* undoScope() const noexcept { return m_undoScope; }
    // The frame's column names of these grid columns, in order.
    [[nodiscard]] ColumnNames columnNames(const IndexSet& gridColumns) const { return namesOf(gridColumns); }

    // ----- the grid's requests -----
    // A new text (a typed step of the frame) or no value (the cell's value
    // becomes NULL) for a cell.
    void editCell(int64_t column, int64_t row, const QVariant& value);
    // Shows the new title until the recomputed preview comes; a refused
    // rename shows the old one again on the next turn. The title of the
    // column being written is the name that column will have.
    void renameColumn(int64_t column, const QString& name);
    void deleteColumns(const IndexSet& columns);
    // Columns dragged before `to`: every column name in the new order.
    void moveColumns(const IndexSet& columns, int64_t to);
    // Every cell of the column that shows this cell's value becomes NULL: one
    // replace-values step of the frame (undoable), shown at once as NULL
    // until the recomputed preview arrives. Nothing for a NULL cell, a column
    // outside the preview or a table that may not edit values.
    void convertCellToNull(int64_t gridColumn, int64_t row);
    // Delete (and Cut) of cells: in each selected column the values those
    // cells show become NULL wherever the column holds them — one nullify
    // step per column, all in one undo entry. NULL cells, the column being
    // written and a table that may not edit values change nothing.
    void clearCellValues(const IndexSet& gridColumns, const IndexSet& rows);

    // ----- the column menu's requests (its target columns and clicked anchor) -----
    // Connects a column menu's requests to this relay.
    void hear(PreviewTableColumnMenu& menu);
    void castColumns(const IndexSet& target, const CastableType& type);
    void changeText(const IndexSet& target, TextChange change);
    void splitColumn(const IndexSet& target, int64_t anchor);
    void insertColumn(int64_t anchor);
    // The in-place rename of the anchor's title, when it is among the target.
    void renameColumnInPlace(const IndexSet& target, int64_t anchor);
    void duplicateColumns(const IndexSet& target);
    void sortColumns(const IndexSet& target, ColumnMenuSortOrder order);
    void groupBy(const IndexSet& target);
    void dropDuplicates(const IndexSet& target, ColumnMenuDropDuplicatesOption option);
    // A page's entry chosen in the column menu (the frame's profile), for
    // the table's frame.
    void openPageEntry(const QString& entry);
    void showDetails(int64_t anchor);

    // The owner's alert sound, or the application's without one.
    void beep();

signals:
    void renameColumnRequested(const std::string& oldName, const std::string& newName);
    void deleteColumnsRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names);
    void reorderColumnsRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names);
    void castColumnsRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names, const vorn::CastableType& type);
    void changeTextRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names,
        vorn::PreviewTableRequestRelay::TextChange change);
    void duplicateColumnsRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names);
    void splitColumnRequested(const std::string& name);
    void insertColumnRequested(qint64 position);
    // No order: the Sort By sheet opens with these columns.
    void sortColumnsRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names, std::optional<vorn::SortOrder> order);
    void groupByRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names);
    void dropDuplicatesRequested(const vorn::PreviewTableRequestRelay::ColumnNames& names, vorn::DropDuplicatesKeepOption keep);
    // A request was refused: the owner plays its alert sound.
    void refused();

private:
    // Emits an owner's request, or beeps when nobody hears it.
    template <class Signal, class... Args>
    void ask(Signal signal, Args&&... args)
    {
        if (!isSignalConnected(QMetaMethod::fromSignal(signal))) {
            beep();
            return;
        }
        (this->*signal)(std::forward<Args>(args)...);
    }
    [[nodiscard]] ColumnNames namesOf(const IndexSet& columns) const;
    // Whether the preview column of `anchor` is one of `target`'s.
    [[nodiscard]] bool anchorInTarget(int64_t anchor, const IndexSet& target) const;
    // The grid shows the preview again (a refused typed edit).
    void discardPendingReplacement();
    void reportSelectedCell();
    // While the person works in the grid, what it selects is the document's
    // selection: whole columns by name, else the cells.
    void recordSelection();
    // The grid is hidden: the selection it recorded, if still the
    // document's, is cleared.
    void dropRecordedSelection();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void followFirstVisibleRow(int64_t row);

    PreviewTableModelAdapter& m_adapter;
    TableGrid& m_grid;
    PreviewTableFeature m_features;
    UndoManager* m_undoScope;
    std::optional<SelectionData> m_recorded;
};

} // namespace vorn

#pragma once
// Shows one frame's computed preview in a TableGrid: the grid reads the
// preview through the controller's PreviewTableModel, asks the controller
// for column widths (its policy) and sends it the user's requests as
// signals. The controller keeps the column widths and carries them and the
// grid's selection across recomputations (restored on undo), and turns the
// requests of the grid and its menus into requests to its owner
// (PreviewTableDelegate), which carries them out as undoable steps of the
// frame. Its own cell and row menus copy values; the cell menu also changes
// a value in place or turns every cell of the column showing that value
// into NULL.
//
// The owner calls reload() when the frame's preview changes.
//
// Main thread only. The frame and the owner must outlive the controller (the
// owner holds it).

#include "VornTrevani/ColumnOpsViews/PreviewTableColumnMenu.h"
#include "VornTrevani/FrameViewViews/FilterAccessoryDelegate.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"
#include "VornTrevani/FrameView/PreviewTableModel.h"
#include "VornTrevani/FrameView/PreviewTableViewState.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include <VornCore/Transforms/DropDuplicatesKeepOption.h>
#include <VornCore/Transforms/SortOrder.h>

#include <QFont>
#include <QWidget>

#include <map>

namespace vorn {

class DataFrame;
class PreviewTableController;
class TableGrid;

// What the owner of a preview table does with the user's requests. Names are
// the frame's column names; every request carries the frame id the table
// shows, and the owner acts only for its own frame.
class PreviewTableDelegate {
public:
    virtual ~PreviewTableDelegate() = default;
    virtual void previewTableRenameColumn(PreviewTableController&, const Uuid& frameId, const std::string& oldName,
        const std::string& newName) = 0;
    virtual void previewTableDeleteColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names) = 0;
    virtual void previewTableReorderColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names) = 0;
    virtual void previewTableCastColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        const CastableType& type) = 0;
    enum class TextChange { trim, uppercase, lowercase };
    virtual void previewTableChangeText(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        TextChange change) = 0;
    virtual void previewTableDuplicateColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names) = 0;
    virtual void previewTableSplitColumn(PreviewTableController&, const Uuid& frameId, const std::string& name) = 0;
    virtual void previewTableInsertColumn(PreviewTableController&, const Uuid& frameId, int64_t position) = 0;
    // No order: the Sort By sheet opens with these columns.
    virtual void previewTableSortColumns(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        std::optional<SortOrder> order) = 0;
    virtual void previewTableGroupBy(PreviewTableController&, const std::vector<std::string>& names) = 0;
    virtual void previewTableDropDuplicates(PreviewTableController&, const Uuid& frameId, const std::vector<std::string>& names,
        DropDuplicatesKeepOption keep) = 0;
    // The owner's alert sound (a refused request).
    virtual void previewTableBeep() = 0;
};

class InsertedColumnModel;

class PreviewTableController : public QWidget,
                               public TableGridPolicy,
                               public ColumnMenuDelegate,
                               public FilterAccessoryDelegate {
    Q_OBJECT

public:
    // Null when the frame has no preview yet.
    static std::unique_ptr<PreviewTableController> make(DataFrame& frame, PreviewTableFeature features,
        QWidget* parent = nullptr);
    ~PreviewTableController() override;

    PreviewTableDelegate* delegate = nullptr;

    [[nodiscard]] TableGrid* tableGrid() const noexcept { return m_grid; }
    [[nodiscard]] const PreviewTableModel& model() const noexcept { return *m_model; }
    [[nodiscard]] PreviewTableModel& model() noexcept { return *m_model; }
    [[nodiscard]] PreviewTableFeature features() const noexcept { return m_features; }
    [[nodiscard]] const PreviewTableViewState& viewState() const noexcept { return m_state; }

    // Takes the frame's new preview (nothing changes when it has none).
    void reload(DataFrame& frame);
    // The cell font and the default column width of the frame's settings.
    void setCellFont(const QFont& font, double columnWidth);

    // While a column is being written the grid shows `inserted` (the preview
    // with the new column among its columns), else the preview itself.
    void showInsertedColumn(InsertedColumnModel* inserted);

    // --- TableGridPolicy.
    [[nodiscard]] std::optional<double> columnWidth(const TableGrid& grid, int64_t column) const override;

    // --- What the grid asks for.
    void setObjectValue(int64_t column, int64_t row, const QVariant& value);
    void setWidth(int64_t column, double width);
    void selectionDidChange();
    // The pages of a column being inserted follow the first visible row.
    void firstVisibleRowDidChange(int64_t row);
    void didDoubleClickColumn(int64_t column);
    void deleteColumns(const IndexSet& columns);
    void renameColumn(int64_t column, const QString& name);
    void moveColumns(const IndexSet& columns, int64_t to);
    void showColumnHeaderMenu(int64_t column, const QPoint& globalPosition);
    void showRowHeaderMenu(int64_t row, const QPoint& globalPosition);
    void showCellMenu(int64_t column, int64_t row, const QPoint& globalPosition);
    [[nodiscard]] std::unique_ptr<QMenu> menuForRowHeader(int64_t row);
    [[nodiscard]] std::unique_ptr<QMenu> menuForCell(int64_t column, int64_t row);
    // Whether the cell's value may be changed in place.
    [[nodiscard]] bool shouldEditCell(int64_t column, int64_t row) const;

    // The cell menu's items; `item` carries its cell as [column, row] in its
    // data, and an item without exactly that does nothing.
    void changeCellValueMenuAction(const QAction* item);
    void convertCellToNullMenuAction(const QAction* item);
    // Every cell of the column that shows this cell's value becomes NULL: one
    // replace-values step of the frame (undoable), shown at once as NULL
    // until the recomputed preview arrives. Nothing for a NULL cell, a
    // column outside the preview or a table that may not edit values.
    void convertCellToNull(int64_t column, int64_t row);

    // The column menu for a header click (what the grid shows), also for tests.
    [[nodiscard]] std::unique_ptr<PreviewTableColumnMenu> makeColumnMenu(int64_t column);

    // --- ColumnMenuDelegate.
    void columnMenuCast(PreviewTableColumnMenu& menu, const IndexSet& target, const CastableType& type) override;
    void columnMenuTrim(PreviewTableColumnMenu& menu, const IndexSet& target) override;
    void columnMenuUppercase(PreviewTableColumnMenu& menu, const IndexSet& target) override;
    void columnMenuLowercase(PreviewTableColumnMenu& menu, const IndexSet& target) override;
    void columnMenuSplit(PreviewTableColumnMenu& menu, int64_t anchor) override;
    void columnMenuInsert(PreviewTableColumnMenu& menu, int64_t anchor) override;
    void columnMenuRename(PreviewTableColumnMenu& menu, int64_t anchor) override;
    void columnMenuDuplicate(PreviewTableColumnMenu& menu, const IndexSet& target) override;
    void columnMenuSort(PreviewTableColumnMenu& menu, const IndexSet& target, ColumnMenuSortOrder order) override;
    void columnMenuGroupBy(PreviewTableColumnMenu& menu, const IndexSet& target) override;
    void columnMenuDropDuplicates(PreviewTableColumnMenu& menu, const IndexSet& target,
        ColumnMenuDropDuplicatesOption option) override;
    void columnMenuProfile(PreviewTableColumnMenu& menu, const IndexSet& target) override;
    void columnMenuShowDetails(PreviewTableColumnMenu& menu, int64_t anchor) override;
    void columnMenuCopy(PreviewTableColumnMenu& menu) override;
    void columnMenuPaste(PreviewTableColumnMenu& menu) override;
    void columnMenuDelete(PreviewTableColumnMenu& menu) override;

    // --- FilterAccessoryDelegate. The column filter panel is not there yet:
    // no panel opens, and none is open.
    bool showFilterPanel(const PreviewTableFilterAccessory* accessory, int64_t column, const QPointF& screenPoint) override;
    [[nodiscard]] bool isColumnFiltered(int64_t column) const override;
    [[nodiscard]] std::optional<int64_t> filterPanelColumn() const override;

private:
    PreviewTableController(DataFrame& frame, PreviewTableSnapshot snapshot, PreviewTableFeature features, QWidget* parent);
    [[nodiscard]] std::vector<std::string> namesOf(const IndexSet& columns) const;
    // The owner's call; without an owner the request is refused with the beep.
    void withOwner(const std::function<void(PreviewTableDelegate&)>& call);
    void beep();
    // Whether the model column of `anchor` is one of `target`'s.
    [[nodiscard]] bool anchorInTarget(int64_t anchor, const IndexSet& target) const;
    // The [column, row] an item of the cell menu carries.
    [[nodiscard]] static std::optional<std::pair<int64_t, int64_t>> representedCell(const QAction* item);
    void goToColumn(const QVariantMap& userInfo);
    void jumpToRow(const QVariantMap& userInfo);
    void discardPendingReplacement();

    DataFrame* m_frame;
    PreviewTableModel* m_model = nullptr;
    PreviewTableFeature m_features;
    TableGrid* m_grid = nullptr;
    PreviewTableViewState m_state;
    // The grid's model while a column is being written.
    InsertedColumnModel* m_inserted = nullptr;
    std::optional<double> m_insertedWidth;
};

} // namespace vorn

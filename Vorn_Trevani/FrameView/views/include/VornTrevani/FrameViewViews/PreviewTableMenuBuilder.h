#pragma once
// The preview table's context menus, shown when its grid asks for them: the
// column menu of a title (PreviewTableColumnMenu; its requests go to the
// relay; none for the column being written), the row menu of a row number
// and the cell menu. The row and cell menus copy the values the grid has
// selected ("Copy value", "Copy values", "Copy row values", "Copy rows
// values"); the cell menu of an editable cell also changes its value in
// place and, for a cell that is not NULL, turns every cell of its column
// showing that value into NULL.
//
// A menu acts on the selection when the clicked item lies in it, else on the
// clicked item alone (the grid has selected it by then).
//
// Main thread only. The adapter, relay and grid must outlive the builder.

#include "VornTrevani/ColumnOpsViews/PreviewTableColumnMenu.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"

#include <QMenu>
#include <QObject>

#include <memory>
#include <optional>
#include <utility>

namespace vorn {

class PreviewTableModelAdapter;
class PreviewTableRequestRelay;
class TableGrid;

class PreviewTableMenuBuilder : public QObject {
    Q_OBJECT

public:
    // Answers `grid`'s menu requests from now on.
    PreviewTableMenuBuilder(PreviewTableModelAdapter& adapter, PreviewTableRequestRelay& relay, TableGrid& grid,
        PreviewTableFeature features, QObject* parent = nullptr);

    [[nodiscard]] std::unique_ptr<PreviewTableColumnMenu> columnMenu(int64_t column);
    [[nodiscard]] std::unique_ptr<QMenu> rowMenu(int64_t row);
    [[nodiscard]] std::unique_ptr<QMenu> cellMenu(int64_t column, int64_t row);

    // The cell menu's items; `item` carries its cell as [column, row] in its
    // data, and an item without exactly that does nothing.
    void changeCellValueMenuAction(const QAction* item);
    void convertCellToNullMenuAction(const QAction* item);

private:
    // The [column, row] an item of the cell menu carries.
    [[nodiscard]] static std::optional<std::pair<int64_t, int64_t>> representedCell(const QAction* item);

    PreviewTableModelAdapter& m_adapter;
    PreviewTableRequestRelay& m_relay;
    TableGrid& m_grid;
    PreviewTableFeature m_features;
};

} // namespace vorn

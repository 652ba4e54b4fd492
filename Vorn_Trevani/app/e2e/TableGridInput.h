#pragma once
// A person's hands on a frame's table, for the roads: the middle of a
// column's title, and a column's menu walked with the keys.
//
// Main thread only, under xvfb-run like WindowSystemInput.

#include "WindowSystemInput.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <QApplication>
#include <QMenu>
#include <QStringList>

#include <gtest/gtest.h>

namespace vorn::test {

// The middle of the title of `column`, in the header's coordinates.
inline QPoint columnTitlePoint(TableGrid& grid, int64_t column)
{
    const QRectF rect = grid.rectOfColumn(column);
    return grid.columnHeaderView()->mapFrom(&grid, QPoint(int(rect.center().x()), int(TableGrid::columnHeaderHeight / 2)));
}

// The centre of a cell, in the grid's content view's coordinates.
inline QPoint cellPoint(TableGrid& grid, int64_t column, int64_t row)
{
    return grid.contentView()->mapFrom(&grid, grid.frameOfCell(column, row).center().toPoint());
}

// A right click on the title of `column`, then `path` in its menu (each
// title but the last opening a submenu).
inline void chooseInColumnMenu(TableGrid& grid, int64_t column, const QStringList& path, int timeoutMs = 10000)
{
    QMenu* menu = nullptr;
    // The first click after a sheet closed may only give the window back
    // its focus.
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        click(grid.columnHeaderView(), columnTitlePoint(grid, column), Qt::RightButton);
        menu = openedPopup(timeoutMs / 3);
    }
    ASSERT_TRUE(menu) << "no column menu opened";
    for (const QString& title : path) {
        ASSERT_TRUE(chooseWithKeys(menu, title)) << title.toStdString();
        if (title != path.back()) {
            menu = openedPopup(timeoutMs, menu);
            ASSERT_TRUE(menu) << "no submenu for " << title.toStdString();
        }
    }
    ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));
}

} // namespace vorn::test

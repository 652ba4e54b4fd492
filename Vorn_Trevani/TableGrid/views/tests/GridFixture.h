#pragma once
// A shown grid over a generated table, with helpers that find where a
// person would click.

#include "support/GeneratedTable.h"

#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include "VornTrevani/Platform/NotificationCenter.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorn::test {

class GridFixture : public ::testing::Test {
protected:
    explicit GridFixture(int64_t rows = 100, int64_t columns = 12)
        : table(rows, columns)
    {
    }

    void SetUp() override
    {
        show(table);
    }

    // A new grid, shown and focused, over `shown` (also its policy).
    void show(GeneratedTable& shown)
    {
        grid = std::make_unique<TableGrid>(nullptr, &notifications, &shown);
        grid->setAnimatesScrolling(false);
        grid->resize(820, 424);
        shown.attach(*grid);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->setFocus();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        grid.reset();
        others.clear();
        QApplication::processEvents();
    }

    TableGridContentView& content() { return *grid->contentView(); }
    TableGridHeaderView& columnHeader() { return *grid->columnHeaderView(); }
    TableGridHeaderView& rowHeader() { return *grid->rowHeaderView(); }

    // The centre of a cell in the content view's coordinates.
    QPoint cellPoint(int64_t column, int64_t row)
    {
        const QRectF frame = grid->frameOfCell(column, row);
        return content().mapFrom(grid.get(), frame.center().toPoint());
    }
    // The centre of a column title in the column header's coordinates.
    QPoint titlePoint(int64_t column)
    {
        const QRectF rect = grid->rectOfColumn(column);
        return columnHeader().mapFrom(grid.get(), QPoint(int(rect.center().x()), 12));
    }
    QPoint rowTitlePoint(int64_t row)
    {
        const QRectF rect = grid->frameOfCell(0, row);
        return rowHeader().mapFrom(grid.get(), QPoint(10, int(rect.center().y())));
    }
    void selectCell(int64_t column, int64_t row)
    {
        grid->selectColumns(IndexSet{column});
        grid->selectRows(IndexSet{row});
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid.get(), key, modifiers);
    }

    NotificationCenter notifications;
    GeneratedTable table;
    std::unique_ptr<TableGrid> grid;
    // Tables a test shows instead of `table` (they outlive the grid).
    std::vector<std::unique_ptr<GeneratedTable>> others;
};

} // namespace vorn::test

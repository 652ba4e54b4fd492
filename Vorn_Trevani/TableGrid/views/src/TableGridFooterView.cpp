#include "VornTrevani/TableGridViews/TableGridFooterView.h"

#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridDataSource.h"
#include "VornTrevani/TableGridViews/TableGridDelegate.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vorn {

TableGridFooterView::TableGridFooterView(TableGrid& grid, bool isVertical)
    : QWidget(&grid)
    , m_grid(grid)
    , m_isVertical(isVertical)
{
    setObjectName(isVertical ? QStringLiteral("rowFooterView") : QStringLiteral("columnFooterView"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

std::optional<int64_t> TableGridFooterView::indexAt(const QPointF& point)
{
    const QPointF scroll = m_grid.scrollPosition();
    if (m_isVertical)
        return tableGridGeometry::rowAtY(point.y() + scroll.y(), m_grid.rowHeight(), m_grid.liveRowCount());
    return m_grid.columnAtContentX(point.x() + scroll.x());
}

void TableGridFooterView::paintEvent(QPaintEvent* event)
{
    TableGridDataSource* dataSource = m_grid.dataSource();
    if (!dataSource)
        return;
    QPainter painter(this);
    const QRectF dirty = event->rect();
    const QPointF scroll = m_grid.scrollPosition();
    if (m_isVertical) {
        const RowRange rows = tableGridGeometry::rowsInExtent(
            dirty.top() + scroll.y(), dirty.bottom() + scroll.y(), m_grid.rowHeight(), m_grid.liveRowCount());
        for (int64_t row = rows.location.value_or(0); rows.location && row < *rows.location + rows.length; ++row) {
            const QRectF rect(0, m_grid.rowHeight() * double(row) - scroll.y(), width(), m_grid.rowHeight());
            if (!rect.intersects(dirty))
                continue;
            if (const auto cell = dataSource->rowFooterCell(m_grid, row))
                cell->draw(painter, rect, palette());
        }
        return;
    }
    const auto columns = m_grid.columnsMeetingContent(dirty.left() + scroll.x(), dirty.right() + scroll.x());
    for (int64_t column = columns ? columns->first : 0; columns && column <= columns->second; ++column) {
        const QRectF content = m_grid.contentRectOfColumn(column);
        const QRectF rect(content.x() - scroll.x(), 0, content.width(), height());
        if (!rect.intersects(dirty))
            continue;
        if (const auto cell = dataSource->columnFooterCell(m_grid, column))
            cell->draw(painter, rect, palette());
    }
}

void TableGridFooterView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (!m_grid.hasFocus())
        m_grid.setFocus(Qt::MouseFocusReason);
    // A click over no footer cell reports nothing.
    m_editedColumn = indexAt(event->position());
    TableGridDataSource* dataSource = m_grid.dataSource();
    TableGridDelegate* delegate = m_grid.delegate();
    if (m_editedColumn && dataSource && delegate) {
        if (m_isVertical && dataSource->rowFooterCell(m_grid, *m_editedColumn))
            delegate->footerCellClickedForRow(m_grid, *m_editedColumn);
        else if (!m_isVertical && dataSource->columnFooterCell(m_grid, *m_editedColumn))
            delegate->footerCellClickedForColumn(m_grid, *m_editedColumn);
    }
    update();
}

void TableGridFooterView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<int64_t> index = indexAt(event->pos());
    TableGridDelegate* delegate = m_grid.delegate();
    if (!index || !delegate)
        return;
    m_grid.showMenu(m_isVertical ? delegate->menuForRowFooter(m_grid, *index)
                                 : delegate->menuForColumnFooter(m_grid, *index),
        event->globalPos(), std::nullopt, std::nullopt);
}

void TableGridFooterView::wheelEvent(QWheelEvent* event)
{
    QCoreApplication::sendEvent(m_isVertical ? static_cast<QObject*>(m_grid.verticalScrollBar())
                                             : static_cast<QObject*>(m_grid.horizontalScrollBar()),
        event);
}

} // namespace vorn

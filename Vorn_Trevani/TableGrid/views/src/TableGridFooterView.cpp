/*
 * Draws the strip of footers for the columns, or for the rows when m_isVertical is set, and passes
 * clicks, menu requests and wheel turns on it to the grid. The strip holds no scroll position of
 * its own: hit testing adds the grid's scroll position to a point, and painting subtracts it from
 * content coordinates. Where the grid's footerText gives nothing for an index, nothing is drawn
 * and a click is not reported.
 */
#include "VornTrevani/TableGridViews/TableGridFooterView.h"

#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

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
    // With rows 20 high and the content scrolled down by 50, a point at y 15 lies at content y 65,
    // which is row 3.
    if (m_isVertical)
        return tableGridGeometry::rowAtY(point.y() + scroll.y(), m_grid.rowHeight(), m_grid.liveRowCount());
    return m_grid.columnAtContentX(point.x() + scroll.x());
}

void TableGridFooterView::paintEvent(QPaintEvent* event)
{
    if (!m_grid.model())
        return;
    QPainter painter(this);
    const auto drawFooter = [&](Qt::Orientation orientation, int64_t index, const QRectF& rect) {
        if (const std::optional<QString> text = m_grid.footerText(orientation, index))
            TableGridFooterTextCell {*text, std::nullopt}.draw(painter, rect, palette());
    };
    const QRectF dirty = event->rect();
    const QPointF scroll = m_grid.scrollPosition();
    if (m_isVertical) {
        const RowRange rows = tableGridGeometry::rowsInExtent(
            dirty.top() + scroll.y(), dirty.bottom() + scroll.y(), m_grid.rowHeight(), m_grid.liveRowCount());
        // An empty location ends the loop before its first pass. The row range excludes its end,
        // while the column pair below includes its last index.
        for (int64_t row = rows.location.value_or(0); rows.location && row < *rows.location + rows.length; ++row) {
            const QRectF rect(0, m_grid.rowHeight() * double(row) - scroll.y(), width(), m_grid.rowHeight());
            if (!rect.intersects(dirty))
                continue;
            drawFooter(Qt::Vertical, row, rect);
        }
        return;
    }
    const auto columns = m_grid.columnsMeetingContent(dirty.left() + scroll.x(), dirty.right() + scroll.x());
    for (int64_t column = columns ? columns->first : 0; columns && column <= columns->second; ++column) {
        const QRectF content = m_grid.contentRectOfColumn(column);
        const QRectF rect(content.x() - scroll.x(), 0, content.width(), height());
        if (!rect.intersects(dirty))
            continue;
        drawFooter(Qt::Horizontal, column, rect);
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
    if (m_editedColumn && m_grid.footerText(m_isVertical ? Qt::Vertical : Qt::Horizontal, *m_editedColumn)) {
        if (m_isVertical)
            emit m_grid.rowFooterClicked(*m_editedColumn);
        else
            emit m_grid.columnFooterClicked(*m_editedColumn);
    }
    update();
}

void TableGridFooterView::contextMenuEvent(QContextMenuEvent* event)
{
    // Unlike a click, a menu request needs only an index under the pointer, not a footer text.
    const std::optional<int64_t> index = indexAt(event->pos());
    if (!index)
        return;
    if (m_isVertical)
        emit m_grid.rowFooterMenuRequested(*index, event->globalPos());
    else
        emit m_grid.columnFooterMenuRequested(*index, event->globalPos());
}

void TableGridFooterView::wheelEvent(QWheelEvent* event)
{
    // The event goes to the scroll bar of the strip's own axis, so a column footer scrolls the
    // content sideways and a row footer up and down.
    QCoreApplication::sendEvent(m_isVertical ? static_cast<QObject*>(m_grid.verticalScrollBar())
                                             : static_cast<QObject*>(m_grid.horizontalScrollBar()),
        event);
}

} // namespace vorn

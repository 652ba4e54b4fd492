/*
 * Paints the cells of a grid and turns mouse, tool tip, drag and inline editing events into calls
 * on the grid it belongs to. The grid supplies the model data, column geometry, scroll position
 * and selection; this widget keeps what is passing, such as the drag in progress, the drop target,
 * the open editor and the sliding selection outline. Positions come in two kinds, content and
 * viewport, which differ by the scroll position, and toContent and toViewport convert between
 * them. An edit runs from editSelectedCell through editorTextDidChange to finishEditing, which
 * writes the value and then moves the selection. A pending value replacement lets cells show new
 * text before the model has it.
 */
#include "VornTrevani/TableGridViews/TableGridContentView.h"

#include "VornTrevani/TableGrid/TableGridFinder.h"
#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <VornEditor/Views/DateInputField.h>

#include <QApplication>
#include <QBitmap>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vorn {

namespace geometry = tableGridGeometry;

namespace {

// The cell cursor: a white plus sign with a black rim and a soft shadow
// below it.
QCursor cellCursor()
{
    QPixmap image(20, 20);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block, so that it has finished with the pixmap before the
        // cursor takes the image.
        QPainter painter(&image);
        // The shadow: the rim a point lower, blurred by a fainter halo.
        for (const auto& [grow, alpha] : {std::pair {1.0, 0.12}, std::pair {0.0, 0.3}}) {
            // The alpha becomes 30 for the wide halo and 76 for the tighter shadow drawn over it,
            // so the shade fades outwards.
            const QColor shade(0, 0, 0, int(255 * alpha));
            painter.fillRect(QRectF(6, 2, 4, 14).adjusted(-grow, -grow, grow, grow), shade);
            painter.fillRect(QRectF(1, 7, 14, 4).adjusted(-grow, -grow, grow, grow), shade);
        }
        painter.fillRect(QRectF(6, 1, 4, 14), Qt::black);
        painter.fillRect(QRectF(1, 6, 14, 4), Qt::black);
        // Each white bar is one point smaller on every side than its black one. Both black bars
        // come first, or the second would cut a dark line through the white crossing.
        painter.fillRect(QRectF(7, 2, 2, 12), Qt::white);
        painter.fillRect(QRectF(2, 7, 12, 2), Qt::white);
    }
    // The hot spot is the middle of the plus: both bars are centred on 8, as the upright one spans
    // x 6 to 10 and y 1 to 15.
    return QCursor(image, 8, 8);
}

// For the first-screen benchmark, which starts the real executable: with
// VORN_REPORT_FIRST_ROWS set, the first paint that draws a cell holding text
// writes one line to standard error, the moment the user sees rows.
void reportFirstRowsDrawn()
{
    // Both flags are static: the environment is read at the first call alone, and the line is
    // written at most once per process, however many cells are painted.
    static const bool wanted = qEnvironmentVariableIsSet("VORN_REPORT_FIRST_ROWS");
    static bool reported = false;
    if (!wanted || reported)
        return;
    reported = true;
    std::fputs("vorn: the grid drew rows\n", stderr);
    std::fflush(stderr);
}

// Any mode without a case of its own, none included, maps to date. editSelectedCell therefore
// tests for none first and does not call this for it.
editor::DateInputParser::Mode parserMode(TableGridDateInputMode mode)
{
    switch (mode) {
    case TableGridDateInputMode::timestamp: return editor::DateInputParser::Mode::timestamp;
    case TableGridDateInputMode::time: return editor::DateInputParser::Mode::time;
    case TableGridDateInputMode::timeWithOffset: return editor::DateInputParser::Mode::timeWithOffset;
    default: return editor::DateInputParser::Mode::date;
    }
}

} // namespace

TableGridContentView::TableGridContentView(TableGrid& grid)
    : QWidget(&grid)
    , m_grid(grid)
    , m_autoscrollTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("contentView"));
    setCursor(cellCursor());
    // Without tracking, move events arrive only while a button is held, so mouseMoveEvent sees
    // drags and not idle hovering.
    setMouseTracking(false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // One scroll step every 50 ms makes 20 a second while the pointer is held outside the widget.
    m_autoscrollTimer->setInterval(50);
    connect(m_autoscrollTimer, &QTimer::timeout, this, &TableGridContentView::autoscroll);
}

TableGridContentView::~TableGridContentView() = default;

// Sets or clears the text shown in place of an old value. It can affect each cell of its column
// that holds the old value, so whole columns are repainted: the column losing the replacement as
// well as the one gaining it.
void TableGridContentView::setPendingValueReplacement(std::optional<PendingValueReplacement> replacement)
{
    if (m_pendingValueReplacement == replacement)
        return;
    if (m_pendingValueReplacement)
        updateColumn(m_pendingValueReplacement->column);
    m_pendingValueReplacement = std::move(replacement);
    if (m_pendingValueReplacement)
        updateColumn(m_pendingValueReplacement->column);
}

void TableGridContentView::setFindHighlight(const QString& query)
{
    if (query == m_findQuery)
        return;
    // A match can be in any cell, so a changed query repaints the whole widget.
    m_findQuery = query;
    update();
}

// ----- geometry -----

QPointF TableGridContentView::toContent(const QPointF& viewportPoint) const
{
    // With the grid scrolled to (100, 40), the viewport point (10, 5) is the content point (110,
    // 45).
    return viewportPoint + m_grid.scrollPosition();
}

QRectF TableGridContentView::toViewport(const QRectF& contentRect) const
{
    return contentRect.translated(-m_grid.scrollPosition());
}

// The cell's rectangle in content coordinates. Rows share one height, so row 3 at a height of 20
// starts at y 60; the column's place has to be asked of the grid.
QRectF TableGridContentView::cellRect(int64_t column, int64_t row)
{
    const QRectF columnRect = m_grid.contentRectOfColumn(column);
    return {columnRect.x(), m_grid.rowHeight() * double(row), columnRect.width(), m_grid.rowHeight()};
}

std::optional<int64_t> TableGridContentView::rowAtY(double y) const
{
    return geometry::rowAtY(y, m_grid.rowHeight(), m_grid.liveRowCount());
}

// A hit needs both a column and a row. A point beside the last column or below the last row gives
// nullopt, which callers treat as a click on empty space.
std::optional<TableGridContentView::CellHit> TableGridContentView::cellAt(const QPointF& viewportPoint)
{
    const QPointF point = toContent(viewportPoint);
    const std::optional<int64_t> column = m_grid.columnAtContentX(point.x());
    const std::optional<int64_t> row = rowAtY(point.y());
    if (!column || !row)
        return std::nullopt;
    return CellHit{*column, *row};
}

// Repaints two points beyond the column on either side, to catch what is drawn over its edges.
// toAlignedRect rounds outwards, so a fractional edge is not left stale.
void TableGridContentView::updateColumn(int64_t column)
{
    update(toViewport(m_grid.contentRectOfColumn(column)).adjusted(-2, 0, 2, 0).toAlignedRect());
}

std::vector<QRectF> TableGridContentView::selectionRects()
{
    // The rectangles are in content coordinates, so scrolling does not change them and does not
    // make shownSelectionRects start a slide.
    const int64_t columnCount = m_grid.liveColumnCount();
    return geometry::selectionRects(m_grid.selectedColumnIndexes(), m_grid.selectedRowIndexes(), columnCount,
        m_grid.liveRowCount(), [&](int64_t column) { return m_grid.columnLayout().span(column, columnCount); },
        m_grid.rowHeight());
}

// Returns the outline to draw at this moment, which may be on its way to the real selection.
// Asking for it is also what notices a changed selection and starts the slide, so no separate call
// is needed after selecting. The reference is to a member that later animation steps overwrite.
const std::vector<QRectF>& TableGridContentView::shownSelectionRects()
{
    std::vector<QRectF> target = selectionRects();
    if (target == m_selectionTo)
        return m_selectionShown;
    // The animation is made at the first change of selection and reused after that; the widget is
    // its parent and deletes it.
    if (!m_selectionSlide) {
        m_selectionSlide = new QVariantAnimation(this);
        m_selectionSlide->setStartValue(0.0);
        m_selectionSlide->setEndValue(1.0);
        m_selectionSlide->setDuration(50);
        // Ease in and out: the standard timing curve's control points.
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        m_selectionSlide->setEasingCurve(easing);
        connect(m_selectionSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const double t = value.toDouble();
            // The loop indexes all lists by the size of the target, so it must not run when the
            // start has a different number of rectangles.
            if (m_selectionFrom.size() != m_selectionTo.size())
                return;
            for (size_t i = 0; i < m_selectionTo.size(); ++i) {
                const QRectF& from = m_selectionFrom[i];
                const QRectF& to = m_selectionTo[i];
                // Position and size are interpolated linearly, the easing being already in t. From
                // x 100 to x 180, a t of 0.25 gives 120.
                m_selectionShown[i] = QRectF(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
                    from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t);
            }
            // The headers are repainted along with the content at each step, so the views stay in
            // step.
            update();
            if (QWidget* header = m_grid.columnHeaderView())
                header->update();
            if (QWidget* header = m_grid.rowHeaderView())
                header->update();
        });
    }
    // Calling start on a running animation does nothing, so it is stopped first; otherwise a new
    // target would not restart the slide from zero.
    m_selectionSlide->stop();
    // An outline of other rectangles has no way between the two, and one
    // that follows a column being resized must keep up with the pointer.
    const TableGridHeaderView* columnHeader = m_grid.columnHeaderView();
    const bool slides = !m_selectionShown.empty() && m_selectionShown.size() == target.size()
        && !(columnHeader && columnHeader->isResizing());
    // The slide begins at what is shown now and not at the previous target, so a selection changed
    // in mid-slide carries on without a jump.
    m_selectionFrom = m_selectionShown;
    m_selectionTo = std::move(target);
    if (!slides) {
        m_selectionShown = m_selectionTo;
        return m_selectionShown;
    }
    m_selectionSlide->start();
    return m_selectionShown;
}

// ----- drawing -----

void TableGridContentView::paintEvent(QPaintEvent* event)
{
    // Paints in layers, each over the one before: cell interiors, grid lines, selection, context
    // menu outline, drop indicators. Having rows or columns is enough to go on; with neither,
    // nothing is painted.
    const int64_t columnCount = m_grid.liveColumnCount();
    const int64_t rowCount = m_grid.liveRowCount();
    if (columnCount < 1 && rowCount < 1)
        return;
    QPainter painter(this);
    // The dirty area is moved into content coordinates once, and cells are compared with it there.
    // Each rectangle is turned back to viewport coordinates just before it is drawn.
    const QRectF dirty = QRectF(event->rect()).translated(m_grid.scrollPosition());
    const double rowHeight = m_grid.rowHeight();
    TableGridCellStyle style(palette(), &m_textPainter);

    // Only the cells the dirty area shows are asked of the model.
    if (const auto columns = m_grid.columnsMeetingContent(dirty.left(), dirty.right())) {
        const RowRange rows = geometry::rowsInExtent(dirty.top(), dirty.bottom(), rowHeight, rowCount);
        // An extent that meets no row has no location, which ends this loop before its first pass
        // and keeps the dereferences below valid.
        for (int64_t column = columns->first; rows.location && column <= columns->second; ++column) {
            const QRectF columnRect = m_grid.contentRectOfColumn(column);
            for (int64_t row = *rows.location; row < *rows.location + rows.length; ++row) {
                const QRectF frame(columnRect.x(), rowHeight * double(row), columnRect.width(), rowHeight);
                // The edited cell is left out because the editor field lies over it.
                if (!frame.intersects(dirty) || (m_editedColumn == column && m_editedRow == row))
                    continue;
                std::optional<TableGridCell> cell = m_grid.cell(column, row);
                if (!cell)
                    continue;
                if (cell->value && !cell->value->isEmpty())
                    reportFirstRowsDrawn();
                drawCell(painter, style, *cell, column, row, toViewport(frame));
            }
        }
        // The one-point grid lines along every cell's right and bottom edges,
        // drawn a column and a row at a time rather than cell by cell.
        if (rows.location && rows.length > 0) {
            const QRectF first = m_grid.contentRectOfColumn(columns->first);
            const QRectF last = m_grid.contentRectOfColumn(columns->second);
            const double top = rowHeight * double(*rows.location);
            const double bottom = rowHeight * double(*rows.location + rows.length);
            for (int64_t column = columns->first; column <= columns->second; ++column) {
                // The line takes the last point inside the column: one that starts at 100 and is
                // 80 wide gets its line from 179 to 180. drawCell leaves that point free.
                const double x = m_grid.contentRectOfColumn(column).right() - 1;
                painter.fillRect(toViewport(QRectF(x, top, 1, bottom - top)), style.border);
            }
            for (int64_t row = *rows.location; row < *rows.location + rows.length; ++row) {
                const double y = rowHeight * double(row + 1) - 1;
                painter.fillRect(toViewport(QRectF(first.left(), y, last.right() - first.left(), 1)), style.border);
            }
        }
    }

    // This is a copy, since the member behind the returned reference changes with the animation.
    const std::vector<QRectF> selection = shownSelectionRects();
    const QColor selectionColor = m_grid.selectionColor();
    QColor selectionFill = selectionColor;
    selectionFill.setAlphaF(0.1f);
    painter.setPen(QPen(selectionColor, 1));
    painter.setBrush(selectionFill);
    // The half-point inset puts the one-point pen wholly inside the rectangle, as a pen is centred
    // on the path it draws.
    for (const QRectF& rect : selection)
        painter.drawRect(toViewport(rect).adjusted(0.5, 0.5, -0.5, -0.5));

    // The outline of the cell (or selection) a context menu is open for.
    if (m_grid.columnMenuAnchor() && m_grid.rowMenuAnchor()) {
        const int64_t anchorColumn = *m_grid.columnMenuAnchor();
        const int64_t anchorRow = *m_grid.rowMenuAnchor();
        const IndexSet columns = m_grid.selectedColumnIndexes();
        const IndexSet rows = m_grid.selectedRowIndexes();
        std::vector<QRectF> outlined;
        // An empty set on one axis does not restrict it. With rows 2 and 3 selected and no
        // columns, a menu opened at column 5, row 3 outlines the whole selection; opened at row 7,
        // it outlines that cell alone.
        if ((columns.isEmpty() || columns.contains(anchorColumn)) && (rows.isEmpty() || rows.contains(anchorRow)))
            outlined = selection;
        else
            outlined = {cellRect(anchorColumn, anchorRow)};
        painter.setPen(QPen(selectionColor, 2));
        painter.setBrush(Qt::NoBrush);
        for (const QRectF& rect : outlined)
            painter.drawRect(toViewport(rect).adjusted(2, 2, -2, -2));
    }
    drawIndicators(painter);
}

void TableGridContentView::drawCell(QPainter& painter, TableGridCellStyle& style, TableGridCell& cell, int64_t column,
    int64_t row, const QRectF& frame)
{
    // One background is chosen, in this order: the tint of an uncommitted replacement, the diff
    // mark, the find highlight. The cell passed in is changed on the way, so it has to be the
    // caller's own copy.
    std::optional<QColor> fill;
    bool replaced = false;
    if (m_pendingValueReplacement && m_pendingValueReplacement->column == column) {
        // The comparison is by value and not by row: while "a" is being edited to "b", each drawn
        // cell of the column that reads "a" shows "b". Once committed, the new text stays but
        // loses its tint.
        if (m_grid.textValue(column, row) == m_pendingValueReplacement->fromValue) {
            cell.value = m_pendingValueReplacement->toValue;
            if (!m_pendingValueReplacement->isCommitted)
                fill = tableGridColor({TableGridColor::Hue::yellow, 0.2});
            replaced = true;
        }
    }
    // The diff colour is not used for a cell that shows replaced text.
    if (!replaced && cell.diffMark)
        fill = tableGridColor(*cell.diffMark);
    // The search looks at the text the cell now shows, so a replaced cell matches by its new
    // value.
    if (!fill && !m_findQuery.isEmpty() && TableGridFinder::matches(cell.value.value_or(QString()), m_findQuery))
        fill = tableGridColor({TableGridColor::Hue::yellow, 0.35});
    cell.annotationColor = fill;
    // The grid lines are drawn for all cells at once (paintEvent).
    cell.drawInterior(painter, frame.adjusted(0, 0, -1, -1), style);
}

// Draws at most one of three marks: a bar between columns, a bar between rows, or an outline round
// a target cell. The dragging flag and which of the two drop indexes are set decide between them.
void TableGridContentView::drawIndicators(QPainter& painter)
{
    const int64_t columnCount = m_grid.liveColumnCount();
    const int64_t rowCount = m_grid.liveRowCount();
    const double rowHeight = m_grid.rowHeight();
    painter.setBrush(Qt::NoBrush);
    if (m_isDraggingColumnOrRow && m_dropColumn && *m_dropColumn <= columnCount && !m_dropRow && columnCount > 0) {
        // A drop index is a gap, so it may equal the number of columns. With 3 columns, index 3
        // has no column of its own and the bar goes to the right edge of column 2.
        const double x = *m_dropColumn < columnCount ? m_grid.contentRectOfColumn(*m_dropColumn).left()
                                                     : m_grid.contentRectOfColumn(columnCount - 1).right();
        painter.setPen(QPen(m_grid.selectionColor(), 2));
        // Starting at the scroll position with the widget's height makes the bar span just the
        // visible part.
        painter.drawRect(toViewport(QRectF(x - 2, m_grid.scrollPosition().y(), 4, height())));
    }
    if (m_isDraggingColumnOrRow && m_dropRow && *m_dropRow <= rowCount && !m_dropColumn) {
        painter.setPen(QPen(m_grid.selectionColor(), 2));
        painter.drawRect(toViewport(
            QRectF(m_grid.scrollPosition().x(), rowHeight * double(*m_dropRow) - 2, width(), 4)));
    }
    if (!m_isDraggingColumnOrRow && m_dropRow && *m_dropRow <= rowCount && m_dropColumn && *m_dropColumn <= columnCount) {
        const QRectF column = m_grid.contentRectOfColumn(*m_dropColumn);
        // The offsets leave the cell less one point in each direction. A column at 100 that is 80
        // wide, with row 2 at a height of 20, gives the rectangle (100, 40) sized 79 by 19.
        const QRectF target = QRectF(column.x() - 2, rowHeight * double(*m_dropRow) - 2, column.width() + 3, rowHeight + 3)
                                  .adjusted(2, 2, -2, -2);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.drawRect(toViewport(target));
    }
}

// Moves the column indicator and repaints both its old and its new place, as the old bar would
// otherwise remain on screen.
void TableGridContentView::setDropColumn(std::optional<int64_t> column)
{
    const auto area = [this](int64_t index) {
        const int64_t count = m_grid.liveColumnCount();
        const QRectF rect = m_grid.contentRectOfColumn(index == count ? index - 1 : index);
        // The bar with its pen reaches three points to either side of the gap, so four points of
        // margin cover it. The strip at the left edge spans the full height, as the bar does, even
        // where the column's rectangle is shorter.
        return toViewport(rect).adjusted(-4, 0, 4, 0).toAlignedRect().united(QRect(int(toViewport(rect).x()) - 4, 0, 8, height()));
    };
    if (m_dropColumn)
        update(area(*m_dropColumn));
    m_dropColumn = column;
    if (m_dropColumn)
        update(area(*m_dropColumn));
}

// The row counterpart of setDropColumn. The index one past the last row uses the last row's area,
// whose lower margin covers a bar along its bottom edge.
void TableGridContentView::setDropRow(std::optional<int64_t> row)
{
    const auto area = [this](int64_t index) {
        const int64_t count = m_grid.liveRowCount();
        const int64_t shown = index == count ? index - 1 : index;
        return toViewport(QRectF(m_grid.scrollPosition().x(), m_grid.rowHeight() * double(shown), width(), m_grid.rowHeight()))
            .adjusted(0, -4, 0, 4)
            .toAlignedRect();
    };
    if (m_dropRow)
        update(area(*m_dropRow));
    m_dropRow = row;
    if (m_dropRow)
        update(area(*m_dropRow));
}

// ----- mouse -----

void TableGridContentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    handleClick(event, 1);
}

// Qt sends the first click as an ordinary press, so by now the cell has normally been selected by
// handleClick with a count of 1.
void TableGridContentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    handleClick(event, 2);
}

// Carries out a left click in a fixed order: empty space, double click, second click on the
// selected cell, extension with Shift, plain selection. The cell under the pointer is remembered
// first, as the fixed corner for a following drag.
void TableGridContentView::handleClick(QMouseEvent* event, int clickCount)
{
    m_handleDrag = true;
    m_lastDragPoint = event->position();
    if (m_grid.focusPolicy() == Qt::NoFocus)
        return;
    const std::optional<CellHit> hit = cellAt(event->position());
    // A press outside the cells leaves both unset, and mouseMoveEvent then ignores the drag.
    m_mouseDownColumn = hit ? std::optional(hit->column) : std::nullopt;
    m_mouseDownRow = hit ? std::optional(hit->row) : std::nullopt;
    if (!hit) {
        // A click beside the cells clears the selection.
        if (!m_grid.hasFocus())
            m_grid.setFocus(Qt::MouseFocusReason);
        m_grid.selectRows({}, true);
        m_grid.selectColumns({}, true);
        return;
    }
    const std::optional<TableGridCell> cell = m_grid.cell(hit->column, hit->row);
    if (!cell)
        return;
    const bool editOnFirstClick = m_grid.editsOnFirstClick(hit->column, hit->row);
    if (clickCount == 2) {
        emit m_grid.cellDoubleClicked(hit->column, hit->row);
        if (editOnFirstClick)
            editSelectedCell();
        return;
    }
    if (!m_grid.hasFocus())
        m_grid.setFocus(Qt::MouseFocusReason);
    const IndexSet columns = m_grid.selectedColumnIndexes();
    const IndexSet rows = m_grid.selectedRowIndexes();
    // An empty selection has no first index and so cannot match. This test comes before the one
    // for Shift, so the modifier makes no difference on the cell that is already at the top left.
    if (gridIndexes::first(columns) == hit->column && gridIndexes::first(rows) == hit->row && !editOnFirstClick
        && m_allowEditCellValue) {
        // A second single click on the top-left cell of the selection edits it.
        editSelectedCell();
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && m_grid.allowsMultipleSelection()) {
        // The sticky edges say which corner of the selection stays put. If columns 2 to 5 are
        // selected and the right edge is sticky, the anchor is 5, and a click on 3 leaves 3 to 5.
        const std::optional<int64_t> anchorColumn = m_grid.stickyColumnEdge() == HorizontalEdge::right
            ? gridIndexes::last(columns)
            : gridIndexes::first(columns);
        const std::optional<int64_t> anchorRow =
            m_grid.stickyRowEdge() == VerticalEdge::bottom ? gridIndexes::last(rows) : gridIndexes::first(rows);
        if (anchorColumn && anchorRow) {
            m_grid.selectColumns(gridIndexes::closedRange(*anchorColumn, hit->column), true);
            m_grid.selectRows(gridIndexes::closedRange(*anchorRow, hit->row), true);
            // The edge away from the click becomes the sticky one. From anchor 4, a click on 2
            // selects 2 to 4 and pins the right edge; a following click on 6 starts again from 4
            // and selects 4 to 6.
            m_grid.setStickyEdges(hit->column < *anchorColumn ? HorizontalEdge::right : HorizontalEdge::left,
                hit->row < *anchorRow ? VerticalEdge::bottom : VerticalEdge::top);
        }
    } else {
        m_grid.selectColumns(IndexSet{hit->column}, true);
        m_grid.selectRows(IndexSet{hit->row}, true);
        m_grid.setStickyEdges(HorizontalEdge::left, VerticalEdge::top);
    }
    // This has to follow the selection, because editSelectedCell works on the first selected cell.
    if (editOnFirstClick)
        editSelectedCell();
}

void TableGridContentView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_handleDrag) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!m_mouseDownColumn || !m_mouseDownRow || !m_grid.allowsMultipleSelection())
        return;
    // The point is kept for autoscroll, which runs from a timer and has no event to read it from.
    m_lastDragPoint = event->position();
    const QPointF point = toContent(event->position());
    // The axes are handled separately, so a pointer below the last row still extends the selection
    // across columns.
    if (const std::optional<int64_t> column = m_grid.columnAtContentX(point.x()))
        m_grid.selectColumns(gridIndexes::closedRange(*column, *m_mouseDownColumn), true);
    if (const std::optional<int64_t> row = rowAtY(point.y()))
        m_grid.selectRows(gridIndexes::closedRange(*row, *m_mouseDownRow), true);
    m_grid.setStickyEdges(HorizontalEdge::left, VerticalEdge::top);
    // Past the visible cells the content scrolls towards the pointer.
    if (!rect().contains(event->position().toPoint()))
        m_autoscrollTimer->start();
    else
        m_autoscrollTimer->stop();
}

// One timer step of a drag held outside the widget: scrolls by the overshoot, then extends the
// selection to the cells that came into view.
void TableGridContentView::autoscroll()
{
    if (!m_handleDrag) {
        m_autoscrollTimer->stop();
        return;
    }
    const QPointF point = m_lastDragPoint;
    // The speed grows with the distance from the edge, up to 40 points a step. In a widget 300
    // wide, x 315 scrolls by 15, x 400 by 40 and x -100 by -40.
    const auto overshoot = [](double value, double low, double high) {
        if (value < low)
            return std::max(-40.0, value - low);
        if (value > high)
            return std::min(40.0, value - high);
        return 0.0;
    };
    const QPointF step(overshoot(point.x(), 0, width()), overshoot(point.y(), 0, height()));
    if (step.isNull()) {
        m_autoscrollTimer->stop();
        return;
    }
    m_grid.scrollDistance(step, false);
    // The pointer is outside, so it is pulled back to the nearest visible point before looking for
    // a cell. The conversion must come after scrolling, as it uses the new scroll position.
    const QPointF content = toContent(QPointF(std::clamp(point.x(), 0.0, double(width() - 1)),
        std::clamp(point.y(), 0.0, double(height() - 1))));
    if (const std::optional<int64_t> column = m_grid.columnAtContentX(content.x()); column && m_mouseDownColumn)
        m_grid.selectColumns(gridIndexes::closedRange(*column, *m_mouseDownColumn), true);
    if (const std::optional<int64_t> row = rowAtY(content.y()); row && m_mouseDownRow)
        m_grid.selectRows(gridIndexes::closedRange(*row, *m_mouseDownRow), true);
}

// Ends the drag. Clearing the pressed cell keeps a later move or timer step from extending the
// selection from an old corner.
void TableGridContentView::mouseReleaseEvent(QMouseEvent* event)
{
    m_handleDrag = false;
    m_autoscrollTimer->stop();
    m_mouseDownColumn.reset();
    m_mouseDownRow.reset();
    event->accept();
}

void TableGridContentView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_grid.hasFocus())
        m_grid.setFocus(Qt::MouseFocusReason);
    // A menu needs a cell: over no cell there is none and the selection stays.
    const std::optional<CellHit> hit = cellAt(event->pos());
    if (!hit)
        return;
    m_mouseDownColumn = hit->column;
    m_mouseDownRow = hit->row;
    const IndexSet columns = m_grid.selectedColumnIndexes();
    const IndexSet rows = m_grid.selectedRowIndexes();
    // A click inside the selection keeps it, so the menu can act on all of it; one outside selects
    // the clicked cell. An empty set on an axis counts as inside, which keeps whole selected rows
    // or columns and also leaves an empty selection empty.
    if ((!columns.isEmpty() && !columns.contains(hit->column)) || (!rows.isEmpty() && !rows.contains(hit->row))) {
        m_grid.selectColumns(IndexSet{hit->column}, true);
        m_grid.selectRows(IndexSet{hit->row}, true);
    }
    emit m_grid.cellMenuRequested(hit->column, hit->row, event->globalPos());
}

bool TableGridContentView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<CellHit> hit = cellAt(help->pos());
    const std::optional<QString> value = hit ? m_grid.textValue(hit->column, hit->row) : std::nullopt;
    if (value) {
        // An estimate as cheap as it is useful: a value gets a tool tip when
        // its text area is narrower than one font size per character.
        const QFont& font = m_grid.font();
        // A font sized in pixels reports a point size of -1 and one sized in points a pixel size
        // of -1, so each is tried in turn, with 13 as the last resort.
        const double pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() > 0 ? font.pixelSize() : 13;
        const QRectF title = TableGridCell::titleRect(toViewport(cellRect(hit->column, hit->row)));
        // Ten characters at size 13 are taken to need 130 points, so a text area 120 wide gets a
        // tip and one 140 wide does not.
        if (title.width() < double(value->size()) * pointSize) {
            QToolTip::showText(help->globalPos(), *value, this, title.toAlignedRect());
            return true;
        }
    }
    // With no tip to show, one left from another cell is hidden. The event is ignored but reported
    // as handled, so QWidget does not process it as well.
    QToolTip::hideText();
    event->ignore();
    return true;
}

// ----- editing -----

bool TableGridContentView::editSelectedCell(const std::optional<QString>& text)
{
    // Opens the editor on the top-left cell of the selection and returns whether it did. Non-empty
    // text replaces the cell's value as the starting content; empty text counts as none given.
    if (!m_allowEditCellValue)
        return false;
    const std::optional<int64_t> column = gridIndexes::first(m_grid.selectedColumnIndexes());
    const std::optional<int64_t> row = gridIndexes::first(m_grid.selectedRowIndexes());
    const std::optional<TableGridCell> cell = column && row ? m_grid.cell(*column, *row) : std::nullopt;
    if (!cell || !m_grid.isEditableInModel(*column, *row)) {
        m_editedColumn.reset();
        m_editedRow.reset();
        return false;
    }
    // The open edit is committed before the members below are set, as finishEditing clears those
    // same members.
    if (m_cellEditor)
        finishEditing(true, EditMovement::other);
    m_autoscrollTimer->stop();
    m_editedColumn = column;
    m_editedRow = row;
    // The original is kept for the preview and for telling whether anything changed. For a cell
    // without a text value it is nullopt: no preview appears then, but a commit still writes the
    // text.
    m_editedOriginalValue = m_grid.textValue(*column, *row);
    const QString initial = text && !text->isEmpty() ? *text : m_editedOriginalValue.value_or(QString());

    auto* field = new editor::DateInputField(this);
    field->setObjectName(QStringLiteral("TableGridCellEditor"));
    field->setFont(cell->font);
    field->setAlignment(cell->alignment);
    field->setFrame(false);
    // The text sits where the cell draws it: 2.5 points in from the leading edge.
    field->setTextMargins(1, 0, 0, 0);
    field->setText(initial);
    const TableGridDateInputMode mode = m_grid.dateInputMode(*column);
    if (mode == TableGridDateInputMode::none) {
        field->setSuggestionsEnabled(false);
    } else {
        field->setMode(parserMode(mode));
        field->setSuggestionsEnabled(true);
    }
    // textEdited reports changes made by the user and not calls to setText, so filling the field
    // starts no preview.
    connect(field, &QLineEdit::textEdited, this, &TableGridContentView::editorTextDidChange);
    field->installEventFilter(this);
    // placeEditor reads the member, so it has to be set before that call.
    m_cellEditor = field;
    placeEditor();
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    if (text && !text->isEmpty()) {
        // Text that was passed in is to be continued and not typed over: started with "7", the
        // field has its cursor after the 7. The cell's own value stays selected, so that typing
        // replaces it.
        field->deselect();
        field->setCursorPosition(int(field->text().size()));
    }
    // Repainting the column removes the cell's own drawing from beneath the editor, now that
    // paintEvent skips it.
    updateColumn(*column);
    return true;
}

// Fits the editor to its cell, leaving the grid lines free. The result depends on the current
// scroll position and column width, so it holds until one of them changes. Without an open edit it
// does nothing.
void TableGridContentView::placeEditor()
{
    if (!m_cellEditor || !m_editedColumn || !m_editedRow)
        return;
    m_cellEditor->setGeometry(toViewport(cellRect(*m_editedColumn, *m_editedRow)).adjusted(1, 0, -1, -1).toAlignedRect());
}

void TableGridContentView::editorTextDidChange(const QString& text)
{
    if (!m_editedColumn || !m_editedOriginalValue)
        return;
    // Each edit replaces the preview with an uncommitted one that still carries the original
    // value, as this is what cells are compared with.
    setPendingValueReplacement(PendingValueReplacement{*m_editedColumn, *m_editedOriginalValue, text, false});
    updateColumn(*m_editedColumn);
}

// Closes the editor, writes the value if committing, then moves the selection. The order matters:
// all members of the edit are cleared before focus, model or selection change, since any of these
// can lead back into this class.
void TableGridContentView::finishEditing(bool commit, EditMovement movement)
{
    if (!m_cellEditor)
        return;
    const QString value = m_cellEditor->text();
    const std::optional<int64_t> column = m_editedColumn;
    const std::optional<int64_t> row = m_editedRow;
    editor::DateInputField* field = m_cellEditor;
    // Hiding a focused field makes it lose focus, and eventFilter would answer by finishing the
    // edit again. With the member already null, the second call has nothing to do.
    m_cellEditor = nullptr;
    field->removeEventFilter(this);
    disconnect(field, nullptr, this, nullptr);
    field->hide();
    // This can run inside the field's own event, by way of eventFilter, so the field is deleted
    // later and not in the middle of handling it.
    field->deleteLater();
    m_editedColumn.reset();
    m_editedRow.reset();
    // After a real change the new text stays on show as a committed replacement. A cancelled or
    // unchanged edit drops the preview, and the old value appears again.
    if (commit && m_editedOriginalValue && value != *m_editedOriginalValue && column)
        setPendingValueReplacement(PendingValueReplacement{*column, *m_editedOriginalValue, value, true});
    else
        setPendingValueReplacement(std::nullopt);
    m_editedOriginalValue.reset();
    if (column)
        updateColumn(*column);
    m_grid.setFocus(Qt::OtherFocusReason);
    // A commit passes the value on even if it equals the original. It does so before the movement
    // below, while the edited cell is still the selected one in an ordinary edit.
    if (commit && column && row)
        m_grid.setObjectValue(QVariant(value), *column, *row);
    switch (movement) {
    case EditMovement::returnKey: m_grid.performAction(TableGridAction::moveDown); break;
    case EditMovement::tab: m_grid.performAction(TableGridAction::moveRight); break;
    case EditMovement::backtab: m_grid.performAction(TableGridAction::moveLeft); break;
    case EditMovement::up: m_grid.performAction(TableGridAction::moveUp); break;
    case EditMovement::down: m_grid.performAction(TableGridAction::moveDown); break;
    case EditMovement::cancel:
    case EditMovement::other: break;
    }
}

// Watches the editor for the keys and the loss of focus that end an edit. Returning true keeps a
// key from the field; other keys, such as left and right, go through to it.
bool TableGridContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_cellEditor)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // While the date suggestions are open, the keys are the field's.
        if (m_cellEditor->isSuggestionPanelVisible())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Escape: finishEditing(false, EditMovement::cancel); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: finishEditing(true, shift ? EditMovement::up : EditMovement::returnKey); return true;
        // Taking Tab here keeps Qt from using it to move the focus. Shift with Tab may arrive as
        // Tab with the modifier or as Backtab, and both move left.
        case Qt::Key_Tab: finishEditing(true, shift ? EditMovement::backtab : EditMovement::tab); return true;
        case Qt::Key_Backtab: finishEditing(true, EditMovement::backtab); return true;
        case Qt::Key_Up: finishEditing(true, EditMovement::up); return true;
        case Qt::Key_Down: finishEditing(true, EditMovement::down); return true;
        default: return false;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // A click elsewhere commits without moving; the suggestion panel never
        // takes the focus, so its clicks do not end the edit.
        finishEditing(true, EditMovement::other);
        return false;
    }
    return false;
}

// ----- drops, forwarded to the grid -----

void TableGridContentView::dragEnterEvent(QDragEnterEvent* event)
{
    // The grid's handlers expect points in the grid's coordinates, while events here use this
    // widget's, so each handler maps the position first.
    m_grid.handleDragEnter(*event, mapTo(&m_grid, event->position()));
}

void TableGridContentView::dragMoveEvent(QDragMoveEvent* event)
{
    m_grid.handleDragMove(*event, mapTo(&m_grid, event->position()));
}

void TableGridContentView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_autoscrollTimer->stop();
    m_grid.dragEnded();
    event->accept();
}

void TableGridContentView::dropEvent(QDropEvent* event)
{
    m_grid.handleDrop(*event, mapTo(&m_grid, event->position()));
}

} // namespace vorn

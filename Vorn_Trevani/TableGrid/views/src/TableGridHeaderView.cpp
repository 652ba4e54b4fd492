/*
 * Serves as the grid's column header or row header, depending on the orientation: it paints the
 * titles and turns mouse work on them into selection, resizing, drags, popovers and renaming. A
 * left press goes to handlePress, which chooses among these and sets the state that mouse moves
 * read and the release clears. Selection, widths and scroll position belong to the grid, so
 * rectangles and hit tests are worked out afresh from it. A recorded resize or fit registers an
 * undo step that registers its own opposite when run. While a title is being renamed, this object
 * filters the application's events.
 */
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorn {

namespace geometry = tableGridGeometry;

namespace {

// Within the columns half of this lies on either side of an edge, 5 and 5; past the last column
// the full 10 applies.
constexpr double resizeZoneWidth = 10;
constexpr double dragThreshold = 5;
constexpr int quickLookWidth = 308;

QString resizeColumnActionName()
{
    return QCoreApplication::translate("TableGridHeaderView", "Resize Column");
}

// The cursor of a column at its narrowest: an edge with an arrow pointing
// away from it, right, the one way the column can still go.
QCursor resizeRightCursor()
{
    // Built on the first call and kept. A pixmap needs a running GUI application, so this could
    // not be a constant at namespace scope.
    static const QCursor cursor = [] {
        QPixmap image(20, 20);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRect(QRectF(3, 3, 2, 14));
        QPolygonF arrow;
        arrow << QPointF(7, 9) << QPointF(12, 9) << QPointF(12, 5.5) << QPointF(17, 10) << QPointF(12, 14.5)
              << QPointF(12, 11) << QPointF(7, 11);
        shape.addPolygon(arrow);
        shape.closeSubpath();
        // A white rim keeps it visible on dark and light alike.
        painter.strokePath(shape, QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(shape, Qt::black);
        painter.end();
        // The hot spot at 4, 10 is the middle of the upright bar, so the bar stands on the column
        // edge.
        return QCursor(image, 4, 10);
    }();
    return cursor;
}

// Closes a transient popover as a person expects one to close: a press
// anywhere outside it, or the application going to the background; and
// keeps it under its anchor when the anchor's window moves. Lives with the
// popover.
class TransientPopoverFilter final : public QObject {
public:
    // As a child of the popover the filter is destroyed with it, and Qt then drops it from the
    // application, so no destructor has to remove it. What the two callbacks capture must outlive
    // the popover.
    TransientPopoverFilter(QWidget& popover, QWidget& anchor, std::function<void()> close, std::function<void()> follow)
        : QObject(&popover)
        , m_popover(popover)
        , m_anchor(&anchor)
        , m_close(std::move(close))
        , m_follow(std::move(follow))
    {
        // Presses outside the popover go to other widgets, so the filter has to watch the whole
        // application.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt delivers a press to the native window object before the widget; the type check
            // makes only the widget's delivery count.
            if (watched->isWidgetType() && !m_popover.frameGeometry().contains(mouse->globalPosition().toPoint()))
                m_close();
            break;
        }
        case QEvent::ApplicationStateChange:
            if (QGuiApplication::applicationState() != Qt::ApplicationActive)
                m_close();
            break;
        case QEvent::Move:
            // Only moves of the window that holds the anchor matter; the popover's own moves pass
            // through here too and are ignored.
            if (m_anchor && watched == m_anchor->window())
                m_follow();
            break;
        default:
            break;
        }
        // Nothing is consumed, so the press that closes the popover still acts where it lands.
        return false;
    }

private:
    QWidget& m_popover;
    // This pointer clears itself when the anchor is destroyed, which the Move case tests for.
    QPointer<QWidget> m_anchor;
    std::function<void()> m_close;
    std::function<void()> m_follow;
};

} // namespace

TableGridHeaderView::TableGridHeaderView(TableGrid& grid, TableGridHeaderOrientation orientation)
    : QWidget(&grid)
    , m_grid(grid)
    , m_orientation(orientation)
{
    setObjectName(orientation == TableGridHeaderOrientation::horizontal ? QStringLiteral("columnHeaderView")
                                                                          : QStringLiteral("rowHeaderView"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // Without tracking, moves arrive only while a button is down, and the resize cursor would not
    // show when hovering over an edge.
    setMouseTracking(true);
    connect(&grid, &TableGrid::didChangeSelection, this, &TableGridHeaderView::selectionDidChange);
    // An open quick look follows its column as widths change, since a resize emits this signal on
    // each move.
    connect(&grid, &TableGrid::columnsLayoutChanged, this, &TableGridHeaderView::placeQuickLook);
}

TableGridHeaderView::~TableGridHeaderView()
{
    // The filter is on the application only during a rename. This covers a header destroyed in the
    // middle of one, and does nothing otherwise.
    qApp->removeEventFilter(this);
}

// ----- geometry -----

QRectF TableGridHeaderView::headerRect(int64_t item)
{
    // The result may lie outside the widget for items scrolled out of view. With rows 20 high and
    // a scroll of 50, row 4 stands at 80 - 50 = 30.
    const QPointF scroll = m_grid.scrollPosition();
    if (isColumnHeader()) {
        const QRectF column = m_grid.contentRectOfColumn(item);
        return {column.x() - scroll.x(), 0, column.width(), double(height())};
    }
    return {0, m_grid.rowHeight() * double(item) - scroll.y(), double(width()), m_grid.rowHeight()};
}

std::optional<int64_t> TableGridHeaderView::columnAt(const QPointF& point)
{
    // During a drag the pointer can leave the header and points outside it still arrive. They give
    // no column, so dragSelect then keeps the last range.
    if (point.y() < 0 || point.y() >= height())
        return std::nullopt;
    const std::optional<int64_t> column = m_grid.columnAtContentX(point.x() + m_grid.scrollPosition().x());
    if (!column || *column >= m_grid.numberOfColumns())
        return std::nullopt;
    return column;
}

std::optional<int64_t> TableGridHeaderView::rowAt(const QPointF& point) const
{
    if (point.x() < 0 || point.x() >= width())
        return std::nullopt;
    return geometry::rowAtY(point.y() + m_grid.scrollPosition().y(), m_grid.rowHeight(), m_grid.liveRowCount());
}

// Gives the column whose trailing edge a drag at this point would move. With a boundary at x 100
// between columns 0 and 1, both 97 and 103 give column 0. The leading edge of column 0 gives
// nothing.
std::optional<int64_t> TableGridHeaderView::resizeEdgeAt(const QPointF& point)
{
    if (!isColumnHeader())
        return std::nullopt;
    const int64_t columnCount = m_grid.liveColumnCount();
    if (const std::optional<int64_t> column = columnAt(point)) {
        const QRectF rect = headerRect(*column);
        if (rect.right() - point.x() < resizeZoneWidth / 2)
            return column;
        if (point.x() - rect.left() < resizeZoneWidth / 2 && *column > 0)
            return *column - 1;
        return std::nullopt;
    }
    if (columnCount < 1)
        return std::nullopt;
    // Beyond the last column there is no title to hit, so its edge gets a zone on the outside: if
    // it ends at 300, points from 300 to 310 resize it.
    const double beyond = point.x() - headerRect(columnCount - 1).right();
    if (beyond >= 0 && beyond <= resizeZoneWidth)
        return columnCount - 1;
    return std::nullopt;
}

// Built anew on each call from the grid and its policy. Painting, tool tips and accessory clicks
// all use it, so they see the same title and accessory.
TableGridHeaderCell TableGridHeaderView::headerCell(int64_t item)
{
    TableGridHeaderCell cell;
    cell.orientation = m_orientation;
    cell.isActiveSelection = m_grid.isActiveGrid();
    TableGridPolicy* policy = m_grid.policy();
    if (isColumnHeader()) {
        cell.title = m_grid.headerString(item);
        // Whole columns are selected when the row set is empty; with both sets filled, the
        // selection is a range of cells. The row header applies the same rule the other way round,
        // and much of the code below relies on it.
        cell.selected = m_grid.selectedColumnIndexes().contains(item) && m_grid.selectedRowIndexes().isEmpty();
        if (policy)
            cell.headerAccessory = policy->headerAccessory(m_grid, item);
        if (const auto mark = m_grid.headerMark(item))
            cell.annotationColor = tableGridColor(*mark);
    } else {
        cell.title = m_grid.rowHeaderString(item);
        cell.selected = m_grid.selectedRowIndexes().contains(item) && m_grid.selectedColumnIndexes().isEmpty();
        if (policy)
            cell.headerAccessory = policy->rowHeaderAccessory(m_grid, item);
    }
    return cell;
}

// ----- drawing -----

void TableGridHeaderView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty = event->rect();
    const QPointF scroll = m_grid.scrollPosition();
    TableGridCellStyle style(palette(), &m_textPainter);

    // The selection fill lies under the titles, which are drawn white on it.
    const std::vector<QRectF> selection = m_grid.contentView()->shownSelectionRects();
    // The count of selected items on the other axis: zero means whole columns or rows are
    // selected, and the fill covers their headers completely.
    const int64_t crossCount =
        isColumnHeader() ? m_grid.selectedRowIndexes().count() : m_grid.selectedColumnIndexes().count();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_grid.selectionColor());
    for (const QRectF& rect : selection) {
        // The full band across the header comes first. When cells are selected it is cut to its
        // last 3 pixels, y 21 to 24 in a column header 24 high.
        QRectF mapped = isColumnHeader()
            ? QRectF(rect.left() - 1 - scroll.x(), 0, rect.width() + 2, double(height()))
            : QRectF(0, rect.top() - scroll.y(), double(width()), rect.height());
        // Over a range of cells the headers show only a bar along the content.
        if (crossCount != 0)
            mapped = isColumnHeader() ? QRectF(mapped.left(), mapped.bottom() - 3, mapped.width(), 3)
                                      : QRectF(mapped.right() - 3, mapped.top(), 3, mapped.height());
        painter.drawRect(mapped);
    }

    if (isColumnHeader()) {
        if (const auto columns = m_grid.columnsMeetingContent(dirty.left() + scroll.x(), dirty.right() + scroll.x())) {
            for (int64_t column = columns->first; column <= columns->second; ++column) {
                const QRectF rect = headerRect(column);
                // The column being renamed is left out, or its title would show around the edges
                // of the field lying over it.
                if (!rect.intersects(dirty) || (m_renameField && m_renameColumn == column))
                    continue;
                headerCell(column).draw(painter, rect, palette(), style);
            }
        }
        // Where the step deleted columns: a thin red line and a red triangle.
        for (const DeletedMarker& marker : deletedColumnMarkers()) {
            // The centre of the hit area is the column boundary itself. For a boundary at 150 the
            // line covers 149 to 151 and the triangle 144 to 156.
            const double x = marker.hitRect.center().x();
            QColor line = tableGridColor({TableGridColor::Hue::red, 0.5});
            painter.fillRect(QRectF(x - 1, 0, 2, height()), line);
            QPolygonF triangle;
            triangle << QPointF(x - 6, 2) << QPointF(x + 6, 2) << QPointF(x, 10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tableGridColor({TableGridColor::Hue::red, 1}));
            painter.drawPolygon(triangle);
        }
    } else {
        const RowRange rows =
            geometry::rowsInExtent(dirty.top() + scroll.y(), dirty.bottom() + scroll.y(), m_grid.rowHeight(), m_grid.liveRowCount());
        // The range excludes its end, and an empty location ends the loop before its first pass.
        for (int64_t row = rows.location.value_or(0); rows.location && row < *rows.location + rows.length; ++row) {
            const QRectF rect = headerRect(row);
            if (rect.intersects(dirty))
                headerCell(row).draw(painter, rect, palette(), style);
        }
    }

    // The outline of the header whose context menu is open.
    const bool outlined = isColumnHeader() ? m_grid.columnMenuAnchor() && !m_grid.rowMenuAnchor()
                                           : m_grid.rowMenuAnchor() && !m_grid.columnMenuAnchor();
    // With both anchors set, neither header draws an outline. The outline surrounds the whole
    // selection, which contextMenuEvent has made include the clicked item.
    if (outlined) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        for (const QRectF& rect : selection) {
            const QRectF mapped = isColumnHeader() ? QRectF(rect.left() - scroll.x(), 0, rect.width(), 24)
                                                   : QRectF(0, rect.top() - scroll.y(), m_grid.rowHeaderWidth(), rect.height());
            painter.drawRect(mapped.adjusted(2, 2, -2, -2));
        }
    }
}

std::vector<TableGridHeaderView::DeletedMarker> TableGridHeaderView::deletedColumnMarkers()
{
    std::vector<DeletedMarker> markers;
    const int64_t columnCount = m_grid.liveColumnCount();
    // The code below takes the rectangle of the last column, so there must be at least one.
    if (!isColumnHeader() || columnCount < 1 || !m_grid.model())
        return markers;
    // Only the columns in view are asked: a marker stands on a column's
    // leading edge, or after the last column, and reaches 10 points out.
    const double scroll = m_grid.scrollPosition().x();
    const auto shown = m_grid.columnsMeetingContent(scroll - 10, scroll + width() + 10);
    if (!shown)
        return markers;
    const auto add = [&](double x, const QStringList& names) {
        if (names.isEmpty())
            return;
        // The hit area is wider than the drawn mark: 20 across, so a boundary at 150 answers from
        // 140 to 160.
        DeletedMarker marker {QRectF(x - 10, 0, 20, height()), {}};
        for (const QString& name : names)
            marker.columnNames.push_back(name.toStdString());
        markers.push_back(std::move(marker));
    };
    for (int64_t column = shown->first; column <= shown->second; ++column)
        add(headerRect(column).left(), m_grid.deletedColumnsBefore(column));
    // Columns deleted at the end have no following column to stand before, so they are asked for
    // at the index one past the last.
    if (shown->second == columnCount - 1)
        add(headerRect(columnCount - 1).right(), m_grid.deletedColumnsBefore(columnCount));
    return markers;
}

// ----- mouse -----

void TableGridHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    handlePress(event, 1);
}

void TableGridHeaderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Qt sends an ordinary press first and this event for the second one, so the single-click work
    // has already been done by now.
    handlePress(event, 2);
}

void TableGridHeaderView::handlePress(QMouseEvent* event, int clickCount)
{
    if (m_grid.focusPolicy() == Qt::NoFocus)
        return;
    const QPointF point = event->position();
    if (isColumnHeader() && clickCount == 1) {
        // Markers straddle the column edges, where the resize zone would otherwise take the press,
        // so they are tested first. Returning before m_handleDrag is set keeps later moves from
        // being treated as a drag.
        for (const DeletedMarker& marker : deletedColumnMarkers()) {
            if (marker.hitRect.contains(point)) {
                showDeletedColumnsPopover(marker);
                return;
            }
        }
    }
    m_handleDrag = true;
    m_mouseDownLocation = point;
    const std::optional<int64_t> item = isColumnHeader() ? columnAt(point) : rowAt(point);
    // An edge goes before an accessory and an accessory before selection, so a press near an edge
    // leaves the selection alone.
    if (const std::optional<int64_t> edge = resizeEdgeAt(point)) {
        if (clickCount == 2) {
            // The fit is done on the press, so there is no drag left to follow.
            m_handleDrag = false;
            sizeColumnsToFit(*edge);
            return;
        }
        beginColumnResize(*edge, point);
    } else if (isColumnHeader() && item && m_grid.policy() && clickAccessoryAt(*item, point, true)) {
        // The accessory took the click; the selection stays.
    } else if (!item && clickCount == 1) {
        // A click beside the titles clears the selection.
        m_grid.selectRows({}, true);
        m_grid.selectColumns({}, true);
    } else if (clickCount == 1) {
        // Only selectSingle records m_mouseDownItem. After a Shift or Control click, moves with
        // the button down therefore neither drag nor select.
        if ((event->modifiers() & Qt::ShiftModifier) && m_grid.allowsMultipleSelection())
            extendSelection(item);
        else if (event->modifiers() & Qt::ControlModifier)
            addToSelection(item);
        else
            selectSingle(item);
    } else if (clickCount == 2 && item) {
        if (isColumnHeader()) {
            // The double click is reported first; the header edit index is set only if that report
            // returns false.
            if (!m_grid.reportColumnDoubleClick(*item))
                m_grid.setHeaderEditIndex(*item);
        } else {
            emit m_grid.rowDoubleClicked(*item);
        }
    }
    // Updated only now, because extendSelection above needs the item of the click before this one
    // as its anchor.
    if (item)
        (isColumnHeader() ? m_lastClickedColumn : m_lastClickedRow) = item;
    // A rename field opened by this press must keep the focus; taking it away would end the edit
    // at once.
    if (!m_grid.hasFocus() && !m_renameField)
        m_grid.setFocus(Qt::MouseFocusReason);
}

void TableGridHeaderView::selectSingle(std::optional<int64_t> item)
{
    m_mouseDownItem = item;
    const IndexSet columns = m_grid.selectedColumnIndexes();
    const IndexSet rows = m_grid.selectedRowIndexes();
    if (isColumnHeader()) {
        // A press on a whole column already selected keeps the selection and arms a drag, so that
        // several columns can be dragged together. On other columns the selection changes, and
        // moving then extends it.
        if (item && columns.contains(*item) && rows.isEmpty()) {
            m_shouldDragItems = true;
            return;
        }
        if (!item)
            return;
        m_grid.selectRows({}, true);
        m_grid.selectColumns(IndexSet{*item}, true);
    } else {
        if (item && rows.contains(*item) && columns.isEmpty()) {
            m_shouldDragItems = true;
            return;
        }
        if (!item)
            return;
        m_grid.selectRows(IndexSet{*item}, true);
        m_grid.selectColumns({}, true);
    }
}

void TableGridHeaderView::addToSelection(std::optional<int64_t> item)
{
    if (!item)
        return;
    if (isColumnHeader()) {
        IndexSet columns = m_grid.selectedColumnIndexes();
        // Insertion only: an item already in the set stays selected, and the selection on the
        // other axis is left as it was.
        columns.insert(*item);
        m_grid.selectColumns(columns, true);
    } else {
        IndexSet rows = m_grid.selectedRowIndexes();
        rows.insert(*item);
        m_grid.selectRows(rows, true);
    }
}

void TableGridHeaderView::extendSelection(std::optional<int64_t> item)
{
    const IndexSet current = isColumnHeader() ? m_grid.selectedColumnIndexes() : m_grid.selectedRowIndexes();
    // With nothing selected there is nothing to extend, and the click changes no selection.
    if (current.isEmpty() || !item)
        return;
    const std::optional<int64_t> lastClicked = isColumnHeader() ? m_lastClickedColumn : m_lastClickedRow;
    IndexSet extended;
    if (!lastClicked) {
        // Without an anchor the whole span is filled: from 3 and 5 selected, a click on 8 gives 3
        // to 8, including 4.
        extended = gridIndexes::closedRange(std::min(*gridIndexes::first(current), *item),
            std::max(*gridIndexes::last(current), *item));
    } else {
        // With an anchor the earlier selection stays and the stretch between is added: 2 and 5
        // selected, last click 5, a click on 8 gives 2 and 5 to 8. The two ends are passed in
        // either order.
        extended = current;
        const IndexSet between = gridIndexes::closedRange(*item, *lastClicked);
        for (const IndexSet::Range& range : between.ranges())
            extended.insertRange(range.location, range.length);
    }
    if (isColumnHeader()) {
        m_grid.selectRows({}, true);
        m_grid.selectColumns(extended, true);
    } else {
        m_grid.selectColumns({}, true);
        m_grid.selectRows(extended, true);
    }
}

void TableGridHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (!m_handleDrag) {
        // With no button held, a move only chooses the cursor.
        setCursor(resizeEdgeAt(point) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (m_isResizing) {
        continueColumnResize(point);
        return;
    }
    // Unset when the press hit no title, an accessory, or was made with Shift or Control to change
    // the selection.
    if (!m_mouseDownItem)
        return;
    if (!m_shouldDragItems) {
        if (!m_isInDrag)
            dragSelect(point);
        return;
    }
    const QPointF moved = point - m_mouseDownLocation;
    // Either axis alone must reach the threshold: 4 across and 4 down is still a click, 5 in one
    // direction starts the drag.
    if (std::abs(moved.x()) >= dragThreshold || std::abs(moved.y()) >= dragThreshold) {
        m_shouldDragItems = false;
        m_isInDrag = true;
        // The drag runs its own event loop and takes the mouse release.
        if (isColumnHeader())
            m_grid.beginColumnDrag();
        else
            m_grid.beginRowDrag();
        // Since no release will come here, the state it would have cleared is cleared by hand.
        // With m_shouldDragItems already false, the end of the drag is not taken for a click.
        m_handleDrag = false;
        finishClickOrDrag();
    }
}

void TableGridHeaderView::dragSelect(const QPointF& point)
{
    const std::optional<int64_t> item = isColumnHeader() ? columnAt(point) : rowAt(point);
    if (!item || !m_mouseDownItem)
        return;
    // The range replaces the last one, so it can shrink: pressed on 4, the pointer on 7 gives 4 to
    // 7, and back on 5 gives 4 to 5. The other axis was emptied when the press was handled.
    const IndexSet range = gridIndexes::closedRange(*item, *m_mouseDownItem);
    if (isColumnHeader())
        m_grid.selectColumns(range, true);
    else
        m_grid.selectRows(range, true);
}

void TableGridHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    m_handleDrag = false;
    if (m_isResizing)
        endColumnResize();
    else
        finishClickOrDrag();
    event->accept();
}

void TableGridHeaderView::finishClickOrDrag()
{
    // A click on a selected whole row that did not move selects its cells.
    if (m_shouldDragItems && !m_isInDrag && !isColumnHeader() && m_mouseDownItem) {
        // Filling the column set as well turns the whole-row selection into a range of cells. A
        // single row remains, even if several were selected.
        m_grid.selectRows(IndexSet{*m_mouseDownItem}, true);
        m_grid.selectColumns(gridIndexes::all(m_grid.liveColumnCount()), true);
    }
    m_mouseDownItem.reset();
    m_shouldDragItems = false;
    m_isInDrag = false;
    m_mouseDownLocation = {};
}

// ----- resizing -----

void TableGridHeaderView::beginColumnResize(int64_t column, const QPointF& point)
{
    // Kept until the release, where endColumnResize compares it with the final width to decide
    // whether there is anything to undo.
    m_initialResizedColumnWidth = m_grid.widthForColumn(column);
    m_draggingColumnIndex = column;
    m_lastMouseDraggingX = point.x();
    m_isResizing = true;
}

void TableGridHeaderView::continueColumnResize(const QPointF& point)
{
    if (!m_isResizing)
        return;
    // The difference is taken from the previous move, not from the press, so the anchor has to
    // advance each time.
    const double dx = point.x() - m_lastMouseDraggingX;
    m_lastMouseDraggingX = point.x();
    m_grid.columnLayout().forgetPositions();
    const ColumnResizeStep step = columnResizeStep(m_grid.widthForColumn(m_draggingColumnIndex), dx);
    m_grid.setWidth(step.storedWidth, m_draggingColumnIndex);
    m_grid.updateContentWidth();
    if (step.atMinimum) {
        // The column stops at its minimum: the pointer anchor moves to its
        // trailing edge, so dragging back grows it as soon as the pointer
        // passes that edge again.
        m_lastMouseDraggingX = headerRect(m_draggingColumnIndex).left() + TableGridColumnLayout::minimumWidth;
    }
    // At its narrowest the column can only grow: the cursor says so.
    setCursor(step.atMinimum ? resizeRightCursor() : QCursor(Qt::SizeHorCursor));
    // Growing the last column keeps its trailing edge in view.
    if (m_draggingColumnIndex == m_grid.liveColumnCount() - 1 && step.appliedDelta > 0)
        m_grid.scrollToArea(m_grid.contentRectOfColumn(m_draggingColumnIndex).adjusted(0, 0, 4, 0)
                                .intersected(QRectF(0, m_grid.scrollPosition().y(), 1e12, 1)),
            false);
    // This is what makes an open quick look move along with its column.
    emit m_grid.columnsLayoutChanged();
}

void TableGridHeaderView::endColumnResize()
{
    m_isResizing = false;
    m_grid.columnLayout().forgetPositions();
    if (!m_initialResizedColumnWidth)
        return;
    const double initial = *m_initialResizedColumnWidth;
    m_initialResizedColumnWidth.reset();
    const double current = m_grid.widthForColumn(m_draggingColumnIndex);
    // A change of 1 or less is not recorded: from 100 to 101 gives no undo step, from 100 to 102
    // does.
    if (std::abs(current - initial) <= 1)
        return;
    if (ObservableUndoManager* undo = m_grid.undoManager()) {
        const int64_t column = m_draggingColumnIndex;
        // After a resize from 100 to 160, undo applies 100 and registers 160 as the way back,
        // which redo then applies. The values are captured by copy, because the members are reused
        // by the next resize.
        undo->registerUndo(this, [this, column, initial, current] { applyColumnWidth(column, initial, current); });
        // While undo or redo is running the manager's action name is left as it is.
        if (!undo->isUndoing() && !undo->isRedoing())
            undo->setActionName(resizeColumnActionName());
    }
    emit m_grid.columnsLayoutChanged();
}

// Applies `to` and registers the way back to `from` as its undo; run by undo
// and redo alike, each registering the other.
void TableGridHeaderView::applyColumnWidth(int64_t column, double to, double from)
{
    m_grid.columnLayout().forgetPositions();
    // Clamped here because a width from the undo history is applied without passing through
    // columnResizeStep.
    m_grid.setWidth(std::max(to, TableGridColumnLayout::minimumWidth), column);
    m_grid.updateContentWidth();
    if (ObservableUndoManager* undo = m_grid.undoManager()) {
        undo->registerUndo(this, [this, column, to, from] { applyColumnWidth(column, from, to); });
        if (!undo->isUndoing() && !undo->isRedoing())
            undo->setActionName(resizeColumnActionName());
    }
}

void TableGridHeaderView::sizeColumnsToFit(int64_t column)
{
    const IndexSet columns = m_grid.selectedColumnIndexes();
    // Fitting one of several selected whole columns fits them all; an edge outside the selection
    // fits its own column only. The first press of the double click hit the same edge and so left
    // the selection intact.
    if (columns.count() > 1 && columns.contains(column) && m_grid.selectedRowIndexes().isEmpty())
        autosizeColumns(columns);
    else
        autosizeColumns(IndexSet{column});
}

void TableGridHeaderView::autosizeColumns(const IndexSet& columns)
{
    std::map<int64_t, double> before;
    const int64_t columnCount = m_grid.liveColumnCount();
    // The old widths are all read before one is changed. Clamping drops indexes past the last
    // column, which can occur when a redo runs after columns have gone.
    for (const int64_t column : columns.clampedTo(columnCount).positions())
        before[column] = m_grid.widthForColumn(column);
    for (const auto& [column, width] : before) {
        m_grid.setWidth(m_grid.fittingWidth(column), column);
        m_grid.updateContentWidth();
        emit m_grid.columnsLayoutChanged();
    }
    if (ObservableUndoManager* undo = m_grid.undoManager()) {
        // The undo step holds the measured widths, so columns of different widths each get their
        // own back.
        undo->registerUndo(this, [this, before] { restoreColumnWidths(before); });
        // Fitting is a resize too, and the Edit menu says so.
        if (!undo->isUndoing() && !undo->isRedoing())
            undo->setActionName(resizeColumnActionName());
    }
}

void TableGridHeaderView::restoreColumnWidths(const std::map<int64_t, double>& widths)
{
    IndexSet columns;
    for (const auto& [column, width] : widths) {
        m_grid.setWidth(std::max(width, TableGridColumnLayout::minimumWidth), column);
        columns.insert(column);
    }
    m_grid.updateContentWidth();
    if (ObservableUndoManager* undo = m_grid.undoManager()) {
        // The way back fits the columns again instead of storing the fitted widths, so a redo
        // measures the content as it is then.
        undo->registerUndo(this, [this, columns] { autosizeColumns(columns); });
        if (!undo->isUndoing() && !undo->isRedoing())
            undo->setActionName(resizeColumnActionName());
    }
}

// Returns whether an accessory took the click, which handlePress uses to leave the selection
// alone.
bool TableGridHeaderView::clickAccessoryAt(int64_t column, const QPointF& point, bool byPointer)
{
    const TableGridHeaderCell cell = headerCell(column);
    const QRectF frame = cell.accessoryRect(headerRect(column));
    if (!cell.headerAccessory || !frame.contains(point))
        return false;
    // A pointer click is given relative to the accessory: a point at 85, 12 with the accessory at
    // 78, 6 becomes 7, 6. A click not made by the pointer carries no position. The rectangle is in
    // screen coordinates.
    cell.headerAccessory->click(byPointer ? std::optional<QPointF>(point - frame.topLeft()) : std::nullopt,
        QRectF(mapToGlobal(frame.topLeft()), frame.size()));
    return true;
}

bool TableGridHeaderView::clickAccessory(int64_t column)
{
    if (!isColumnHeader() || !m_grid.policy() || column < 0 || column >= m_grid.liveColumnCount())
        return false;
    // Scrolling comes first, because the rectangles used below depend on the scroll position.
    m_grid.scrollToArea(m_grid.contentRectOfColumn(column), false);
    // Aiming at the accessory's own centre makes the hit test in clickAccessoryAt succeed. A
    // column without an accessory gives false.
    return clickAccessoryAt(column, headerCell(column).accessoryRect(headerRect(column)).center(), false);
}

// ----- menus -----

void TableGridHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPointF point = event->pos();
    const std::optional<int64_t> item = isColumnHeader() ? columnAt(point) : rowAt(point);
    if (!item)
        return;
    const IndexSet columns = m_grid.selectedColumnIndexes();
    const IndexSet rows = m_grid.selectedRowIndexes();
    // A menu request inside a selection of whole columns keeps it, so the menu can act on all of
    // them; elsewhere the clicked column alone is selected first. Rows follow the same rule.
    if (isColumnHeader() && !(columns.contains(*item) && rows.isEmpty())) {
        m_grid.selectColumns(IndexSet{*item}, true);
        m_grid.selectRows({}, true);
    } else if (!isColumnHeader() && !(rows.contains(*item) && columns.isEmpty())) {
        m_grid.selectColumns({}, true);
        m_grid.selectRows(IndexSet{*item}, true);
    }
    // Emitted after the selection is settled, so a receiver that reads it finds the clicked item
    // included.
    if (isColumnHeader())
        emit m_grid.columnMenuRequested(*item, event->globalPos());
    else
        emit m_grid.rowMenuRequested(*item, event->globalPos());
}

void TableGridHeaderView::showDeletedColumnsPopover(const DeletedMarker& marker)
{
    if (m_deletedColumnsPopover)
        m_deletedColumnsPopover->deleteLater();
    // A Qt popup closes by itself on a press outside, and the attribute below then deletes it, so
    // this one needs no TransientPopoverFilter.
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(2);
    auto* heading = new QLabel(QCoreApplication::translate("TableGridHeaderView", "Deleted Columns"), popover);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(11);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    heading->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(heading);
    for (const std::string& name : marker.columnNames) {
        auto* label = new QLabel(QString::fromStdString(name), popover);
        QFont font = label->font();
        font.setPointSizeF(12);
        label->setFont(font);
        layout->addWidget(label);
    }
    // The size is settled before the popover is placed and shown, once all the names are in the
    // layout.
    popover->adjustSize();
    popover->move(mapToGlobal(marker.hitRect.bottomLeft().toPoint()));
    popover->show();
    m_deletedColumnsPopover = popover;
}

// ----- quick look -----

void TableGridHeaderView::closeQuickLook()
{
    // Deletion has to wait: this can be called from the filter that is the popover's child, and
    // deleting at once would destroy that filter while its eventFilter is still running.
    if (m_quickLookPopover)
        m_quickLookPopover->deleteLater();
    m_quickLookPopover = nullptr;
    m_quickLookColumn.reset();
}

void TableGridHeaderView::showQuickLook(int64_t column, bool /*animated*/)
{
    // The open quick look goes first, so a column with nothing to show leaves none behind and only
    // beeps.
    closeQuickLook();
    QWidget* content = m_grid.policy() ? m_grid.policy()->quickLookView(m_grid, column) : nullptr;
    if (!content) {
        m_grid.beep();
        return;
    }
    // A window that never takes the focus: the grid keeps the keyboard, so
    // the space bar closes the quick look again.
    auto* popover = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    popover->setObjectName(QStringLiteral("TableGridQuickLook"));
    popover->setAttribute(Qt::WA_ShowWithoutActivating);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(14, 10, 14, 10);
    // The popover now owns the content and destroys it on closing, so the policy must not hand out
    // a widget it means to keep.
    content->setParent(popover);
    layout->addWidget(content);
    popover->setFixedWidth(quickLookWidth);
    popover->adjustSize();
    // Both members are set before placeQuickLook, which does nothing without them. The filter
    // created below needs no pointer, as the popover owns it.
    m_quickLookPopover = popover;
    m_quickLookColumn = column;
    new TransientPopoverFilter(*popover, *this, [this] { closeQuickLook(); }, [this] { placeQuickLook(); });
    placeQuickLook();
    popover->show();
}

void TableGridHeaderView::placeQuickLook()
{
    if (!m_quickLookPopover || !m_quickLookColumn)
        return;
    // Under its column's title, wherever the column has scrolled to.
    const QRectF rect = headerRect(*m_quickLookColumn);
    // The left edge of the column is mapped to the screen at the header's lower edge; the popover
    // is a window of its own and takes screen coordinates.
    m_quickLookPopover->move(mapToGlobal(QPoint(int(rect.left()), height())));
}

void TableGridHeaderView::toggleQuickLook(int64_t column)
{
    // Asking again for the shown column closes it; another column replaces it.
    if (m_quickLookPopover && m_quickLookColumn == column) {
        closeQuickLook();
        return;
    }
    showQuickLook(column, true);
}

void TableGridHeaderView::selectionDidChange()
{
    update();
    if (!isColumnHeader() || !m_quickLookPopover)
        return;
    const IndexSet columns = m_grid.selectedColumnIndexes();
    // An open quick look follows the selection from one whole column to the next. Cells, rows,
    // several columns or no selection close it.
    if (m_grid.selectedRowIndexes().isEmpty() && columns.count() == 1) {
        // The check keeps a repeated signal for the same column from rebuilding the popover.
        if (m_quickLookColumn != gridIndexes::first(columns))
            showQuickLook(*gridIndexes::first(columns), false);
    } else {
        closeQuickLook();
    }
}

// ----- renaming -----

void TableGridHeaderView::beginRename(int64_t column)
{
    if (!isColumnHeader())
        return;
    // There is one field at a time, so an edit still open is committed before its members are
    // overwritten.
    if (m_renameField)
        endRename(true);
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("TableGridColumnHeaderEditableCell"));
    field->setAccessibleName(tr("Column Name"));
    QFont font = QApplication::font();
    font.setPixelSize(11);
    field->setFont(font);
    const QString title = m_grid.headerString(column);
    field->setText(title);
    m_renameOriginalValue = title;
    // The field and its column are set before layoutRenameField, which needs both; paintEvent also
    // uses them to skip the title.
    m_renameField = field;
    m_renameColumn = column;
    layoutRenameField();
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    // Return, Tab and loss of focus commit; the end runs on a later turn so
    // that the event that ended the edit finishes first.
    connect(field, &QLineEdit::editingFinished, this, [this] { endRenameLater(true); });
    // On the application rather than the field, since a press elsewhere must be seen to end the
    // edit.
    qApp->installEventFilter(this);
}

void TableGridHeaderView::layoutRenameField()
{
    if (m_renameField && m_renameColumn)
        m_renameField->setGeometry(headerRect(*m_renameColumn).adjusted(5, 5, -5, -5).toAlignedRect());
}

void TableGridHeaderView::endRenameLater(bool commit)
{
    // With this object as context, the call is dropped if the header is destroyed before it runs.
    QTimer::singleShot(0, this, [this, commit] { endRename(commit); });
}

void TableGridHeaderView::endRename(bool commit)
{
    // Several ends can be queued for one edit, such as Escape followed by a loss of focus. The
    // first one to run decides, and the rest stop here.
    if (!m_renameField)
        return;
    QLineEdit* field = m_renameField;
    // The member is cleared and the signals disconnected before the focus moves, because losing
    // the focus makes the field emit editingFinished and would queue another end.
    m_renameField = nullptr;
    qApp->removeEventFilter(this);
    disconnect(field, nullptr, this, nullptr);
    const std::optional<int64_t> column = m_renameColumn;
    m_renameColumn.reset();
    if (commit && column && m_grid.headerEditIndex()) {
        const QString text = field->text();
        // Unchanged text requests nothing, so opening a title and pressing Return leaves the name
        // alone.
        if ((!m_renameOriginalValue || text != *m_renameOriginalValue) && m_grid.columnRenameEnabled())
            emit m_grid.columnRenameRequested(*column, text);
    }
    m_renameOriginalValue.reset();
    // The focus goes to the grid before the field is hidden; hiding a focused widget would make Qt
    // pass the focus along the window's chain.
    m_grid.setFocus(Qt::OtherFocusReason);
    field->hide();
    field->deleteLater();
    // Cleared last, as the commit test above still reads it.
    m_grid.setHeaderEditIndex(std::nullopt);
}

bool TableGridHeaderView::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_renameField)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && watched == m_renameField
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape ends the edit without a rename. Returning true consumes the key, so it does not
        // also act on the field or a surrounding dialog.
        endRenameLater(false);
        return true;
    }
    // Tab and Shift+Tab commit, as Return does, and give the keyboard back
    // to the grid, instead of walking the window's chain from a field that
    // lies over the header (which left the field open).
    if (event->type() == QEvent::KeyPress && watched == m_renameField
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab)) {
        endRenameLater(true);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press may belong to a widget anywhere in the application, so its screen position is
        // brought into the field's coordinates before the comparison.
        const QPoint local = m_renameField->mapFromGlobal(mouse->globalPosition().toPoint());
        // A click outside the field commits; the click still lands where it was made.
        if (mouse->button() == Qt::LeftButton && !m_renameField->rect().contains(local))
            endRenameLater(true);
    }
    return QWidget::eventFilter(watched, event);
}

// ----- tool tips and wheel -----

bool TableGridHeaderView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<int64_t> item = isColumnHeader() ? columnAt(help->pos()) : rowAt(help->pos());
    if (item) {
        const TableGridHeaderCell cell = headerCell(*item);
        const QRectF rect = headerRect(*item);
        // Only a title too long for its space gets a tip, judged with the same font and rectangle
        // as the drawing.
        if (cell.isTruncated(rect)) {
            // Qt hides the tip once the pointer leaves the given rectangle, so it lasts only over
            // the title it belongs to.
            QToolTip::showText(help->globalPos(), cell.title, this, cell.titleRect(rect).toAlignedRect());
            return true;
        }
    }
    // Reached beside the titles and over titles that fit, where a tip left from another header has
    // to go.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void TableGridHeaderView::wheelEvent(QWheelEvent* event)
{
    // A header scrolls the content along its own axis only.
    QCoreApplication::sendEvent(isColumnHeader() ? static_cast<QObject*>(m_grid.horizontalScrollBar())
                                                 : static_cast<QObject*>(m_grid.verticalScrollBar()),
        event);
}

} // namespace vorn

// A TableGrid as the source of column and row drags and as the destination
// of drops (its other parts are in TableGrid.cpp and TableGridSelection.cpp).

#include "VornTrevani/TableGridViews/TableGrid.h"

#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGrid/TableGridPasteboard.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace vorn {

namespace geometry = tableGridGeometry;

// ----- drag and drop -----

namespace {

// The grid's own payload: the dragged indexes under `type` and the identity
// of the data shown.
std::unique_ptr<QMimeData> gridPayload(const QString& type, const IndexSet& indexes, const Uuid& dataSourceId)
{
    // The payload carries both the indexes and the identity of the data. performDrop refuses a
    // payload without the identity, and compares it to tell columns of its own data from those of
    // other data.
    auto payload = std::make_unique<QMimeData>();
    payload->setData(type, tableGridPasteboard::encodeIndexes(indexes));
    payload->setData(tableGridPasteboard::dataSourceIdType, tableGridPasteboard::encodeDataSourceId(dataSourceId));
    return payload;
}

} // namespace

// Returns null when nothing is selected or there is no model, and startDrag takes null to mean
// that no drag begins.
std::unique_ptr<QMimeData> TableGrid::makeColumnDragPayload()
{
    const IndexSet columns = selectedColumnIndexes();
    if (columns.isEmpty() || !m_model)
        return nullptr;
    auto payload = gridPayload(tableGridPasteboard::columnType, columns, m_dataId);
    // The signal comes once the grid's own formats are in place and before the drag starts, so a
    // receiver can add formats through the pointer. Ownership stays here.
    emit columnDragStarting(columns, payload.get());
    return payload;
}

// The row counterpart of makeColumnDragPayload; it emits no signal, so row drags carry just the
// grid's own formats.
std::unique_ptr<QMimeData> TableGrid::makeRowDragPayload()
{
    const IndexSet rows = selectedRowIndexes();
    if (rows.isEmpty() || !m_model)
        return nullptr;
    return gridPayload(tableGridPasteboard::rowType, rows, m_dataId);
}

void TableGrid::startDrag(std::unique_ptr<QMimeData> payload, const QRectF& imageRect, const QPointF& imageOrigin)
{
    if (!payload)
        return;
    // A snapshot of the dragged columns (rows), headers included, at 70 % opacity.
    const QRect area = imageRect.toAlignedRect().intersected(rect());
    // A pixmap of no size would be null, so an area wholly outside the widget gives one
    // transparent point instead.
    QPixmap image(area.size().isEmpty() ? QSize(1, 1) : area.size());
    image.fill(Qt::transparent);
    if (!area.isEmpty()) {
        const QPixmap snapshot = grab(area);
        QPainter painter(&image);
        painter.setOpacity(0.7);
        painter.drawPixmap(0, 0, snapshot);
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the payload, which is why it is released here.
    drag->setMimeData(payload.release());
    drag->setPixmap(image);
    // The hot spot keeps the image where it was picked up. With the cursor at (150, 40) in the
    // grid and the area starting at (100, 0), it is (50, 40).
    drag->setHotSpot((mapFromGlobal(QCursor::pos()) - area.topLeft()));
    Q_UNUSED(imageOrigin);
    // exec returns when the drag is over. If the drop is on this grid, its own drag handlers run
    // before that.
    drag->exec(Qt::MoveAction);
}

void TableGrid::beginColumnDrag()
{
    const IndexSet columns = selectedColumnIndexes();
    if (columns.isEmpty())
        return;
    const QRectF first = rectOfColumn(*gridIndexes::first(columns));
    const QRectF last = rectOfColumn(*gridIndexes::last(columns));
    // Uniting the first and last column also takes in those between, selected or not: with columns
    // 2 and 5 selected, the image shows 2 to 5.
    const QRectF united = first.united(last);
    startDrag(makeColumnDragPayload(), united.adjusted(-1, 0, 0, 0), united.topLeft());
}

void TableGrid::beginRowDrag()
{
    const IndexSet rows = selectedRowIndexes();
    if (rows.isEmpty())
        return;
    const QRectF united = rectOfRow(*gridIndexes::first(rows)).united(rectOfRow(*gridIndexes::last(rows)));
    startDrag(makeRowDragPayload(), united.adjusted(0, -1, 0, 0), united.topLeft());
}

// columnAtContentX knows nothing of the height, so the point is also tested against the column's
// full rectangle.
std::optional<int64_t> TableGrid::columnUnderGridPoint(const QPointF& point)
{
    const std::optional<int64_t> column = columnAtContentX(gridToContent(point).x());
    if (!column || !rectOfColumn(*column).contains(point))
        return std::nullopt;
    return column;
}

std::optional<int64_t> TableGrid::rowUnderGridPoint(const QPointF& point) const
{
    // Points within the top margin are not over a row, even when scrolled content lies behind it
    // at that height.
    if (point.y() <= barMargins().top())
        return std::nullopt;
    return geometry::rowAtY(gridToContent(point).y(), m_rowHeight, liveRowCount());
}

// Gives the gap at which rows would be inserted, or nullopt where no row is under the point, which
// includes the space below the last one.
std::optional<int64_t> TableGrid::rowDropIndex(const QPointF& point) const
{
    const std::optional<int64_t> row = rowUnderGridPoint(point);
    if (!row)
        return std::nullopt;
    return geometry::rowDropIndex(*row, gridToContent(point).y(), m_rowHeight);
}

Qt::DropAction TableGrid::dragEntered(const QMimeData& payload, const QPointF& point, bool fromThisGrid)
{
    // Drags from elsewhere are refused here; handleDragEnter asks dragUpdated about them
    // separately.
    if (!fromThisGrid)
        return Qt::IgnoreAction;
    // The grid's own formats are taken at once, as dragUpdated decides at each move whether a drop
    // is possible.
    if (payload.hasFormat(tableGridPasteboard::columnType) || payload.hasFormat(tableGridPasteboard::rowType))
        return Qt::MoveAction;
    if (!m_model || !m_policy)
        return Qt::IgnoreAction;
    const int64_t column = columnUnderGridPoint(point).value_or(-1);
    // For other content, -1 stands for no column or for a point in the top margin, and the row
    // count for the space below the rows. With 10 rows, a point under the last one gives row 10.
    const int64_t row = point.y() <= barMargins().top() ? -1 : rowUnderGridPoint(point).value_or(liveRowCount());
    const std::optional<Qt::DropAction> answer = m_policy->validateDrop(*this, payload, column, row);
    if (!answer || *answer == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    m_contentView->setDropColumn(column < 0 ? std::nullopt : std::optional(column));
    m_contentView->setDropRow(row < 0 ? std::nullopt : std::optional(row));
    return *answer;
}

// Answers whether a drop is possible at the point and moves the indicator to match. Column
// payloads are looked at first, then row payloads, and whatever is left is up to the policy.
Qt::DropAction TableGrid::dragUpdated(const QMimeData& payload, const QPointF& point)
{
    if (payload.hasFormat(tableGridPasteboard::columnType)) {
        const std::optional<int64_t> column = columnUnderGridPoint(point);
        if (!column)
            return Qt::IgnoreAction;
        const int64_t dropIndex = geometry::columnDropIndex(
            *column, gridToContent(point).x(), m_columnLayout.span(*column, liveColumnCount()));
        // The indexes are decoded just to see that they can be read; the answer does not depend on
        // which columns are dragged.
        const std::optional<IndexSet> dragged =
            tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::columnType));
        if (!dragged)
            return Qt::IgnoreAction;
        const bool allowed = m_model && m_columnMovesEnabled;
        // This flag makes drawIndicators paint a bar between columns and not an outline round a
        // cell.
        m_contentView->setDraggingColumnOrRow(true);
        m_contentView->setDropColumn(allowed ? std::optional(dropIndex) : std::nullopt);
        return allowed ? Qt::MoveAction : Qt::IgnoreAction;
    }
    if (payload.hasFormat(tableGridPasteboard::rowType)) {
        const std::optional<int64_t> dropIndex = rowDropIndex(point);
        if (!dropIndex)
            return Qt::IgnoreAction;
        const std::optional<IndexSet> dragged =
            tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::rowType));
        if (!dragged)
            return Qt::IgnoreAction;
        // When row moves are off, the drag is refused and the bar is taken away.
        const bool allowed = m_model && m_rowMovesEnabled;
        m_contentView->setDraggingColumnOrRow(true);
        m_contentView->setDropRow(allowed ? dropIndex : std::nullopt);
        return allowed ? Qt::MoveAction : Qt::IgnoreAction;
    }
    if (!m_model)
        return Qt::IgnoreAction;
    const int64_t column = columnUnderGridPoint(point).value_or(-1);
    const int64_t row = point.y() > barMargins().top() ? rowUnderGridPoint(point).value_or(liveRowCount()) : -1;
    m_contentView->setDraggingColumnOrRow(false);
    // Without a policy there is no answer, which counts as a refusal.
    const std::optional<Qt::DropAction> answer =
        m_policy ? m_policy->validateDrop(*this, payload, column, row) : std::nullopt;
    if (!answer || *answer == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    m_contentView->setDropColumn(column < 0 ? std::nullopt : std::optional(column));
    m_contentView->setDropRow(row < 0 ? std::nullopt : std::optional(row));
    return *answer;
}

// Clears both drop indexes. The dragging flag may keep its value, since drawIndicators paints
// nothing without an index.
void TableGrid::dragEnded()
{
    m_contentView->setDropColumn(std::nullopt);
    m_contentView->setDropRow(std::nullopt);
}

// Carries out a drop and returns whether it was taken. The position and the payload are worked out
// afresh, so nothing is relied on from the last dragUpdated.
bool TableGrid::performDrop(const QMimeData& payload, const QPointF& point)
{
    if (!payload.hasFormat(tableGridPasteboard::dataSourceIdType))
        return false;
    if (payload.hasFormat(tableGridPasteboard::columnType)) {
        const std::optional<int64_t> column = columnUnderGridPoint(point);
        if (!column)
            return false;
        const int64_t dropIndex = geometry::columnDropIndex(
            *column, gridToContent(point).x(), m_columnLayout.span(*column, liveColumnCount()));
        const std::optional<Uuid> source =
            tableGridPasteboard::decodeDataSourceId(payload.data(tableGridPasteboard::dataSourceIdType));
        // The test is on the identity of the data and not on the widget the drag came from.
        // Columns of other data go to the policy further down.
        if (m_model && source == m_dataId) {
            const std::optional<IndexSet> dragged =
                tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::columnType));
            if (!dragged || !m_columnMovesEnabled)
                return false;
            const IndexSet landed = geometry::movedRange(*dragged, dropIndex);
            // Columns dropped where they stand move nothing.
            if (landed == *dragged)
                return false;
            // The request goes out before the report that columns have moved. With direct
            // connections, the owner has therefore reordered its data by the time listeners learn
            // where the columns landed.
            emit columnsMoveRequested(*dragged, dropIndex);
            emit didMoveColumns(*dragged, landed);
            return true;
        }
        if (m_policy) {
            // A policy can give no answer at all, and the drop is then refused.
            if (const std::optional<bool> accepted = m_policy->dropExternalColumns(*this, dropIndex, payload))
                return *accepted;
        }
        return false;
    }
    if (payload.hasFormat(tableGridPasteboard::rowType)) {
        if (!m_model || !m_rowMovesEnabled)
            return false;
        const std::optional<IndexSet> dragged = tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::rowType));
        const std::optional<int64_t> dropIndex = rowDropIndex(point);
        if (!dragged || !dropIndex)
            return false;
        const IndexSet landed = geometry::movedRange(*dragged, *dropIndex);
        if (landed == *dragged)
            return false;
        emit rowsMoveRequested(*dragged, *dropIndex);
        emit didMoveRows(*dragged, landed);
        // The selection follows the rows to their new places; otherwise the old indexes would now
        // mark other rows.
        selectRows(landed, true);
        return true;
    }
    if (!m_model || !m_policy)
        return false;
    const int64_t column = columnUnderGridPoint(point).value_or(-1);
    // The same -1 and row count as in dragEntered, so the policy is given a drop in the terms it
    // validated.
    const int64_t row = point.y() <= barMargins().top() ? -1 : rowUnderGridPoint(point).value_or(liveRowCount());
    return m_policy->acceptDrop(*this, payload, column, row);
}

void TableGrid::handleDragEnter(QDragEnterEvent& event, const QPointF& point)
{
    const auto* source = qobject_cast<const QWidget*>(event.source());
    // The source is null when the drag comes from another application, so such a drag never counts
    // as the grid's own. A source inside the grid, such as a header, does.
    const bool ours = source && (source == this || isAncestorOf(source));
    dragEntered(*event.mimeData(), point, ours);
    // The grid keeps a drag of its own payloads, so that moves keep arriving
    // and each decides whether a drop is possible there, and a drag of other
    // content its owner takes where it enters. Any other drag goes on to the
    // views around the grid: a frame's table takes the data files dropped
    // on its rows.
    const QMimeData& payload = *event.mimeData();
    // The tests stop at the first that holds, so dragUpdated is asked here just for content that
    // is not the grid's own.
    const bool mayTake = payload.hasFormat(tableGridPasteboard::columnType)
        || payload.hasFormat(tableGridPasteboard::rowType) || dragUpdated(payload, point) != Qt::IgnoreAction;
    if (mayTake)
        event.acceptProposedAction();
    else
        event.ignore();
}

void TableGrid::handleDragMove(QDragMoveEvent& event, const QPointF& point)
{
    const Qt::DropAction action = dragUpdated(*event.mimeData(), point);
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    // The policy may choose another action than the proposed one, so it is set before the event is
    // accepted; acceptProposedAction would put the proposed one back.
    event.setDropAction(action);
    event.accept();
}

void TableGrid::handleDrop(QDropEvent& event, const QPointF& point)
{
    const bool done = performDrop(*event.mimeData(), point);
    // The indicators go whether or not the drop was taken, as no leave event follows a drop.
    dragEnded();
    if (done) {
        event.setDropAction(Qt::MoveAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void TableGrid::dragEnterEvent(QDragEnterEvent* event)
{
    // Events that reach the grid itself are already in its coordinates, so they need no mapping,
    // unlike those the content view forwards.
    handleDragEnter(*event, event->position());
}

void TableGrid::dragMoveEvent(QDragMoveEvent* event)
{
    handleDragMove(*event, event->position());
}

void TableGrid::dragLeaveEvent(QDragLeaveEvent* event)
{
    dragEnded();
    event->accept();
}

void TableGrid::dropEvent(QDropEvent* event)
{
    handleDrop(*event, event->position());
}

} // namespace vorn

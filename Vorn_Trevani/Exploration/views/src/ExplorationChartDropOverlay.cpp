/*
 * Lets a dragged column be dropped on one of four axis strips or on the plot itself. The overlay
 * ignores the mouse, so it watches drag events through a filter on the application and turns them
 * into dragEntered, dragMoved, dragLeft and dropped. chartDropZones supplies the strips for both
 * hit testing and painting, so what is drawn is what takes the drop. A drop on a strip emits
 * bindRequested; the plot is served by the handlers in m_plot.
 */
#include "VornTrevani/ExplorationViews/ExplorationChartDropOverlay.h"

#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

// The literals in chartDropZones follow from these two: 48 is strip plus inset, 16 is two insets
// and 96 is 48 on both sides. They have to change together.
constexpr qreal strip = 40;
constexpr qreal inset = 8;

} // namespace

// At 400 by 300 the left strip is 40 by 204 at (8, 48) and the bottom one 384 by 40 at (8, 252),
// so the side strips end where the top and bottom ones begin. At 96 or less either way no middle
// would remain, and there are no zones.
std::vector<ChartDropZone> chartDropZones(QSizeF size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    if (w <= 96 || h <= 96)
        return {};
    const QString y = QCoreApplication::translate("vorn::ExplorationChartDropOverlay", "Y Axis");
    const QString x = QCoreApplication::translate("vorn::ExplorationChartDropOverlay", "X Axis");
    return {
        {ExplorationShelfKey::left, QRectF(inset, 48, strip, h - 96), y},
        {ExplorationShelfKey::bottom, QRectF(inset, h - 48, w - 16, strip), x},
        {ExplorationShelfKey::right, QRectF(w - 48, 48, strip, h - 96), y},
        {ExplorationShelfKey::top, QRectF(inset, inset, w - 16, strip), x},
    };
}

std::optional<ExplorationShelfKey> chartDropZoneAt(QSizeF size, QPointF point)
{
    for (const ChartDropZone& zone : chartDropZones(size)) {
        const QRectF& r = zone.rect;
        // The right and bottom edges are excluded, so a point on a shared edge falls in one strip
        // only: at y 252 in the example it is the bottom strip.
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom())
            return zone.shelf;
    }
    return std::nullopt;
}

ExplorationChartDropOverlay::ExplorationChartDropOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationChartDropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Composited over the chart page (a texture): only the strips cover it.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // The parent stops the search for a drop target at the chart at the
    // latest, so a drag over the chart never reaches the window's file drop.
    if (parent)
        parent->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

ExplorationChartDropOverlay::~ExplorationChartDropOverlay()
{
    qApp->removeEventFilter(this);
}

void ExplorationChartDropOverlay::setChartMargin(const QMarginsF& margin)
{
    // No repaint is needed, as painting does not use the margin; only plotArea does.
    m_margin = margin;
}

// Margins larger than the widget give a size of zero, not a negative one, and such an area
// contains no point.
QRectF ExplorationChartDropOverlay::plotArea() const
{
    return QRectF(m_margin.left(), m_margin.top(), std::max<qreal>(0, width() - m_margin.left() - m_margin.right()),
        std::max<qreal>(0, height() - m_margin.top() - m_margin.bottom()));
}

bool ExplorationChartDropOverlay::isInsideParent(QObject* object) const
{
    QWidget* area = parentWidget();
    auto* widget = qobject_cast<QWidget*>(object);
    return area && widget && (widget == area || area->isAncestorOf(widget));
}

bool ExplorationChartDropOverlay::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sees the whole application's events, so the cheap test on the type comes first.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return false;
    if (!isVisible() || !isInsideParent(watched))
        return false;
    // isInsideParent has already established that this is a widget.
    auto* widget = static_cast<QWidget*>(watched);
    // A leave event carries neither position nor data, so it is dealt with before the cast to a
    // drop event below.
    if (type == QEvent::DragLeave) {
        dragLeft();
        return true;
    }
    auto* drag = static_cast<QDropEvent*>(event);
    // The receiver is a sibling or its descendant, never a child: map
    // through the screen.
    const QPointF point = mapFromGlobal(widget->mapToGlobal(drag->position()));
    bool takes = false;
    if (type == QEvent::DragEnter) {
        if (draggedColumns(*drag->mimeData()).empty())
            return false; // not a column: the chart's own handling applies
        dragEntered(*drag->mimeData(), point);
        // Entering is always accepted so the moves come; each move says
        // whether a drop there is taken.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    if (type == QEvent::DragMove)
        takes = dragMoved(point);
    else
        takes = dropped(*drag->mimeData(), point);
    if (takes) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
    } else {
        drag->ignore();
    }
    return true;
}

bool ExplorationChartDropOverlay::dragEntered(const QMimeData& data, QPointF point)
{
    if (draggedColumns(data).empty())
        return false;
    m_isDragActive = true;
    update();
    return dragMoved(point);
}

bool ExplorationChartDropOverlay::dragMoved(QPointF point)
{
    // Strips are tried before the plot, so they win where the two overlap.
    if (const auto shelf = chartDropZoneAt(size(), point)) {
        setActiveShelf(shelf);
        leavePlot();
        return true;
    }
    setActiveShelf(std::nullopt);
    // Without plot handlers nothing on the plot takes a column.
    if (!m_plot.drop || !plotArea().contains(point)) {
        leavePlot();
        return false;
    }
    m_isOverPlot = true;
    if (m_plot.hover)
        m_plot.hover(point);
    return true;
}

void ExplorationChartDropOverlay::dragLeft()
{
    setActiveShelf(std::nullopt);
    leavePlot();
    // The strips stay visible after the pointer leaves if setColumnDragActive has announced a
    // column drag that is still going on.
    m_isDragActive = m_isColumnDragActive;
    update();
}

void ExplorationChartDropOverlay::setColumnDragActive(bool active)
{
    m_isColumnDragActive = active;
    m_isDragActive = active;
    if (!active) {
        setActiveShelf(std::nullopt);
        leavePlot();
    }
    update();
}

bool ExplorationChartDropOverlay::dropped(const QMimeData& data, QPointF point)
{
    const std::vector<std::string> columns = draggedColumns(data);
    bool taken = false;
    if (!columns.empty()) {
        if (const auto shelf = chartDropZoneAt(size(), point)) {
            // Only the first column of a drag is used, here and on the plot.
            emit bindRequested(*shelf, columns.front());
            taken = true;
        } else if (plotArea().contains(point)) {
            // Cleared first, so leavePlot below finds nothing to leave: a drop on the plot runs
            // the drop handler without the leave handler.
            m_isOverPlot = false;
            taken = m_plot.drop && m_plot.drop(columns.front(), point);
        }
    }
    setActiveShelf(std::nullopt);
    leavePlot();
    m_isDragActive = m_isColumnDragActive;
    update();
    return taken;
}

void ExplorationChartDropOverlay::setActiveShelf(std::optional<ExplorationShelfKey> shelf)
{
    if (m_activeShelf == shelf)
        return;
    m_activeShelf = shelf;
    update();
}

void ExplorationChartDropOverlay::leavePlot()
{
    // Makes the leave handler run once for each stay over the plot, however often this is called.
    if (!m_isOverPlot)
        return;
    m_isOverPlot = false;
    if (m_plot.leave)
        m_plot.leave();
}

void ExplorationChartDropOverlay::paintEvent(QPaintEvent*)
{
    const auto zones = chartDropZones(size());
    if (!m_isDragActive || zones.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    for (const ChartDropZone& zone : zones) {
        // An empty active shelf equals no zone, so all the strips are then drawn faint.
        const bool active = m_activeShelf == zone.shelf;
        QColor fill = active ? accent : secondary;
        fill.setAlphaF(active ? 0.15f : 0.05f);
        painter.fillRect(zone.rect, fill);
        QPen pen(active ? accent : secondary);
        if (active) {
            pen.setWidthF(2);
        } else {
            QColor faint = secondary;
            faint.setAlphaF(0.3f);
            pen.setColor(faint);
            pen.setWidthF(1);
            pen.setDashPattern({4, 4});
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Drawn 1 inside the strip, so the active outline, 2 wide, stays within it.
        painter.drawRoundedRect(zone.rect.adjusted(1, 1, -1, -1), 4, 4);
        painter.setPen(active ? accent : secondary);
        // Goes by shape, not by shelf: a side strip in a chart 130 high is only 34 tall and 40
        // wide, so its label stays level.
        if (zone.rect.height() > zone.rect.width()) {
            // A side strip reads bottom to top.
            painter.save();
            painter.translate(zone.rect.center());
            painter.rotate(-90);
            // With the origin at the strip's centre and the axes turned, width and height change
            // places: a strip 40 by 204 gives a text box 204 by 40 from (-102, -20).
            const QRectF turned(-zone.rect.height() / 2, -zone.rect.width() / 2, zone.rect.height(), zone.rect.width());
            painter.drawText(turned, Qt::AlignCenter, zone.label);
            painter.restore();
        } else {
            painter.drawText(zone.rect, Qt::AlignCenter, zone.label);
        }
    }
}

} // namespace vorn

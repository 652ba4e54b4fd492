/*
 * Provides a scroll bar that paints only its knob, a helper that floats such a bar over a scroll
 * area, and a scroll area that reports how far its content is scrolled. The helper hides the
 * area's own vertical bar but keeps it as the source of range and value, tied both ways to the
 * floating one. It places the floating bar again whenever the range changes or the area or its
 * viewport is resized or shown.
 */
#include "VornTrevani/ControlsViews/ScrollViews.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

namespace vorn {

FloatingScrollBar::FloatingScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    // Scroll bars normally promise to fill their whole rectangle. This one leaves most of it
    // unpainted, so what lies beneath must be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void FloatingScrollBar::paintEvent(QPaintEvent*)
{
    // The knob only: no track, also while hovered.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (knob.isEmpty() || maximum() == minimum())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = palette().color(QPalette::Text);
    color.setAlphaF(0.35);
    const QRectF shape = QRectF(knob).adjusted(2, 2, -2, -2);
    QPainterPath path;
    // Half the shorter side rounds the ends fully: a knob 8 wide is 4 wide after the inset, with a
    // radius of 2.
    const double radius = qMin(shape.width(), shape.height()) / 2;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, color);
}

OverlayScroller::OverlayScroller(QAbstractScrollArea& area)
    : QObject(&area)
    , m_area(area)
{
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller = new FloatingScrollBar(Qt::Vertical, &area);
    m_scroller->setFixedWidth(8);
    QScrollBar* own = area.verticalScrollBar();
    // The floating scroller drives the area's own (hidden) vertical bar.
    connect(own, &QScrollBar::rangeChanged, m_scroller, &QScrollBar::setRange);
    // The two connections do not call each other endlessly, since setValue() emits only when the
    // value really changes.
    connect(own, &QScrollBar::valueChanged, m_scroller, &QScrollBar::setValue);
    connect(m_scroller, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    connect(own, &QScrollBar::rangeChanged, this, &OverlayScroller::place);
    area.installEventFilter(this);
    area.viewport()->installEventFilter(this);
    // The signals tell of later changes only, so the present state is copied by hand.
    m_scroller->setRange(own->minimum(), own->maximum());
    m_scroller->setValue(own->value());
    place();
}

bool OverlayScroller::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == &m_area || watched == m_area.viewport()) && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    return QObject::eventFilter(watched, event);
}

void OverlayScroller::place()
{
    const QScrollBar* own = m_area.verticalScrollBar();
    // The knob's length follows from the page step, which no connection above carries over.
    m_scroller->setPageStep(own->pageStep());
    m_scroller->setSingleStep(own->singleStep());
    // Over the viewport only: a table's header stays clear.
    const QRect viewport = m_area.viewport()->geometry();
    // QRect::right() is the last pixel inside, hence the + 1: a viewport 200 wide from 0 puts an 8
    // wide scroller at 192.
    m_scroller->setGeometry(viewport.right() + 1 - m_scroller->width(), viewport.top(), m_scroller->width(), viewport.height());
    m_scroller->setVisible(own->maximum() > own->minimum());
    m_scroller->raise();
}

TrackableScrollArea::TrackableScrollArea(Qt::Orientation axis, QWidget* parent)
    : QScrollArea(parent)
    , m_axis(axis)
{
    setFrameShape(QFrame::NoFrame);
    const auto report = [this] { emit offsetsChanged(contentOffset(), contentTrailingOffset()); };
    connect(axisBar(), &QScrollBar::valueChanged, this, report);
    // A change of size can move the trailing offset while the value stays, so the range is watched
    // too.
    connect(axisBar(), &QScrollBar::rangeChanged, this, report);
}

QScrollBar* TrackableScrollArea::axisBar() const
{
    return m_axis == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

// Zero at the start and negative once scrolled: 30 pixels down gives -30.
double TrackableScrollArea::contentOffset() const
{
    return -axisBar()->value();
}

// What is left beyond the visible part: content of 500 in a viewport of 200, scrolled by 120,
// leaves 180, and 0 at the end. Content shorter than the viewport gives a negative number.
double TrackableScrollArea::contentTrailingOffset() const
{
    const QWidget* content = widget();
    if (!content)
        return 0;
    const int extent = m_axis == Qt::Vertical ? content->height() : content->width();
    const int visible = m_axis == Qt::Vertical ? viewport()->height() : viewport()->width();
    return extent - axisBar()->value() - visible;
}

} // namespace vorn

#include "VornTrevani/ControlsViews/ScrollViews.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

namespace vorn {

FloatingScrollBar::FloatingScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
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
    const double radius = qMin(shape.width(), shape.height()) / 2;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, color);
}

OverlayScrollArea::OverlayScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller = new FloatingScrollBar(Qt::Vertical, this);
    m_scroller->setFixedWidth(8);
    // The floating scroller drives the area's own (hidden) vertical bar.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, m_scroller, &QScrollBar::setRange);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_scroller, &QScrollBar::setValue);
    connect(m_scroller, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &OverlayScrollArea::placeScroller);
}

void OverlayScrollArea::placeScroller()
{
    m_scroller->setPageStep(verticalScrollBar()->pageStep());
    m_scroller->setSingleStep(verticalScrollBar()->singleStep());
    m_scroller->setGeometry(width() - m_scroller->width(), 0, m_scroller->width(), height());
    m_scroller->setVisible(verticalScrollBar()->maximum() > verticalScrollBar()->minimum());
    m_scroller->raise();
}

void OverlayScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeScroller();
}

bool OverlayScrollArea::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        placeScroller();
    return handled;
}

TrackableScrollArea::TrackableScrollArea(Qt::Orientation axis, QWidget* parent)
    : QScrollArea(parent)
    , m_axis(axis)
{
    setFrameShape(QFrame::NoFrame);
    const auto report = [this] { emit offsetsChanged(contentOffset(), contentTrailingOffset()); };
    connect(axisBar(), &QScrollBar::valueChanged, this, report);
    connect(axisBar(), &QScrollBar::rangeChanged, this, report);
}

QScrollBar* TrackableScrollArea::axisBar() const
{
    return m_axis == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

double TrackableScrollArea::contentOffset() const
{
    return -axisBar()->value();
}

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

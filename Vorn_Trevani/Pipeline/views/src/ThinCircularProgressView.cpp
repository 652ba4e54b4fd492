/*
 * Draws a faint circular track with an arc on top: the completed fraction, or a turning quarter
 * circle when no progress is known, plus a task count in the middle. The setters store their value
 * and request a repaint, and paintEvent works from what is stored. The m_spin timer advances the
 * angle; updateSpin reconsiders it whenever progress or visibility changes.
 */
#include "VornTrevani/PipelineViews/ThinCircularProgressView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {
constexpr int spinStepMs = 25; // 40 steps a second: one turn per second
constexpr int spinStepDegrees = 9;
} // namespace

ThinCircularProgressView::ThinCircularProgressView(QWidget* parent, qreal size, qreal lineWidth)
    : QWidget(parent)
    , m_size(size)
    , m_lineWidth(lineWidth)
    , m_tint(palette().color(QPalette::Highlight))
{
    setFixedSize(sizeHint());
    m_spin.setInterval(spinStepMs);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + spinStepDegrees) % 360;
        update();
    });
}

QSize ThinCircularProgressView::sizeHint() const
{
    const int edge = int(std::ceil(m_size));
    return {edge, edge};
}

void ThinCircularProgressView::setProgress(std::optional<double> progress)
{
    if (progress)
        progress = std::clamp(*progress, 0.0, 1.0);
    m_progress = progress;
    updateSpin();
    update();
}

void ThinCircularProgressView::setTaskCount(int count)
{
    m_taskCount = count;
    update();
}

void ThinCircularProgressView::setTint(const QColor& tint)
{
    m_tint = tint;
    update();
}

void ThinCircularProgressView::setAppearance(double appearance)
{
    m_appearance = std::clamp(appearance, 0.0, 1.0);
    update();
}

void ThinCircularProgressView::updateSpin()
{
    // Spins only while indeterminate and shown.
    if (!m_progress && isVisible())
        m_spin.start();
    else
        m_spin.stop();
}

// Qt also sends show and hide events when a parent window is shown or hidden, so the timer does
// not go on running behind a hidden window.
void ThinCircularProgressView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateSpin();
}

void ThinCircularProgressView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateSpin();
}

void ThinCircularProgressView::paintEvent(QPaintEvent*)
{
    if (m_appearance <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_appearance < 1) {
        const QPointF centre = QRectF(rect()).center();
        painter.setOpacity(m_appearance);
        // Scales about the centre; without the two shifts the ring would shrink towards the top
        // left corner.
        painter.translate(centre);
        painter.scale(m_appearance, m_appearance);
        painter.translate(-centre);
    }
    // A pen is centred on its path. With size 12 and width 2 the ellipse is 10 across and its
    // stroke just fills the 12.
    const qreal inset = m_lineWidth / 2;
    const QRectF ring(inset, inset, m_size - m_lineWidth, m_size - m_lineWidth);
    QColor track = m_tint;
    track.setAlphaF(0.2);
    painter.setPen(QPen(track, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);

    // Both arcs run clockwise because their spans are negative: a progress of 0.25 spans -1440
    // sixteenths, from the top to three o'clock.
    painter.setPen(QPen(m_tint, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt's angles are counter-clockwise in sixteenths of a degree.
    if (m_progress)
        painter.drawArc(ring, 90 * 16, int(-*m_progress * 360 * 16));
    else
        painter.drawArc(ring, (90 - m_angle) * 16, -90 * 16);

    if (m_taskCount >= 2) {
        QFont font = painter.font();
        // Half the ring's size, but at least 6 pixels; a ring of 12 lands exactly on that floor.
        font.setPixelSize(std::max(6, int(m_size * 0.5)));
        font.setWeight(QFont::Medium);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_taskCount));
    }
}

} // namespace vorn

#include "VornTrevani/PipelineViews/TransitionText.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace vorn {

TransitionText::TransitionText(Motion motion, QWidget* parent)
    : QWidget(parent)
    , m_kind(motion)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setTiming(250, [curve = QEasingCurve(QEasingCurve::InOutQuad)](double seconds) {
        return curve.valueForProgress(std::clamp(seconds / 0.25, 0.0, 1.0));
    });
    m_motion.setStartValue(0.0);
    m_motion.setEndValue(1.0);
    connect(&m_motion, &QVariantAnimation::valueChanged, this, [this] {
        m_position = m_curve(m_motion.currentTime() / 1000.0);
        update();
    });
    connect(&m_motion, &QVariantAnimation::finished, this, [this] {
        m_position = 1;
        m_leaving.clear();
        update();
    });
}

void TransitionText::setTiming(int durationMs, std::function<double(double)> curve)
{
    m_motion.setDuration(std::max(1, durationMs));
    m_curve = std::move(curve);
}

void TransitionText::setText(const QString& text)
{
    if (text == m_text)
        return;
    const bool moving = isMoving();
    // A change while one is under way starts from what shows most.
    m_leaving = moving && m_position < 0.5 ? m_leaving : m_text;
    m_text = text;
    updateToolTip();
    updateGeometry();
    if (!isVisible()) {
        m_motion.stop();
        m_leaving.clear();
        m_position = 1;
        update();
        return;
    }
    m_position = 0;
    m_motion.stop();
    m_motion.start();
    update();
}

void TransitionText::setWidestText(const QString& text)
{
    if (text == m_widest)
        return;
    m_widest = text;
    updateGeometry();
}

QSize TransitionText::sizeHint() const
{
    // Rounded up from the real advance: painting cuts a text whose advance
    // is a fraction wider than the room, which the rounded integer advance
    // would leave it half the time.
    return {std::max(textWidth(font(), m_text), textWidth(font(), m_widest)), fontMetrics().height()};
}

QSize TransitionText::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void TransitionText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void TransitionText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        updateToolTip();
    }
}

void TransitionText::updateToolTip()
{
    // The whole text where it is cut.
    setToolTip(textFits(font(), m_text, width()) ? QString() : m_text);
}

void TransitionText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setPen(palette().color(foregroundRole()));
    const auto draw = [&](const QString& text, double offset, double opacity) {
        if (text.isEmpty() || opacity <= 0)
            return;
        painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        const QRectF line = QRectF(rect()).translated(0, offset);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(text, Qt::ElideRight, width()));
    };
    if (!isMoving() || m_position >= 1) {
        draw(m_text, 0, 1);
        return;
    }
    const double p = m_position;
    if (m_kind == Motion::push) {
        // The old line goes down and out, the new one comes down from above.
        draw(m_leaving, p * height(), 1 - p);
        draw(m_text, (p - 1) * height(), p);
    } else {
        draw(m_leaving, 0, 1 - p);
        draw(m_text, 0, p);
    }
}

} // namespace vorn

/*
 * Shows a short puff of smoke at a point of a widget and removes itself. show() places the effect,
 * then an animation drives m_progress from 0 to 1, and each change repaints through paintEvent.
 * The caller need not delete the result and must not count on it after the animation ends.
 */
#include "VornTrevani/ChangeHistoryViews/PoofEffect.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace vorn {

PoofEffect::PoofEffect(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PoofEffect"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(extent, extent);
}

PoofEffect* PoofEffect::show(QWidget* parent, const QPoint& centre)
{
    auto* effect = new PoofEffect(parent);
    effect->move(centre - QPoint(extent / 2, extent / 2));
    // The static show() hides the one inherited from QWidget, hence the qualified call.
    effect->QWidget::show();
    effect->raise();
    auto* animation = new QVariantAnimation(effect);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(animation, &QVariantAnimation::valueChanged, effect, [effect](const QVariant& value) {
        effect->m_progress = value.toDouble();
        effect->update();
    });
    // The animation is a child of the effect, so it cannot outlive the object its lambda writes
    // to.
    connect(animation, &QVariantAnimation::finished, effect, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return effect;
}

void PoofEffect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor smoke = palette().color(QPalette::Mid);
    smoke.setAlphaF(0.75 * (1 - m_progress));
    painter.setBrush(smoke);
    // Six puffs around the middle drift out and swell as they fade.
    const QPointF centre(extent / 2.0, extent / 2.0);
    // An outer puff reaches 15 from the middle at first (6 + 9) and about 40 at the end (24 + 16).
    const double spread = 6 + 18 * m_progress;
    const double puff = 9 + 7 * m_progress;
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3 + 0.4;
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * spread, puff, puff);
    }
    painter.drawEllipse(centre, puff * 0.9, puff * 0.9);
}

} // namespace vorn

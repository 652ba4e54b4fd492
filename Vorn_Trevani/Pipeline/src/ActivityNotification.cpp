#include "VornTrevani/Pipeline/ActivityNotification.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace vorn::activityNotification {

// An underdamped spring of unit mass released at 0 towards 1: its stiffness
// makes one undamped period last the response, its damping is the fraction
// of the critical one.
double Spring::position(double seconds) const
{
    if (seconds <= 0)
        return 0;
    if (seconds >= settleSeconds())
        return 1;
    const double natural = 2 * std::numbers::pi / response;
    const double decay = dampingFraction * natural;
    const double wd = natural * std::sqrt(1 - dampingFraction * dampingFraction);
    return 1 - std::exp(-decay * seconds) * (std::cos(wd * seconds) + decay / wd * std::sin(wd * seconds));
}

double Spring::settleSeconds() const
{
    // The envelope of the oscillation, e^(-ζω t) / sqrt(1 - ζ²), falls below 0.001.
    const double envelope = 1 / std::sqrt(1 - dampingFraction * dampingFraction);
    return std::log(1000 * envelope) / (dampingFraction * 2 * std::numbers::pi / response);
}

double springPosition(double seconds)
{
    return overlaySpring.position(seconds);
}

double springSettleSeconds()
{
    return overlaySpring.settleSeconds();
}

QEasingCurve easeInEaseOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

std::optional<ActivityNotificationContent> frameOverlayContent(const std::vector<ActivityTaskPtr>& tasks)
{
    if (tasks.empty() || !dynamic_cast<const CheckpointActivityTask*>(tasks.front().get()))
        return std::nullopt;
    return ActivityNotificationContent {QCoreApplication::translate("vorn::ActivityNotification", "Optimizing Dataset"),
        QCoreApplication::translate("vorn::ActivityNotification", "Improving performance..."),
        QStringLiteral("bolt.fill"), false};
}

QPoint panelOrigin(const std::optional<QRect>& anchorOnScreen, const QRect& screen)
{
    const QSize panel(panelWidth, cardHeight);
    if (anchorOnScreen && !anchorOnScreen->isEmpty()) {
        // QRect::center() rounds down for even widths; the midpoint is exact in doubles.
        const double midX = anchorOnScreen->x() + anchorOnScreen->width() / 2.0;
        return {static_cast<int>(std::lround(midX - panel.width() / 2.0)), anchorOnScreen->y() - anchorGap - panel.height()};
    }
    return {screen.x() + (screen.width() - panel.width()) / 2, screen.y() + (screen.height() - panel.height()) / 2};
}

QRect overlayCardRect(const QSize& hostSize)
{
    const int centreX = hostSize.width() / 2;
    const int centreY = hostSize.height() / 2 - overlayRaise;
    return {centreX - overlayWidth / 2, centreY - cardHeight / 2, overlayWidth, cardHeight};
}

} // namespace vorn::activityNotification

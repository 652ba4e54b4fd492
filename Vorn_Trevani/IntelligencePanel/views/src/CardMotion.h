#pragma once
// The timing curves of the panel's animations, as cubic Béziers: the
// standard ease-in-ease-out (0.42, 0, 0.58, 1), ease-out (0, 0, 0.58, 1) and
// ease-in (0.42, 0, 1, 1).

#include <QEasingCurve>

namespace vorn {

[[nodiscard]] inline QEasingCurve bezierCurve(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}
[[nodiscard]] inline QEasingCurve easeInEaseOut() { return bezierCurve(0.42, 0, 0.58, 1); }
[[nodiscard]] inline QEasingCurve easeOut() { return bezierCurve(0, 0, 0.58, 1); }
[[nodiscard]] inline QEasingCurve easeIn() { return bezierCurve(0.42, 0, 1, 1); }

} // namespace vorn

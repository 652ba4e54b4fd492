#include "VornTrevani/Canvas/EdgeScrolling.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double margin = 30;

// One axis: the new origin of [low, high] for the pointer at p, clamped to
// [0, surface - (high - low)].
double scrolledOrigin(double p, double low, double high, double surface)
{
    double origin = low;
    if (p < low + margin)
        origin = low - edgeScrollStep(std::abs(p - low));
    else if (p > high - margin)
        origin = low + edgeScrollStep(std::abs(p - high));
    origin = std::min(origin, surface - (high - low));
    return std::max(origin, 0.0);
}

} // namespace

double edgeScrollStep(double distance)
{
    const double ratio = (margin - distance) / margin;
    if (ratio < 1)
        return std::max(ratio, 0.0) * 25 + 5;
    return margin;
}

QPointF edgeScrolledOrigin(QPointF pointer, const QRectF& visible, QSizeF surface)
{
    return {scrolledOrigin(pointer.x(), visible.left(), visible.right(), surface.width()),
        scrolledOrigin(pointer.y(), visible.top(), visible.bottom(), surface.height())};
}

} // namespace vorn

/*
 * Computes where new content goes on the canvas: a named part of a rectangle, or a default place
 * based on what is visible.
 */
#include "VornTrevani/Canvas/CanvasPlacement.h"

#include <algorithm>

namespace vorn {

QRectF copyRect(const QRectF& rect, CopyMode mode)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    switch (mode) {
    case CopyMode::Full: return rect;
    case CopyMode::Center: return {x + 0.2 * w, y + 0.2 * h, 0.6 * w, 0.6 * h};
    case CopyMode::HalfTop: return {x, y, w, 0.5 * h};
    case CopyMode::HalfLeft: return {x, y, 0.5 * w, h};
    case CopyMode::HalfRight: return {x + 0.5 * w, y, 0.5 * w, h};
    case CopyMode::HalfBottom: return {x, y + 0.5 * h, w, 0.5 * h};
    case CopyMode::QuarterTopLeft: return {x, y, 0.5 * w, 0.5 * h};
    case CopyMode::QuarterTopRight: return {x + 0.5 * w, y, 0.5 * w, 0.5 * h};
    case CopyMode::QuarterBottomLeft: return {x, y + 0.5 * h, 0.5 * w, 0.5 * h};
    case CopyMode::QuarterBottomRight: return {x + 0.5 * w, y + 0.5 * h, 0.5 * w, 0.5 * h};
    }
    return rect;
}

QRectF placementRect(const std::optional<QRectF>& visible)
{
    constexpr QPointF middle{5000, 5000};
    // With nothing known to be visible, the result is 1400 by 900 around the middle, starting at
    // (4300, 4550).
    if (!visible)
        return {middle.x() - 700, middle.y() - 450, 1400, 900};
    // The smallest size allowed: 60 percent of 1400 by 900, which is 840 by 540.
    const QRectF minimum = copyRect({0, 0, 1400, 900}, CopyMode::Center);
    const QRectF centre = copyRect(*visible, CopyMode::Center);
    if (centre.isEmpty()) {
        QRectF result({}, minimum.size());
        result.moveCenter(middle);
        return result;
    }
    // Too small a side grows right or down from the fixed top left. A visible 1000 by 1000 at the
    // origin gives (200, 200) sized 840 by 600.
    return {centre.topLeft(), QSizeF(std::max(centre.width(), minimum.width()), std::max(centre.height(), minimum.height()))};
}

} // namespace vorn

#include "VornTrevani/Window/WindowPlacement.h"

#include <algorithm>
#include <optional>

namespace vorn {

QRect centeredWindowFrame(const QRect& visibleArea, const QRect& frame)
{
    // Centres are computed in doubles: QRect::center() rounds towards the
    // top left for even sizes.
    const double midX = visibleArea.x() + visibleArea.width() * 0.5;
    const double midY = visibleArea.y() + visibleArea.height() * 0.5;
    const int x = std::max(visibleArea.left(), static_cast<int>(midX - frame.width() * 0.5));
    // Top edge first (the lower bound in Qt's coordinates), so that it wins.
    int y = static_cast<int>(midY - frame.height() * 0.5);
    y = std::min(y, visibleArea.y() + visibleArea.height() - frame.height());
    y = std::max(y, visibleArea.top());
    return QRect(x, y, frame.width(), frame.height());
}

QSize fittedWindowSize(const QRect& visibleArea, const QSize& wanted, const QMargins& frameMargins)
{
    const int roomWidth = visibleArea.width() - frameMargins.left() - frameMargins.right();
    const int roomHeight = visibleArea.height() - frameMargins.top() - frameMargins.bottom();
    return QSize(std::max(1, std::min(wanted.width(), roomWidth)), std::max(1, std::min(wanted.height(), roomHeight)));
}

QSize minimumWindowSize(const QSize& layoutMinimum, const QSize& firstSize)
{
    return layoutMinimum.expandedTo(QSize(1, 1)).boundedTo(largestMinimumWindowSize).boundedTo(firstSize);
}

QRect cascadedWindowFrame(const QRect& visibleArea, const QRect& frame, const QList<QPoint>& taken, int step,
    const QSize& minimumSize)
{
    // Corners a few pixels apart are the same place to the eye.
    const auto isTaken = [&taken](const QPoint& corner) {
        return std::any_of(taken.begin(), taken.end(),
            [&corner](const QPoint& other) { return (other - corner).manhattanLength() <= 4; });
    };
    // The frame at `corner`, cut back to the area; none when that is too small.
    const auto placed = [&](const QPoint& corner) -> std::optional<QRect> {
        const QSize room(visibleArea.right() + 1 - corner.x(), visibleArea.bottom() + 1 - corner.y());
        const QSize size = frame.size().boundedTo(room);
        if (size.width() < minimumSize.width() || size.height() < minimumSize.height())
            return std::nullopt;
        return QRect(corner, size);
    };
    if (!isTaken(frame.topLeft()))
        return frame;
    const QPoint diagonal(std::max(step, 1), std::max(step, 1));
    for (const QPoint& start : {frame.topLeft() + diagonal, visibleArea.topLeft()})
        for (QPoint corner = start; const std::optional<QRect> candidate = placed(corner); corner += diagonal)
            if (!isTaken(corner))
                return *candidate;
    return frame;
}

} // namespace vorn

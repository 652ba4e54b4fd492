#include "VornTrevani/Window/WindowPlacement.h"

#include <algorithm>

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

} // namespace vorn

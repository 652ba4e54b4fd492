/*
 * Keeps top-level windows, frame included, inside the screen's available area.
 * placeInsideAvailableArea sizes and centres a window, while keepInsideAvailableArea only moves or
 * shrinks one that sticks out; both rely on fittedInside and windowFrameMargins. Before a window
 * shows, its frame can only be estimated, so both leave a FirstShowPlacement behind that corrects
 * the place after the first show.
 */
#include "VornTrevani/ControlsViews/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vorn {

namespace {

QScreen* screenOf(const QWidget& window)
{
    // The screen under the window's centre wins, so a window across two screens belongs to the one
    // holding its middle. The result can still be null when there is no screen.
    if (QScreen* screen = QGuiApplication::screenAt(window.geometry().center()))
        return screen;
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

void moveInside(QWidget& window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QMargins frame = windowFrameMargins(window);
    // The contents' rectangle: the window manager frames it where it is.
    const QRect wanted = fittedInside(window.geometry().marginsAdded(frame), screen->availableGeometry()).marginsRemoved(frame);
    // The minimum size wins over the area: a window that can't shrink enough may still reach past
    // it.
    if (wanted != window.geometry())
        window.setGeometry(QRect(wanted.topLeft(), wanted.size().expandedTo(window.minimumSize())));
}

// Once the window shows and the window manager has framed it, it is moved
// inside again with the frame measured.
class FirstShowPlacement final : public QObject {
public:
    explicit FirstShowPlacement(QWidget& window)
        : QObject(&window)
        , m_window(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            // The move waits for the event loop, as the frame isn't measured yet while the show
            // event is being handled.
            QTimer::singleShot(0, m_window, [window = m_window] {
                if (window)
                    moveInside(*window);
            });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

QRect fittedInside(QRect frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    // Shrinking comes first: std::clamp needs its upper bound to be no lower than the lower one,
    // which a frame larger than the area would break.
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    // In an area 1000 wide from 0, a frame 300 wide at 900 moves to 700. Left plus width is used
    // because QRect::right() is one less.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
    return frame;
}

QMargins windowFrameMargins(const QWidget& window)
{
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible()) {
        const QMargins measured = handle->frameMargins();
        // All-zero margins count as not measured, and the estimate below is used.
        if (!measured.isNull())
            return measured;
    }
    // Not framed yet: a title bar as the style draws one, and a thin border.
    const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 24);
    constexpr int border = 4;
    // A title bar of 30 gives 34 on top and 4 on the other sides.
    return {border, title + border, border, border};
}

void placeInsideAvailableArea(QWidget& window, QSize wanted, const QWidget* near)
{
    // near only chooses the screen; the window is centred on that screen, not over near.
    QScreen* screen = near ? screenOf(*near->window()) : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QMargins frame = windowFrameMargins(window);
    // Placed with its frame, then stripped of it, since setGeometry takes the contents' rectangle:
    // 400 by 300 with margins of 4, 34, 4 and 4 is fitted as 408 by 338.
    QRect placed(QPoint(), wanted.grownBy(frame));
    placed.moveCenter(area.center());
    placed = fittedInside(placed, area).marginsRemoved(frame);
    window.setGeometry(QRect(placed.topLeft(), placed.size().expandedTo(window.minimumSize())));
    // A window already visible had its frame measured above, if the platform reports one.
    if (!window.isVisible())
        new FirstShowPlacement(window);
}

void keepInsideAvailableArea(QWidget& window)
{
    moveInside(window);
    if (!window.isVisible())
        new FirstShowPlacement(window);
}

} // namespace vorn

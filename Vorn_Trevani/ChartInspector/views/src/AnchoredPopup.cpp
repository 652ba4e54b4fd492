/*
 * Shows a content widget in a pop-up window centred over an anchor widget, above it where that
 * fits. showAtAnchor sizes the frame, places it, watches the windows of the combo boxes inside and
 * then shows it. That watch lets eventFilter tell keyPressEvent when a cancel key has just closed
 * an inner list.
 */
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn::inspector {

AnchoredPopup::AnchoredPopup(QWidget* content, QWidget* anchor)
    : QFrame(anchor, Qt::Popup)
    , m_content(content)
    , m_anchor(anchor)
{
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_WindowPropagation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Holds the window at the layout's size hint, so it follows the content as that grows or
    // shrinks.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
}

void AnchoredPopup::refit()
{
    if (layout())
        layout()->activate();
    adjustSize();
}

void AnchoredPopup::showAtAnchor()
{
    refit();
    if (m_anchor) {
        const QSize size = sizeHint().expandedTo(minimumSizeHint());
        const QPoint anchorTop = m_anchor->mapToGlobal(QPoint(0, 0));
        const QScreen* screen = m_anchor->screen();
        const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 15, 1 << 15));
        const int centredX = anchorTop.x() + m_anchor->width() / 2 - size.width() / 2;
        // For an anchor at x = 10, 72 wide, and a popup 200 wide, the centred x is -54 and becomes
        // 0 on a screen starting at 0. The inner max keeps the upper bound from falling below the
        // lower, which std::clamp requires, when the popup is wider than the screen.
        const int x = std::clamp(centredX, available.left(), std::max(available.left(), available.right() - size.width()));
        // Above the control where the screen has room, else below it.
        int y = anchorTop.y() - size.height() - 4;
        if (y < available.top())
            y = anchorTop.y() + m_anchor->height() + 4;
        move(x, y);
    }
    // Each pop-up list inside: its Escape closes it, and Qt then hands
    // the same key press to this popup, which would close as well.
    for (QComboBox* list : findChildren<QComboBox*>())
        list->view()->window()->installEventFilter(this);
    // Read before show, so calling this again on an open popup moves it without a second shown
    // signal.
    const bool wasVisible = isVisible();
    show();
    raise();
    if (!wasVisible)
        Q_EMIT shown();
}

void AnchoredPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

void AnchoredPopup::keyPressEvent(QKeyEvent* event)
{
    if (m_innerListJustClosed && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool AnchoredPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        m_innerListJustClosed = true;
        // The flag lasts until the event loop's next turn: long enough for the same key press,
        // while a later one closes the popup.
        QTimer::singleShot(0, this, [this] { m_innerListJustClosed = false; });
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vorn::inspector

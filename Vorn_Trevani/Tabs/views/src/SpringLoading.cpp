/*
 * Activates a widget when a drag rests on it: the target blinks while a one-shot timer runs, and
 * the timer's end calls the activation callback. The object filters its target's events and turns
 * drag enter, leave and drop into entered and exited. It paints nothing itself: it asks the target
 * to update, and highlightOpacity gives the strength of the blink.
 */
#include "VornTrevani/TabsViews/SpringLoading.h"

#include <QDragEnterEvent>
#include <QWidget>

namespace vorn {

SpringLoading::SpringLoading(QWidget* target, std::function<Options()> onEntered, std::function<void()> onActivated)
    : QObject(target)
    , m_target(target)
    , m_onEntered(std::move(onEntered))
    , m_onActivated(std::move(onActivated))
{
    // One loop fades from 1.0 to 0.2 in blinkHalfMs and back in the same time, so successive loops
    // join without a jump.
    m_blink.setDuration(2 * blinkHalfMs);
    m_blink.setKeyValueAt(0, 1.0);
    m_blink.setKeyValueAt(0.5, 0.2);
    m_blink.setKeyValueAt(1, 1.0);
    m_blink.setLoopCount(-1);
    connect(&m_blink, &QVariantAnimation::valueChanged, this, [this] {
        if (m_target)
            m_target->update();
    });
    m_activation.setSingleShot(true);
    m_activation.setInterval(activationDelayMs);
    connect(&m_activation, &QTimer::timeout, this, &SpringLoading::activated);
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

double SpringLoading::highlightOpacity() const
{
    if (!m_isAnimating)
        return 0;
    return m_blink.state() == QAbstractAnimation::Running ? m_blink.currentValue().toDouble() : 1.0;
}

// A repeated enter during the highlight returns none and leaves the timer running, so the delay
// counts from the first. An answer other than enabled cancels a running highlight.
SpringLoading::Options SpringLoading::entered()
{
    const Options options = m_onEntered ? m_onEntered() : Options::none;
    if (options == Options::enabled) {
        if (m_isAnimating)
            return Options::none;
        startHighlight();
        m_activation.start();
        return Options::enabled;
    }
    stopHighlight();
    return options;
}

void SpringLoading::exited()
{
    stopHighlight();
}

void SpringLoading::activated()
{
    // Stopped first, so the callback already finds isAnimating false.
    stopHighlight();
    if (m_onActivated)
        m_onActivated();
}

void SpringLoading::startHighlight()
{
    m_isAnimating = true;
    m_blink.start();
    if (m_target)
        m_target->update();
}

void SpringLoading::stopHighlight()
{
    m_blink.stop();
    m_activation.stop();
    m_isAnimating = false;
    if (m_target)
        m_target->update();
}

bool SpringLoading::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        entered();
        // Accepted so that moves and the leave arrive; the drop is never taken.
        enter->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove:
        static_cast<QDragMoveEvent*>(event)->accept();
        return true;
    case QEvent::DragLeave:
        exited();
        return true;
    case QEvent::Drop:
        // Stops the timer too, so a drop before the delay is over activates nothing.
        exited();
        static_cast<QDropEvent*>(event)->ignore();
        return true;
    default:
        return false;
    }
}

} // namespace vorn

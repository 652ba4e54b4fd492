#include "VornTrevani/ControlsViews/ClosingKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace vorn {

namespace {

// Sees the key presses that reach the window itself: the ones its focused
// control and that control's parents left alone.
class EscapeCloser final : public QObject {
public:
    explicit EscapeCloser(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            event->accept();
            m_window.close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
};

} // namespace

void closeOnEscape(QWidget& window)
{
    // Once per window (the closer has no meta-object of its own to find it by).
    static const char* const installed = "vornClosesOnEscape";
    if (window.property(installed).toBool())
        return;
    window.setProperty(installed, true);
    new EscapeCloser(window);
}

void closeOnEscapeAndCloseKey(QWidget& window)
{
    closeOnEscape(window);
    auto* close = new QShortcut(QKeySequence::Close, &window);
    close->setObjectName(QStringLiteral("closeWindowShortcut"));
    QObject::connect(close, &QShortcut::activated, &window, &QWidget::close);
}

} // namespace vorn

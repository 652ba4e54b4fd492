#pragma once
// KeyDownMonitor runs an action whenever a given key is pressed anywhere in
// the application (whichever window or widget has the keyboard), at most once
// per throttle interval: the first press acts at once, and presses during
// the interval act once more when it ends. The action decides whether the
// key is meant for it (the filter field checks its own focus). It watches
// for as long as it lives.
//
// Main thread only.

#include <QObject>
#include <QTimer>

#include <functional>

namespace vorn {

class KeyDownMonitor : public QObject {
    Q_OBJECT

public:
    KeyDownMonitor(Qt::Key key, int throttleMs, std::function<void()> action, QObject* parent = nullptr);
    ~KeyDownMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act();

    Qt::Key m_key;
    std::function<void()> m_action;
    QTimer m_interval;
    bool m_pending = false;
};

} // namespace vorn

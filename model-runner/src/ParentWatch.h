#pragma once
// Ends the runner with the application that started it, however the
// application ends (quit, a signal, a crash): the runner is started detached
// (it outlives a restart of its own client), so the kernel would otherwise
// hand it to init and it would keep the model in memory until its idle exit.
//
// Watches the process through a pidfd, which becomes readable when the
// process ends and never names another process that took its number; where
// the kernel has none (before 5.3), it asks every half second whether the
// process still exists.
//
// Main thread only.

#include <CVornCore/Support/OwnedDescriptor.h>

#include <QObject>
#include <QTimer>

#include <sys/types.h>

class QSocketNotifier;

namespace vorn::modelrunner {

class ParentWatch final : public QObject {
    Q_OBJECT

public:
    explicit ParentWatch(pid_t parent, QObject* parent_ = nullptr);
    ~ParentWatch() override;

    // Whether the process was gone already when the watch began.
    [[nodiscard]] bool parentIsGone() const noexcept { return m_gone; }

signals:
    void parentEnded();

private:
    void ended();

    pid_t m_parent;
    cvorn::OwnedDescriptor m_pidfd;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_poll;
    bool m_gone = false;
};

} // namespace vorn::modelrunner

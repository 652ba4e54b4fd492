/*
 * Settles in the constructor how the parent's end is learnt: already gone, a notifier on a pidfd,
 * or a polling timer. The latter two meet in ended(), where m_gone lets parentEnded() go out once.
 */
#include "ParentWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorn::modelrunner {

namespace {

bool exists(pid_t pid)
{
    // Signal 0 sends nothing; EPERM means the process is there but may not be signalled.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

ParentWatch::ParentWatch(pid_t parent, QObject* parent_)
    : QObject(parent_)
    , m_parent(parent)
{
#ifdef SYS_pidfd_open
    m_pidfd.reset(int(::syscall(SYS_pidfd_open, parent, 0)));
#endif
    if (!m_pidfd.isOpen() && errno == ESRCH) {
        // No signal here: nobody can be connected yet, so the creator asks parentIsGone().
        m_gone = true;
        return;
    }
    if (m_pidfd.isOpen()) {
        m_notifier = new QSocketNotifier(m_pidfd.get(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ParentWatch::ended);
        return;
    }
    if (!exists(parent)) {
        m_gone = true;
        return;
    }
    m_poll.setInterval(500);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (!exists(m_parent))
            ended();
    });
    m_poll.start();
}

ParentWatch::~ParentWatch() = default;

void ParentWatch::ended()
{
    if (m_gone)
        return;
    m_gone = true;
    m_poll.stop();
    if (m_notifier)
        m_notifier->setEnabled(false);
    emit parentEnded();
}

} // namespace vorn::modelrunner

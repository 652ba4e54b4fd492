#include "DetachedWork.h"

#include <algorithm>
#include <iterator>

namespace cvorn {

DetachedWork::~DetachedWork()
{
    std::list<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        threads = std::move(m_threads);
        while (!m_idle.empty())
            wake(Idle::oldest);
    }
    for (std::thread& thread : threads)
        thread.join();
}

void DetachedWork::start(std::function<void()> body)
{
    std::unique_lock lock(m_mutex);
    // Each idle, woken or finishing thread takes one work: only as many
    // works wait as there are such threads to take them, and a work beyond
    // that gets a new thread.
    const bool taken = m_pending.size() < m_idle.size() + m_woken + m_finishing;
    m_pending.push_back(std::move(body));
    if (taken) {
        // A thread coming back (a finishing or woken one) takes the work;
        // past those, the thread idle the shortest time.
        if (m_pending.size() > m_woken + m_finishing && !m_idle.empty())
            wake(Idle::newest);
        return;
    }
    try {
        m_threads.emplace_back([this] { serve(); });
    } catch (...) {
        m_pending.pop_back();
        throw;
    }
}

void DetachedWork::finishing()
{
    std::lock_guard lock(m_mutex);
    ++m_finishing;
}

void DetachedWork::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_pending.empty()) {
            std::function<void()> body = std::move(m_pending.front());
            m_pending.pop_front();
            lock.unlock();
            body();
            // What the work holds (a connection, its database) goes before
            // the thread is counted idle.
            body = nullptr;
            lock.lock();
            if (m_finishing > 0)
                --m_finishing;
            continue;
        }
        if (m_stopping || m_idle.size() >= maximumIdleThreads)
            break;
        if (!m_ended.empty()) {
            joinEnded(lock);
            continue;
        }
        Waiter waiter;
        m_idle.push_back(&waiter);
        waiter.signal.wait(lock, [&waiter] { return waiter.woken; });
        --m_woken;
    }
    if (!m_stopping) {
        m_ended.push_back(std::this_thread::get_id());
        // The thread idle the longest joins this one: the newest stays
        // ready for the next work.
        if (!m_idle.empty())
            wake(Idle::oldest);
    }
}

void DetachedWork::wake(Idle which)
{
    const auto chosen = which == Idle::newest ? std::prev(m_idle.end()) : m_idle.begin();
    Waiter* waiter = *chosen;
    m_idle.erase(chosen);
    waiter->woken = true;
    ++m_woken;
    waiter->signal.notify_one();
}

size_t DetachedWork::idleThreads() const
{
    std::lock_guard lock(m_mutex);
    return m_idle.size();
}

void DetachedWork::joinEnded(std::unique_lock<std::mutex>& lock)
{
    const std::thread::id id = m_ended.front();
    m_ended.pop_front();
    const auto it = std::find_if(m_threads.begin(), m_threads.end(), [id](const std::thread& thread) {
        return thread.get_id() == id;
    });
    if (it == m_threads.end())
        return;
    // Out of the list first: the owner, going, joins only those in it.
    std::thread ended = std::move(*it);
    m_threads.erase(it);
    lock.unlock();
    ended.join();
    lock.lock();
}

} // namespace cvorn

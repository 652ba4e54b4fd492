#include "DetachedWork.h"

#include <algorithm>

namespace cvorn {

DetachedWork::~DetachedWork()
{
    std::list<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        threads = std::move(m_threads);
    }
    m_handedOver.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void DetachedWork::start(std::function<void()> body)
{
    std::unique_lock lock(m_mutex);
    // Threads that ended (more were idle than are kept) are joined here: they
    // have finished all they do.
    for (auto it = m_threads.begin(); it != m_threads.end() && !m_ended.empty();) {
        const auto ended = std::find(m_ended.begin(), m_ended.end(), it->get_id());
        if (ended == m_ended.end()) {
            ++it;
            continue;
        }
        m_ended.erase(ended);
        lock.unlock();
        it->join();
        lock.lock();
        it = m_threads.erase(it);
    }
    // Each idle or finishing thread takes one work: only as many works wait
    // as there are such threads to take them, and a work beyond that gets a
    // new thread.
    const bool taken = m_pending.size() < m_idle + m_finishing;
    m_pending.push_back(std::move(body));
    if (taken) {
        lock.unlock();
        m_handedOver.notify_one();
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
        if (m_stopping || m_idle >= maximumIdleThreads)
            break;
        ++m_idle;
        m_handedOver.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
        --m_idle;
    }
    if (!m_stopping)
        m_ended.push_back(std::this_thread::get_id());
}

} // namespace cvorn

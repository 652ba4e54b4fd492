#include "DetachedWork.h"

namespace cvorn {

DetachedWork::~DetachedWork()
{
    std::lock_guard lock(m_mutex);
    for (Worker& worker : m_workers)
        worker.thread.join();
}

void DetachedWork::start(std::function<void()> body)
{
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(m_mutex);
    // Threads whose work has ended are joined as new ones start.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    m_workers.push_back(Worker{std::thread([body = std::move(body), finished] {
        body();
        finished->store(true);
    }),
        finished});
}

} // namespace cvorn

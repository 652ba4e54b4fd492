#pragma once
// An artificial load: threads that keep a core each busy with arithmetic
// while they live, beside the measured work (vorn-bench --busy-threads).
// Both sides of a comparison share the machine with them, as they would with
// other programs on a busy desktop.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vornbench {

class BusyThreads {
public:
    explicit BusyThreads(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                volatile double value = 1.0;
                while (!m_stop.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 4096; ++k)
                        value = value * 1.0000001 + 1e-9;
                }
            });
    }
    ~BusyThreads()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

    [[nodiscard]] int count() const { return int(m_threads.size()); }

    // Half the machine's cores, at least one.
    static int half() { return std::max(1, int(std::thread::hardware_concurrency()) / 2); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace vornbench

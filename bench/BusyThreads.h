#pragma once
// An artificial load: child processes that keep a core each busy with
// arithmetic while they live, beside the measured work (vorn-bench
// --busy-threads). Both sides of a comparison share the machine with them,
// as they would with other programs on a busy desktop. They are processes,
// not threads of the bench, because the engine tells its own threads apart
// from other programs' when it decides whether a core is free.

#include <algorithm>
#include <csignal>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vornbench {

class BusyThreads {
public:
    explicit BusyThreads(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                // Only arithmetic here: the parent has threads of its own,
                // so the child touches nothing they may have held.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                volatile double value = 1.0;
                for (;;)
                    value = value * 1.0000001 + 1e-9;
            }
            if (child > 0)
                m_children.push_back(child);
        }
    }
    ~BusyThreads()
    {
        for (const pid_t child : m_children)
            ::kill(child, SIGKILL);
        for (const pid_t child : m_children)
            ::waitpid(child, nullptr, 0);
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

    [[nodiscard]] int count() const { return int(m_children.size()); }

    // Half the machine's cores, at least one.
    static int half() { return std::max(1, int(std::thread::hardware_concurrency()) / 2); }

private:
    std::vector<pid_t> m_children;
};

} // namespace vornbench

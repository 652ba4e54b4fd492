#pragma once
// How many of the machine's cores are idle now, as the race of first rows
// asks before it starts a second plan beside the first (private to the
// engine).

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace cvorn {

// The cores other programs leave free: the cores less the kernel's count
// of runnable threads of other processes (this process's own are not
// counted, so a plan of ours running on every core does not hold the
// second one back on a quiet machine), at least 0. Where that count cannot
// be read, every core.
[[nodiscard]] int64_t machineIdleCores();
// This process's threads running or ready to run now (state "R" in
// /proc/self/task/*/stat), or 0 where that cannot be read.
[[nodiscard]] int64_t ownRunnableThreads();

// Where an engine reads that number: the machine by default, a test's own
// count otherwise. Thread-safe. The machine's count is read at most once in
// `fresh`: a race waiting for a core asks at every turn of its loop (every
// fraction of a millisecond), and each reading opens a file per thread of
// this process.
class IdleCores {
public:
    static constexpr std::chrono::milliseconds fresh{5};

    [[nodiscard]] int64_t now() const;
    // `count` from now on; an empty function: the machine again.
    void set(std::function<int64_t()> count);

private:
    mutable std::mutex m_mutex;
    std::function<int64_t()> m_count;
    mutable int64_t m_machine = 0;
    mutable std::chrono::steady_clock::time_point m_machineRead{};
};

} // namespace cvorn

#include "IdleCores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

namespace cvorn {

int64_t ownRunnableThreads()
{
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error)
        return 0;
    int64_t runnable = 0;
    for (const auto& task : tasks) {
        std::FILE* file = std::fopen((task.path() / "stat").c_str(), "re");
        if (!file)
            continue;
        // "1234 (name with spaces) R ...": the state follows the last ')'.
        char line[512] = {};
        const size_t read = std::fread(line, 1, sizeof line - 1, file);
        std::fclose(file);
        const char* close = std::strrchr(line, ')');
        if (read > 0 && close && close[1] == ' ' && close[2] == 'R')
            ++runnable;
    }
    return runnable;
}

int64_t machineIdleCores()
{
    const int64_t cores = std::max<int64_t>(1, int64_t(std::thread::hardware_concurrency()));
    // "0.52 0.58 0.59 3/1021 12345": the fourth field's first number is
    // the threads running or ready to run at this moment, the machine over.
    std::FILE* file = std::fopen("/proc/loadavg", "re");
    if (!file)
        return cores;
    double averages[3] = {};
    long long runnable = 0;
    long long threads = 0;
    const int read = std::fscanf(file, "%lf %lf %lf %lld/%lld", &averages[0], &averages[1], &averages[2], &runnable, &threads);
    std::fclose(file);
    if (read != 5 || runnable < 0)
        return cores;
    // Only other programs' threads take cores from the race: a plan of our
    // own already running on every core is what a second plan is started
    // beside on a quiet machine, and it must go on being started there.
    const int64_t others = std::max<int64_t>(0, int64_t(runnable) - ownRunnableThreads());
    return std::max<int64_t>(0, cores - others);
}

int64_t IdleCores::now() const
{
    std::function<int64_t()> count;
    {
        std::lock_guard lock(m_mutex);
        count = m_count;
        if (!count) {
            const auto at = std::chrono::steady_clock::now();
            if (m_machineRead == std::chrono::steady_clock::time_point{} || at - m_machineRead >= fresh) {
                m_machine = machineIdleCores();
                m_machineRead = at;
            }
            return m_machine;
        }
    }
    return count();
}

void IdleCores::set(std::function<int64_t()> count)
{
    std::lock_guard lock(m_mutex);
    m_count = std::move(count);
}

} // namespace cvorn

#include "IdleCores.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

namespace cvorn {

int64_t machineIdleCores()
{
    const int64_t cores = std::max<int64_t>(1, int64_t(std::thread::hardware_concurrency()));
    // "0.52 0.58 0.59 3/1021 12345": the fourth field's first number is
    // the threads running or ready to run at this moment.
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
    return std::max<int64_t>(0, cores - int64_t(runnable));
}

int64_t IdleCores::now() const
{
    std::function<int64_t()> count;
    {
        std::lock_guard lock(m_mutex);
        count = m_count;
    }
    return count ? count() : machineIdleCores();
}

void IdleCores::set(std::function<int64_t()> count)
{
    std::lock_guard lock(m_mutex);
    m_count = std::move(count);
}

} // namespace cvorn

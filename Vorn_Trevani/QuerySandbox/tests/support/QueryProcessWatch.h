#pragma once
// What tests of the assistant's query processes watch: this process's own
// memory while a query runs, and the query processes it started that are
// still there and whether they work.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace vorn::test {

// This process's resident set now.
inline uint64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    statm >> size >> resident;
    return resident * uint64_t(::sysconf(_SC_PAGE_SIZE));
}

// The most this process held while `work` ran, above what it held before
// (sampled every 2 ms).
template <class Work>
uint64_t residentGrowthWhile(Work&& work)
{
    const uint64_t before = residentBytes();
    std::atomic<bool> done = false;
    std::atomic<uint64_t> most = before;
    std::thread sampler([&] {
        while (!done) {
            most = std::max<uint64_t>(most, residentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    struct Join {
        std::atomic<bool>& done;
        std::thread& sampler;
        ~Join()
        {
            done = true;
            sampler.join();
        }
    } join{done, sampler};
    work();
    return most - before;
}

// The query processes (vorn-query-sandbox) this process started that still
// run or wait to be reaped.
inline std::vector<pid_t> queryProcesses()
{
    std::vector<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces, so the fields
        // are read after its last ")". Names are cut to 15 bytes.
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (text.contains("(vorn-query-sand") && rest.size() > 1 && rest[1].toInt() == ::getpid())
            found.push_back(pid);
    }
    return found;
}

// The processor time (clock ticks, all its threads) `pid` has used; none
// when it is gone.
inline std::optional<uint64_t> processorTicks(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // After "pid (name) ": state is field 3, utime and stime fields 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return fields[11].toULongLong() + fields[12].toULongLong();
}

// Whether every query process this process started is idle: none uses the
// processor over `window` (a spare that waits for its query, done getting
// ready, does not; a query that was not ended does).
inline bool queryProcessesAreIdle(std::chrono::milliseconds window = std::chrono::milliseconds(100))
{
    std::vector<std::pair<pid_t, std::optional<uint64_t>>> before;
    for (const pid_t pid : queryProcesses())
        before.emplace_back(pid, processorTicks(pid));
    std::this_thread::sleep_for(window);
    for (const auto& [pid, ticks] : before) {
        const std::optional<uint64_t> now = processorTicks(pid);
        if (now && ticks && *now > *ticks)
            return false;
    }
    return true;
}

} // namespace vorn::test

/*
 * Delivers a line to the given log or, if that is empty, to a process-wide fallback. One mutex
 * guards both replacing and calling the fallback.
 */
#include "VornCore/Foundation/LogLine.h"

#include <mutex>

namespace vorn {

namespace {

std::mutex& fallbackMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogLine& fallback()
{
    static LogLine log;
    return log;
}

} // namespace

void setFallbackLog(LogLine log)
{
    const std::lock_guard lock(fallbackMutex());
    fallback() = std::move(log);
}

void tell(const LogLine& log, const std::string& line)
{
    if (log) {
        log(line);
        return;
    }
    // Engines tell from their worker threads too.
    const std::lock_guard lock(fallbackMutex());
    // Runs with the mutex held, so lines arrive one at a time. The fallback must not call
    // setFallbackLog, or tell with an empty log, since that would lock the same mutex again.
    if (fallback())
        fallback()(line);
}

} // namespace vorn

/*
 * Runs a thread that polls a growing file and starts disk writes for its new bytes until the
 * destructor sets the stop flag and joins.
 */
#include "WritebackAhead.h"

#include "CVornCore/Support/OwnedDescriptor.h"

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvorn {

namespace {

// Less than this is left for the next round (or the final flush).
constexpr off_t smallestRange = 8 << 20;

} // namespace

// The thread starts in this initializer list; m_thread is declared last so that the mutex,
// condition and flag exist before follow() uses them.
WritebackAhead::WritebackAhead(std::string path)
    : m_path(std::move(path))
    , m_thread([this] { follow(); })
{
}

WritebackAhead::~WritebackAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void WritebackAhead::follow()
{
    OwnedDescriptor descriptor;
    off_t started = 0;
    std::unique_lock lock(m_mutex);
    // A timeout yields false and runs a round; a set stop flag yields true and ends the loop.
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) {
        if (!descriptor.isOpen()) {
            descriptor.reset(::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
            struct ::stat status {};
            if (descriptor.isOpen() && (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)))
                break; // a folder: nothing to follow
            if (!descriptor.isOpen())
                continue; // not there yet
        }
        struct ::stat status {};
        if (::fstat(descriptor.get(), &status) != 0)
            break;
        // With started at 0, 20 MiB is sent; the next round waits until the size reaches 28 MiB.
        if (status.st_size - started < smallestRange)
            continue;
        const off_t end = status.st_size;
        // Released during the system call so the destructor can set m_stop meanwhile.
        lock.unlock();
        (void)::sync_file_range(descriptor.get(), started, end - started, SYNC_FILE_RANGE_WRITE);
        lock.lock();
        started = end;
    }
}

} // namespace cvorn

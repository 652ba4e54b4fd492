#pragma once
// An open file descriptor, closed with its owner: every path out of a
// function (an early return, a throw) closes what it opened.

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace cvorn {

// Closes `descriptor` exactly once and returns 0, or the errno of a close
// that failed (EIO, ENOSPC, EDQUOT: on a network file system, bytes that
// never reached the disk). A close interrupted by a signal is not retried:
// Linux lets the descriptor go all the same, and closing the number again
// could close a file another thread has just opened under it.
[[nodiscard]] inline int closeDescriptor(int descriptor) noexcept
{
    if (::close(descriptor) == 0)
        return 0;
    const int error = errno;
    return error == EINTR || error == EINPROGRESS ? 0 : error;
}

class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int descriptor) noexcept
        : m_descriptor(descriptor)
    {
    }
    ~OwnedDescriptor() { reset(); }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    OwnedDescriptor(OwnedDescriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept
    {
        reset(std::exchange(other.m_descriptor, -1));
        return *this;
    }

    [[nodiscard]] int get() const noexcept { return m_descriptor; }
    [[nodiscard]] bool isOpen() const noexcept { return m_descriptor >= 0; }
    // Hands the descriptor over (to fdopendir, a child process): it is no
    // longer this owner's to close.
    [[nodiscard]] int release() noexcept { return std::exchange(m_descriptor, -1); }
    // Closes what is held now and says how that went (0, or the errno of a
    // failed close): for a writer, whose close is the last word on whether
    // its bytes were stored. Nothing is held afterwards, whatever it returns.
    [[nodiscard]] int close() noexcept { return isOpen() ? closeDescriptor(release()) : 0; }
    // Closes what is held, its close error being nobody's business (a writer
    // that must know calls close() first), and holds `descriptor` instead.
    void reset(int descriptor = -1) noexcept
    {
        if (m_descriptor >= 0)
            (void)closeDescriptor(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor = -1;
};

} // namespace cvorn

#pragma once
// An open file descriptor, closed with its owner: every path out of a
// function (an early return, a throw) closes what it opened.

#include <utility>

#include <unistd.h>

namespace cvorn {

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
    // Hands the descriptor over (to fdopendir, a child process, a caller
    // that reports its close): it is no longer this owner's to close.
    [[nodiscard]] int release() noexcept { return std::exchange(m_descriptor, -1); }
    // Closes what is held (its close error is nobody's business here: a
    // writer that must know calls ::close on release() itself) and holds
    // `descriptor` instead.
    void reset(int descriptor = -1) noexcept
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor = -1;
};

} // namespace cvorn

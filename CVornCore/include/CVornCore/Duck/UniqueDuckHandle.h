#pragma once
// The owner of one DuckDB C handle, with no DuckDB declaration of its own:
// the handle type and its release function are the user's, so owners of
// handles the core may see (DuckLogicalType) need no duckdb.h either.

#include <utility>

namespace cvorn {

// One owned DuckDB C handle: released with `Destroy` by the destructor and
// reset(), moved (never copied), empty after a move. Every owner of Duck/
// holds its handle through it, so each releases its handle in exactly one
// place.
template <class Handle, void (*Destroy)(Handle*)>
class UniqueDuckHandle {
public:
    UniqueDuckHandle() = default;
    explicit UniqueDuckHandle(Handle handle) noexcept
        : m_handle(handle)
    {
    }
    ~UniqueDuckHandle() { reset(); }
    UniqueDuckHandle(UniqueDuckHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr))
    {
    }
    UniqueDuckHandle& operator=(UniqueDuckHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    UniqueDuckHandle(const UniqueDuckHandle&) = delete;
    UniqueDuckHandle& operator=(const UniqueDuckHandle&) = delete;

    [[nodiscard]] Handle get() const noexcept { return m_handle; }
    [[nodiscard]] explicit operator bool() const noexcept { return m_handle != nullptr; }
    // For a C function that fills the handle: releases the old one first.
    [[nodiscard]] Handle* out() noexcept
    {
        reset();
        return &m_handle;
    }
    void reset() noexcept
    {
        if (m_handle)
            Destroy(&m_handle);
        m_handle = nullptr;
    }
    // Gives the handle up without releasing it (DuckDB already did, or never
    // made it, when a constructor failed).
    Handle release() noexcept { return std::exchange(m_handle, nullptr); }

private:
    Handle m_handle = nullptr;
};

} // namespace cvorn

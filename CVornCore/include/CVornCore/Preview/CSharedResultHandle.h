#pragma once
// Holds one reference on a reference-counted result the engine hands out
// (CArrowStreamResult, CArrowIPCResult): copying retains, destruction
// releases, moving leaves the source empty. `Retain` and `Release` accept a
// null result and do nothing.

#include <utility>

namespace cvorn {

template <class Result, void (*Retain)(Result*) noexcept, void (*Release)(Result*) noexcept>
class CSharedResultHandle {
public:
    CSharedResultHandle() = default;
    // Takes over the caller's reference on `result`.
    explicit CSharedResultHandle(Result* result) noexcept
        : m_result(result)
    {
    }
    ~CSharedResultHandle() { Release(m_result); }
    CSharedResultHandle(const CSharedResultHandle& other) noexcept
        : m_result(other.m_result)
    {
        Retain(m_result);
    }
    CSharedResultHandle& operator=(const CSharedResultHandle& other) noexcept
    {
        CSharedResultHandle copy(other);
        std::swap(m_result, copy.m_result);
        return *this;
    }
    CSharedResultHandle(CSharedResultHandle&& other) noexcept
        : m_result(std::exchange(other.m_result, nullptr))
    {
    }
    CSharedResultHandle& operator=(CSharedResultHandle&& other) noexcept
    {
        std::swap(m_result, other.m_result);
        return *this;
    }

    // Borrowed: valid while this handle (or another reference) lives.
    [[nodiscard]] Result* get() const noexcept { return m_result; }

private:
    Result* m_result = nullptr;
};

} // namespace cvorn

#pragma once
// The bytes of one Arrow IPC stream produced by the engine (what the chart
// page loads), lent or copied but never parsed here.
//
// Owns one reference on the engine's buffer and gives it back when
// destroyed. The bytes never change while the object lives and may be read
// from any thread.

#include "CVornCore/Preview/CArrowIPCResult.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace vorn {

class ArrowIPCResult {
public:
    // Keeps `handle`'s reference on the engine's buffer.
    explicit ArrowIPCResult(cvorn::CArrowIPCResultHandle handle) noexcept
        : m_handle(std::move(handle))
    {
    }
    ArrowIPCResult(const ArrowIPCResult&) = delete;
    ArrowIPCResult& operator=(const ArrowIPCResult&) = delete;

    // The engine's byte count, as it reports it.
    [[nodiscard]] int64_t count() const noexcept { return m_handle.get() ? m_handle.get()->size : 0; }

    // Calls `body` once with a read-only view of the bytes (empty, with no
    // start address, when the engine has no data or a count below 1) and
    // returns what it returns; what it throws passes through. The view must
    // not be kept beyond the call.
    template <class Body>
    decltype(auto) withUnsafeBytes(Body&& body) const
    {
        return std::forward<Body>(body)(bytes());
    }

    // An owned copy of the bytes (empty when the view would be).
    [[nodiscard]] std::vector<uint8_t> copiedData() const
    {
        const std::span<const uint8_t> view = bytes();
        return std::vector<uint8_t>(view.begin(), view.end());
    }

private:
    [[nodiscard]] std::span<const uint8_t> bytes() const noexcept
    {
        const cvorn::CArrowIPCResult* result = m_handle.get();
        if (!result || !result->data || result->size < 1)
            return {};
        return {result->data, static_cast<size_t>(result->size)};
    }

    cvorn::CArrowIPCResultHandle m_handle;
};

} // namespace vorn

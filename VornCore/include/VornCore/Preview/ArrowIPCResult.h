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
    // Takes over one reference on `result` (taken with RetainArrowIPCResult).
    explicit ArrowIPCResult(cvorn::CArrowIPCResult* result) noexcept
        : m_result(result)
    {
    }
    ~ArrowIPCResult() { cvorn::ReleaseArrowIPCResult(m_result); }
    ArrowIPCResult(const ArrowIPCResult&) = delete;
    ArrowIPCResult& operator=(const ArrowIPCResult&) = delete;

    // The engine's byte count, as it reports it.
    [[nodiscard]] int64_t count() const noexcept { return m_result ? m_result->size : 0; }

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
        if (!m_result || !m_result->data || m_result->size < 1)
            return {};
        return {m_result->data, static_cast<size_t>(m_result->size)};
    }

    cvorn::CArrowIPCResult* m_result;
};

} // namespace vorn

/*
 * Holds a block of bytes behind a reference count that starts at one for the creator; whoever
 * releases the last reference deletes it.
 */
#include "CVornCore/Preview/CArrowIPCResult.h"

namespace cvorn {

CArrowIPCResult* CreateArrowIPCResult(std::vector<uint8_t> bytes)
{
    auto* result = new CArrowIPCResult{nullptr, 0, {1}, std::move(bytes)};
    // Taken after the move, so the pointer refers to the result's own storage.
    result->data = result->storage.empty() ? nullptr : result->storage.data();
    result->size = static_cast<int64_t>(result->storage.size());
    return result;
}

void RetainArrowIPCResult(CArrowIPCResult* result) noexcept
{
    if (result)
        result->references.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseArrowIPCResult(CArrowIPCResult* result) noexcept
{
    if (result && result->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete result;
}

} // namespace cvorn

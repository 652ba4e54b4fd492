#pragma once
// A reference-counted Arrow C stream handed out by the engine.
//
// The engine creates the handle with one reference, which the outcome that
// carries it holds (CArrowStreamResultHandle). Whoever keeps the stream takes
// its own reference with RetainArrowStreamResult and gives it back with
// ReleaseArrowStreamResult; the last release releases the stream and frees
// the handle. Reference counting is thread-safe; reading the stream is not
// (one reader at a time).

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Preview/CSharedResultHandle.h"

#include <atomic>
#include <cstdint>

namespace cvorn {

struct CArrowStreamResult {
    ArrowArrayStream stream;
    // 1 while the stream may be read; the engine's own flag.
    uint8_t valid;
    // How many rows the stream holds, when the engine knew it as it made the
    // stream (rows it had read already); -1 when only reading to the end tells.
    int64_t rowCount;
    // Engine-private.
    std::atomic<int64_t> references;
};

// A new handle over `stream` (taken over: it is left released), with one
// reference held by the caller; `rowCount` as the field above.
[[nodiscard]] CArrowStreamResult* CreateArrowStreamResult(ArrowArrayStream* stream, int64_t rowCount = -1);
// Both accept a null handle and do nothing.
void RetainArrowStreamResult(CArrowStreamResult* result) noexcept;
void ReleaseArrowStreamResult(CArrowStreamResult* result) noexcept;

// Holds one reference on a CArrowStreamResult: copying retains, destruction
// releases. What a successful outcome carries.
using CArrowStreamResultHandle
    = CSharedResultHandle<CArrowStreamResult, RetainArrowStreamResult, ReleaseArrowStreamResult>;

} // namespace cvorn

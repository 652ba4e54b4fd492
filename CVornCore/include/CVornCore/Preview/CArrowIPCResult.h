#pragma once
// A reference-counted buffer of Arrow IPC stream bytes handed out by the
// engine, with the same reference rules as CArrowStreamResult: created with
// one reference (held by the outcome's CArrowIPCResultHandle), retained and
// released by whoever keeps it. The bytes never change while it lives and may
// be read from any thread.

#include "CVornCore/Preview/CSharedResultHandle.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace cvorn {

struct CArrowIPCResult {
    // The first byte of the stream, and the byte count; null and 0 for none.
    const uint8_t* data;
    int64_t size;
    // Engine-private.
    std::atomic<int64_t> references;
    std::vector<uint8_t> storage;
};

// A new handle owning `bytes`, with one reference held by the caller.
[[nodiscard]] CArrowIPCResult* CreateArrowIPCResult(std::vector<uint8_t> bytes);
// Both accept a null handle and do nothing.
void RetainArrowIPCResult(CArrowIPCResult* result) noexcept;
void ReleaseArrowIPCResult(CArrowIPCResult* result) noexcept;

// Holds one reference on a CArrowIPCResult: copying retains, destruction releases.
using CArrowIPCResultHandle = CSharedResultHandle<CArrowIPCResult, RetainArrowIPCResult, ReleaseArrowIPCResult>;

} // namespace cvorn

/*
 * Keeps process-wide totals of rows and bytes that any thread may add to without a lock; a
 * snapshot loads them one after the other, so they may differ slightly in time.
 */
#include "CVornCore/Remote/RemoteTransfer.h"

#include <atomic>

namespace cvorn {

namespace {

std::atomic<uint64_t> rowsSoFar{0};
std::atomic<uint64_t> bytesSoFar{0};

} // namespace

RemoteTransfer remoteTransferSoFar() noexcept
{
    return {rowsSoFar.load(std::memory_order_relaxed), bytesSoFar.load(std::memory_order_relaxed)};
}

void countRemoteRows(uint64_t rows) noexcept { rowsSoFar.fetch_add(rows, std::memory_order_relaxed); }

void countRemoteBytes(uint64_t bytes) noexcept { bytesSoFar.fetch_add(bytes, std::memory_order_relaxed); }

} // namespace cvorn

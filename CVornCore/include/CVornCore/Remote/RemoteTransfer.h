#pragma once
// What the remote tables' scans of this process have received so far: the
// rows delivered to DuckDB and the bytes of the answers they were read
// from (the servers' wire formats; PostgreSQL and ClickHouse scans count
// them). A diagnostic tally, for the tools that
// show how much a frame asked its server for; counting is lock-free and
// safe on any thread.

#include <cstdint>

namespace cvorn {

struct RemoteTransfer {
    uint64_t rows = 0;
    uint64_t bytes = 0;
};

[[nodiscard]] RemoteTransfer remoteTransferSoFar() noexcept;

// Called by the scans as rows and answer bytes arrive.
void countRemoteRows(uint64_t rows) noexcept;
void countRemoteBytes(uint64_t bytes) noexcept;

} // namespace cvorn

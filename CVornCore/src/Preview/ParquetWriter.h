#pragma once
// Writes stored result rows as Parquet files, for checkpoints and the
// prefetch cache.
//
// The rows go into a table of a private in-memory database that never runs
// anything but this writer's own statements (the databases that run frames
// cannot write files), are copied to a temporary file next to the target and
// renamed into place, so a reader never sees a half-written file. A file
// whose Parquet form would change a column's type (DuckDB stores some types,
// HUGEINT or ENUM for instance, as others) is deleted again and reported as
// not written: a checkpoint must read back exactly as the rows were.
// Thread-safe.

#include "ResultChunks.h"

#include "CVornCore/Duck/DuckDB.h"

#include <memory>
#include <mutex>
#include <string>

namespace cvorn {

class ParquetWriter {
public:
    // True when `path` now holds the rows; false (and no file) otherwise.
    bool write(const ResultChunks& rows, const std::string& path);

private:
    std::mutex m_mutex;
    std::unique_ptr<DuckDatabase> m_database;
    uint64_t m_counter = 0;
};

} // namespace cvorn

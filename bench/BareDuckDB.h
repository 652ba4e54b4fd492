#pragma once
// DuckDB with nothing of ours on top (our owners of its C handles only): the
// hand-written side of the comparisons, and the generator of the benchmark
// data.

#include "CVornCore/Duck/DuckDB.h"

#include <cstdint>
#include <string>

namespace vornbench {

class BareDuckDB {
public:
    // An in-memory database with DuckDB's default settings.
    BareDuckDB();

    // Runs `sql` to a materialized result and returns its row count.
    // Throws cvorn::EngineError with DuckDB's message.
    uint64_t run(const std::string& sql) const;
    // The text of the first column of the first row, empty when there is none.
    std::string firstValue(const std::string& sql) const;

    [[nodiscard]] const cvorn::DuckConnection& connection() const noexcept { return m_connection; }

private:
    cvorn::DuckDatabase m_database;
    cvorn::DuckConnection m_connection;
};

} // namespace vornbench

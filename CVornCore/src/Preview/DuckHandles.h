#pragma once
// Move-only owners of the DuckDB C handles the preview engine uses beyond
// those of DuckDB.h: each releases its handle once, in reset() and the
// destructor, and leaves a moved-from owner empty.

#include "CVornCore/Duck/DuckDB.h"

#include <duckdb.h>

#include <utility>

namespace cvorn {

using DataChunkOwner = UniqueDuckHandle<duckdb_data_chunk, duckdb_destroy_data_chunk>;
using ArrowOptionsOwner = UniqueDuckHandle<duckdb_arrow_options, duckdb_destroy_arrow_options>;
using ErrorDataOwner = UniqueDuckHandle<duckdb_error_data, duckdb_destroy_error_data>;
using PreparedOwner = UniqueDuckHandle<duckdb_prepared_statement, duckdb_destroy_prepare>;
using PendingOwner = UniqueDuckHandle<duckdb_pending_result, duckdb_destroy_pending>;
using AppenderOwner = UniqueDuckHandle<duckdb_appender, [](duckdb_appender* appender) { duckdb_appender_destroy(appender); }>;

// Owns a duckdb_result, which DuckDB fills also on failure.
class ResultOwner {
public:
    ResultOwner() = default;
    ~ResultOwner() { reset(); }
    ResultOwner(ResultOwner&& other) noexcept
        : m_result(other.m_result)
        , m_filled(std::exchange(other.m_filled, false))
    {
        other.m_result = {};
    }
    ResultOwner& operator=(ResultOwner&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_result = other.m_result;
            m_filled = std::exchange(other.m_filled, false);
            other.m_result = {};
        }
        return *this;
    }
    ResultOwner(const ResultOwner&) = delete;
    ResultOwner& operator=(const ResultOwner&) = delete;

    // The result to hand to a function that fills it; counts as filled afterwards.
    [[nodiscard]] duckdb_result* out() noexcept
    {
        reset();
        m_filled = true;
        return &m_result;
    }
    [[nodiscard]] duckdb_result* get() noexcept { return &m_result; }
    void reset() noexcept
    {
        if (m_filled)
            duckdb_destroy_result(&m_result);
        m_result = {};
        m_filled = false;
    }

private:
    duckdb_result m_result{};
    bool m_filled = false;
};

} // namespace cvorn

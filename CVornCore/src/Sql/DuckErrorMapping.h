#pragma once
// DuckDB failures as EngineFailure (private to the engine).

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <string>
#include <vector>

namespace cvorn::sqlcompile {

// What the failing query was reading, to name the file that failed.
struct FailureContext {
    // The local files the query reads.
    std::vector<std::string> paths;
    // The remote tables the query reads (their internal names).
    std::vector<std::string> remoteTables;
    // The file being probed, when the failure comes from reading one source.
    std::string probedPath;
    bool probedIsCsv = false;
    // Whether the query runs a user's SQL (a user query, a custom column):
    // then an allocation is the SQL's, never the file's declaration.
    bool runsUserSql = false;
};

[[nodiscard]] EngineFailure failureFromDuckError(const EngineError& error, const FailureContext& context);

} // namespace cvorn::sqlcompile

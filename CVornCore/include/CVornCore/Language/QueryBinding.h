#pragma once
// A user query bound against the columns of the frames it reads, without
// running it and without their data: what columns it gives, or why DuckDB's
// binder refuses it. The diagnoser and the impact analysis read queries
// through this.
//
// Each call uses a connection of its own to the engine's language database
// (no files, no network), where each frame is an empty view of its columns
// and frame_reference('<id>'[, '<name>']) reads that view. Safe on any thread.

#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Duck/DuckDB.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

// A column as far as it is known: a type of INVALID is not known, and binds
// as any type.
struct QueryColumn {
    std::string name;
    CCastableType type;
};

struct QueryBindingError {
    std::string message;             // DuckDB's
    std::optional<size_t> position;  // byte offset into the query, when DuckDB gives one
    // DuckDB's class ("parser", "binder", "catalog", …), "not a query", or
    // "refused": the engine's gate, which every frame's query passes, refuses
    // it (the message is the gate's, the subtype its error code).
    std::string type;
    std::string subtype;             // "COLUMN_NOT_FOUND", "MISSING_ENTRY", …, the gate's code, or empty
    std::string name;                // the missing column or entry, when there is one
    std::string entryType;           // of a missing entry: "Table", "Scalar Function", …
};

struct QueryBinding {
    std::vector<QueryColumn> columns; // when it binds, in the query's order
    std::optional<QueryBindingError> error;
};

// Binds `query` (one query: anything else is refused as the error "not a
// query"; one the engine's gate refuses, a refused call, a dynamic PIVOT
// DuckDB runs as several statements, as "refused") with the frames it reads given by id (ids of
// letters, digits and hyphens; a frame of another id is not given, and a
// query reading it fails as reading a missing table). Throws EngineFailure
// (error.internal.failed) only when the language database cannot be made,
// and EngineError when DuckDB cannot be asked.
[[nodiscard]] QueryBinding bindQuery(std::string_view query, const std::map<std::string, std::vector<QueryColumn>>& frames);

// A connection to the language database, where SQL is read and compiled but
// never run over data (it holds no data). Throws as bindQuery.
[[nodiscard]] DuckConnection connectToLanguageDatabase();

} // namespace cvorn

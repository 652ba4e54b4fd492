#pragma once
// The functions of DuckDB that text a user or the model wrote may not call
// (private to the engine).
//
// The restricted database keeps such text from other files, the network and
// the settings, but DuckDB's table functions are not settings: the lock
// leaves them callable, and some change or report the engine itself. One
// turned the engine's logging on with a file storage that could not be
// written, and the database's destructor then ended the process. Every user
// query, custom-column expression and query the model wrote passes
// refuseSideEffectCalls before it is bound or run (UserQueryRewriter,
// ColumnExpression); the editors' diagnoser points at the same calls.
//
// What is refused, each name decided from DuckDB 1.4.4's own list
// (duckdb_functions(), duckdb_views()):
// - the log: turning it on or off, emptying and reading it, writing to it;
// - storage and the engine's state: checkpoints, the database's size,
//   storage and metadata, its temporary files, memory, file cache,
//   databases and connections;
// - secrets: listing them, their types, which one a path would use;
// - configuration and the machine: settings (with the user's folders in
//   them), extensions (with their install paths), prepared statements, the
//   query as the engine rewrote it (current_query: the sources' full paths,
//   the row budget's token);
// - text run as SQL or naming a table, which no check of the text can see
//   into (query, query_table and the histogram macros over it, a
//   serialized statement run or planned);
// - raw memory (the Arrow scans, which take pointers).
// The system views that show what such functions show (duckdb_logs,
// duckdb_databases, pragma_database_list, pg_settings,
// pg_prepared_statements) are refused by name wherever a table is read. A
// table function's name is refused where a table function is called, so
// the aggregate histogram(x) stays while the table macro histogram(table,
// column) goes. What stays: the catalogue a user reads to write a query
// (functions, types, keywords, tables, columns, views, schemas), generators
// (range, generate_series, unnest, repeat), the file readers (which reach
// only the allowed files), version and platform names, and the test tables.
//
// Names are compared in lower case, as DuckDB's parser writes every
// function name whatever its quoting, and whatever catalog or schema is
// written before them (main.enable_logging, system.main.enable_logging).

#include "CVornCore/Duck/DuckDB.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

// A name that is refused, and why, as the error says it ("it turns the
// engine's logging on or off").
struct RefusedName {
    std::string_view name;
    std::string_view reason;
};

// Table functions and table macros, called in FROM.
[[nodiscard]] std::span<const RefusedName> refusedTableFunctions() noexcept;
// Scalar functions and macros, called anywhere.
[[nodiscard]] std::span<const RefusedName> refusedScalarFunctions() noexcept;
// System views, read as tables.
[[nodiscard]] std::span<const RefusedName> refusedViews() noexcept;

// One refused call or view in a parse tree.
struct RefusedCall {
    std::string name; // as the list names it
    std::string_view reason;
    // Byte offset into the parsed text, when DuckDB gives one.
    std::optional<size_t> position;
};

// Every refused call and view of DuckDB's parse tree `tree`
// (json_serialize_sql's answer), in the order of their positions.
[[nodiscard]] std::vector<RefusedCall> refusedCalls(const nlohmann::json& tree);
// What a user reads of one: "enable_logging cannot be called here: it …".
[[nodiscard]] std::string refusalText(const RefusedCall& call);

// Throws EngineFailure error.query.refused_function (details "function" and
// "reason") when `sql`, one statement DuckDB's parser reads, calls a refused
// function or reads a refused view; error.query.syntax_error when its parse
// tree cannot be read (nothing that cannot be checked runs).
// Returns the statement's parse tree (json_serialize_sql) for a caller that
// reads more of it. `refusedAt`, when given, receives where `sql` holds the
// refused call (a byte offset, when DuckDB gives one) before the throw.
nlohmann::json refuseSideEffectCalls(
    const std::string& sql, const DuckConnection& connection, std::optional<size_t>* refusedAt = nullptr);

} // namespace cvorn

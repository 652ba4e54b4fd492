#pragma once
// Private to the engine's language services: the database in which user SQL
// and column expressions are read without being run, and DuckDB's reading of
// a text as JSON.
//
// One restricted database per process (no files, no network, the catalogue
// functions defined), made on first use and shared: the services open a
// connection of their own per call, so calls on different threads do not
// meet. Frames that a query reads are given to a connection as empty
// temporary tables (frameTableName) behind the table macro frame_reference,
// so a query binds against the frames' columns exactly as it is written.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/RestrictedDatabase.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace cvorn::language {

class LanguageDatabase {
public:
    // Throws EngineFailure (error.internal.failed) when the database cannot
    // be made; a later call tries again.
    static const LanguageDatabase& shared();

    [[nodiscard]] DuckConnection connect() const { return m_database.connect(); }

    // Whether DuckDB (with the catalogue functions) has a function of this
    // name, of any kind; ASCII case is ignored, as DuckDB ignores it.
    [[nodiscard]] bool isFunction(std::string_view name) const;
    // Whether the function of this name aggregates many rows into one value.
    [[nodiscard]] bool isAggregate(std::string_view name) const;

private:
    LanguageDatabase();
    void learnFunctions(const DuckConnection& connection);

    RestrictedDatabase m_database;
    std::unordered_set<std::string> m_functions;  // lower case
    std::unordered_set<std::string> m_aggregates; // lower case
};

// The name of the temporary table that stands for the frame `frameId`
// (compared without regard to ASCII case, as frame_reference compares ids).
[[nodiscard]] std::string frameTableName(std::string_view frameId);

// DuckDB's parse tree of `sql` (json_serialize_sql), which parses and runs
// nothing: {"error":false,"statements":[…]} or {"error":true,
// "error_type":…, "error_message":…, "position":"<byte offset>"}. A text
// that is not UTF-8 or leaves a block comment open is answered here, in the
// same form, as a parser error at its position (DuckDB throws for the one and
// reads the other in time that grows with the square of the text); DuckDB
// is given the text with its block comments blanked, offsets unchanged.
// Throws EngineError only when DuckDB cannot be asked.
[[nodiscard]] nlohmann::json serializedParse(const DuckConnection& connection, std::string_view sql);
// DuckDB's bound plan of `sql` (json_serialize_plan): binds `sql` against the
// connection's catalog and runs nothing; on failure the error object as
// above, and the same checks first.
[[nodiscard]] nlohmann::json serializedPlan(const DuckConnection& connection, std::string_view sql);

// The byte offset a serialized error names, when it names one.
[[nodiscard]] std::optional<size_t> errorPosition(const nlohmann::json& serialized);

} // namespace cvorn::language

#pragma once
// Private to the diagnoser: what kind of statement a statement's tokens are,
// read from its leading keywords the way DuckDB's grammar tells statements
// apart. (DuckDB's own statement type is known only once a statement is
// bound, which needs its tables and may read files; and it reports PRAGMA as
// a query and CREATE MACRO as CREATE.)

#include "CVornCore/Language/CEditorDiagnostic.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <span>
#include <string>
#include <string_view>

namespace cvorn::language {

struct StatementKind {
    // A query: SELECT, WITH … SELECT, FROM …, VALUES, PIVOT, UNPIVOT, (…).
    bool isQuery = false;
    // For any other statement: its code (none when DuckDB's statement kinds
    // have none for it, as for MERGE, and for DESCRIBE, SHOW and SUMMARIZE,
    // which DuckDB reads as queries but the query runner does not start) and
    // its name as the user writes it ("INSERT", "CREATE FUNCTION").
    CDiagnosticCode code = CDiagnosticCode::none;
    std::string name;
    // The token that names the kind (the statement's first word, or the word
    // after a WITH clause).
    size_t keyword = 0;
};

// `statement` must hold at least one token.
[[nodiscard]] StatementKind statementKind(std::span<const SqlToken> statement, std::string_view sql);

} // namespace cvorn::language

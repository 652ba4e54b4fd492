#include "CVornCore/Language/QueryBinding.h"

#include "Sql/LanguageDatabase.h"
#include "StatementKind.h"
#include "UserQueryGate.h"

#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <algorithm>

namespace cvorn {

namespace {

bool isPlainId(const std::string& id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// SELECT CAST(NULL AS INTEGER) AS "a", NULL AS "b": a type not known is
// NULL, which binds as any type.
std::string emptyViewOf(const std::vector<QueryColumn>& columns)
{
    if (columns.empty())
        return "SELECT NULL AS " + quoteIdentifier("__vorn_no_column") + " WHERE false";
    std::string select;
    for (const QueryColumn& column : columns) {
        const std::string type = column.type.ToString();
        select += (select.empty() ? "SELECT " : ", ") + (type == "INVALID" ? std::string("NULL") : "CAST(NULL AS " + type + ")")
            + " AS " + quoteIdentifier(column.name);
    }
    return select;
}

QueryBindingError errorOf(const nlohmann::json& plan)
{
    return {plan.value("error_message", std::string("The query cannot be bound")), language::errorPosition(plan),
        plan.value("error_type", ""), plan.value("error_subtype", ""), plan.value("name", ""), plan.value("type", "")};
}

// bindQuery; `gatePassed`: the caller asked the engine's gate already.
QueryBinding bound(std::string_view query, const std::map<std::string, std::vector<QueryColumn>>& frames, bool gatePassed)
{
    // Only one query is bound: DuckDB would also bind (never run) other
    // statements, but no caller has a use for them.
    std::vector<SqlToken> tokens = tokenizeSqlLeniently(query);
    while (!tokens.empty() && tokens.back().isSymbol(query, ";"))
        tokens.pop_back();
    const bool oneStatement = std::none_of(tokens.begin(), tokens.end(), [&](const SqlToken& token) { return token.isSymbol(query, ";"); });
    if (tokens.empty() || !oneStatement || !language::statementKind(tokens, query).isQuery)
        return {{}, QueryBindingError {"The text is not one query", std::nullopt, "not a query", {}, {}, {}}};

    const DuckConnection connection = language::LanguageDatabase::shared().connect();
    // What the engine would refuse to run is refused here as it says it.
    if (!gatePassed)
        if (const std::optional<EngineFailure> refused = language::userQueryRefusal(query, connection))
            return {{}, QueryBindingError {refused->error().message, std::nullopt, "refused", refused->code(), {}, {}}};
    for (const auto& [id, columns] : frames) {
        if (isPlainId(id))
            (void)connection.query("CREATE TEMP VIEW " + quoteIdentifier(language::frameTableName(id)) + " AS " + emptyViewOf(columns));
    }
    const nlohmann::json plan = language::serializedPlan(connection, query);
    if (plan.value("error", false))
        return {{}, errorOf(plan)};

    QueryBinding binding;
    // Without its block comments, as serializedPlan reads it.
    const DuckPreparedStatement statement(connection, withoutBlockComments(query, scanSql(query)));
    for (uint64_t i = 0; i < statement.columnCount(); ++i) {
        const DuckLogicalType type(duckdb_prepared_statement_column_logical_type(statement.handle(), i));
        binding.columns.push_back({statement.columnName(i), castableTypeOf(type.handle())});
    }
    return binding;
}

} // namespace

QueryBinding bindQuery(std::string_view query, const std::map<std::string, std::vector<QueryColumn>>& frames)
{
    return bound(query, frames, false);
}

QueryBinding language::bindPassedQuery(std::string_view query, const std::map<std::string, std::vector<QueryColumn>>& frames)
{
    return bound(query, frames, true);
}

DuckConnection connectToLanguageDatabase() { return language::LanguageDatabase::shared().connect(); }

} // namespace cvorn

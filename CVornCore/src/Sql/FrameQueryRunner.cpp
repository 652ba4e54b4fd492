/*
 * Turns a compiled frame query into a checked, bound DuckDB prepared statement and executes it.
 * Running goes through preparation, so both share the same checks, and engine errors caught on
 * either path are rethrown with the query's source paths, remote tables and user-SQL flag as
 * context.
 */
#include "CVornCore/Sql/FrameQueryRunner.h"

#include "DuckErrorMapping.h"

#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/ParameterValue.h"

namespace cvorn {

namespace {

sqlcompile::FailureContext contextOf(const CompiledFrameQuery& query)
{
    sqlcompile::FailureContext context;
    context.paths = query.sourcePaths;
    context.remoteTables = query.remoteTables;
    context.runsUserSql = query.runsUserSql;
    return context;
}

} // namespace

EngineFailure engineFailureFrom(const EngineError& error, const CompiledFrameQuery& query)
{
    return sqlcompile::failureFromDuckError(error, contextOf(query));
}

DuckPreparedStatement prepareFrameQuery(const DuckConnection& connection, const CompiledFrameQuery& query)
{
    // A C string ends at its first NUL, so text after one could go unseen by a C API.
    if (query.sql.find('\0') != std::string::npos)
        throw EngineFailure(errorcode::queryNotASelect, "The query text holds a NUL character");
    requirePreparableQuery(query.sql);
    try {
        const DuckExtractedStatements statements(connection, query.sql);
        // For example, "SELECT 1; SELECT 2" extracts as two statements and is refused before
        // either is prepared.
        if (statements.count() != 1)
            throw EngineFailure(errorcode::queryNotASelect, "The query must be exactly one SELECT statement");
        DuckPreparedStatement prepared = statements.prepare(0);
        // The type is read from the prepared statement, so this check follows prepare but precedes
        // binding and execution.
        if (prepared.statementType() != DUCKDB_STATEMENT_TYPE_SELECT)
            throw EngineFailure(errorcode::queryNotASelect, "The query must be a SELECT statement");
        bindParameters(prepared, query.parameters);
        return prepared;
    } catch (const EngineError& error) {
        throw engineFailureFrom(error, query);
    }
}

DuckResult runFrameQuery(const DuckConnection& connection, const CompiledFrameQuery& query)
{
    // Stays outside the try because preparation already maps its own engine errors.
    const DuckPreparedStatement prepared = prepareFrameQuery(connection, query);
    try {
        return prepared.execute();
    } catch (const EngineError& error) {
        throw engineFailureFrom(error, query);
    }
}

} // namespace cvorn

#include "ColumnExpression.h"

#include "CompileSupport.h"
#include "RefusedFunctions.h"

#include "CVornCore/Sql/AggregateCalls.h"
#include "CVornCore/Sql/SingleExpression.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/SqlTokenizer.h"

namespace cvorn::sqlcompile {

namespace {

[[noreturn]] void invalidExpression(std::string message, const std::string& expression)
{
    throw EngineFailure(errorcode::queryInvalidExpression, std::move(message), {{"expression", expression}});
}

} // namespace

std::string columnExpressionSql(const std::string& expression, const std::vector<std::string>& inputColumns,
    const std::string& input, const DuckConnection& connection)
{
    if (const auto column = bareColumnIndex(expression, inputColumns))
        return quoteIdentifier(inputColumns[*column]);

    if (const auto problem = singleExpressionProblem(expression))
        invalidExpression(problem->message, expression);
    // Before DuckDB parses it: its parser's time grows as its planner's does.
    requirePreparableQuery(expression);

    // The line break ends a trailing line comment before the parenthesis;
    // block comments go (DuckDB's parser reads them in time that grows with
    // their square).
    const std::string uncommented = withoutBlockComments(expression, scanSql(expression));
    std::string sql = "(" + aggregatesOverAllRows(uncommented, input).text + "\n)";
    try {
        const DuckExtractedStatements statements(connection, "SELECT " + sql);
        if (statements.count() != 1)
            invalidExpression("The expression must be a single expression", expression);
    } catch (const EngineError& error) {
        invalidExpression(error.what(), expression);
    }
    // A subquery in the expression reaches the table functions too.
    refuseSideEffectCalls("SELECT " + sql, connection);
    return sql;
}

} // namespace cvorn::sqlcompile

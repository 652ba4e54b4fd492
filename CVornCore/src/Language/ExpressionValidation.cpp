#include "CVornCore/Language/VornExpressionParser.h"

#include "Sql/ColumnExpression.h"
#include "Sql/LanguageDatabase.h"

#include "CVornCore/Sql/AggregateCalls.h"
#include "CVornCore/Sql/SingleExpression.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <algorithm>

namespace cvorn {

namespace {

// The expression's columns are an empty relation of this name.
constexpr std::string_view relationName = "\"frame\"";

// Whether `type` can only be a type: words, numbers and the punctuation of
// DECIMAL(18,3), VARCHAR[] and INTEGER[3], with commas inside parentheses.
// Anything else is left untyped rather than written into SQL.
bool looksLikeAType(std::string_view type)
{
    const SqlScan scan = scanSql(type);
    if (scan.unterminated != SqlScan::Unterminated::none || scan.tokens.empty())
        return false;
    int depth = 0;
    for (const SqlToken& token : scan.tokens) {
        if (token.kind == SqlTokenKind::word || token.kind == SqlTokenKind::number)
            continue;
        if (token.kind != SqlTokenKind::symbol)
            return false;
        const std::string_view text = token.text(type);
        if (text == "(")
            ++depth;
        else if (text == ")" && --depth < 0)
            return false;
        else if (text == "," && depth == 0)
            return false;
        else if (text != "[" && text != "]" && text != "(" && text != ")" && text != ",")
            return false;
    }
    return depth == 0;
}

// "WITH "frame" AS (SELECT CAST(NULL AS INTEGER) AS "a", …) SELECT (": the
// text before the expression. Untyped columns are NULL, which binds as any type.
std::string prefixFor(const TableSchema& schema, bool typed)
{
    if (schema.empty())
        return "WITH " + std::string(relationName) + " AS (SELECT 1 WHERE false) SELECT (";
    std::string columns;
    for (const auto& [name, type] : schema) {
        columns += columns.empty() ? "" : ", ";
        columns += (typed && looksLikeAType(type) ? "CAST(NULL AS " + type + ")" : std::string("NULL")) + " AS "
            + quoteIdentifier(name);
    }
    return "WITH " + std::string(relationName) + " AS (SELECT " + columns + ") SELECT (";
}

CExpressionValidation invalid(size_t position, std::string message)
{
    return {false, CExpressionError {position, std::move(message)}};
}

CExpressionValidation validate(std::string_view expression, const TableSchema& schema)
{
    std::vector<std::string> names;
    for (const auto& column : schema)
        names.push_back(column.first);
    if (bareColumnIndex(expression, names))
        return {true, std::nullopt};
    if (const auto problem = singleExpressionProblem(expression))
        return invalid(problem->offset, problem->message);

    const DuckConnection connection = language::LanguageDatabase::shared().connect();
    // The step's own gate first: what it refuses (a refused call, a text
    // too large to prepare) the check refuses in its words. Its other
    // failures are the parser's, which the binding below places exactly.
    std::optional<CExpressionValidation> refused;
    std::optional<size_t> refusedAt;
    try {
        (void)sqlcompile::columnExpressionSql(std::string(expression), names, std::string(relationName), connection,
            nullptr, &refusedAt);
    } catch (const EngineFailure& failure) {
        refused = invalid(refusedAt.value_or(0), failure.error().message);
        if (failure.code() == errorcode::queryRefusedFunction || failure.code() == errorcode::queryTooLarge)
            return *refused;
    }

    const AllRowsExpression rewritten = aggregatesOverAllRows(expression, relationName);
    for (const bool typed : {true, false}) {
        const std::string prefix = prefixFor(schema, typed);
        const nlohmann::json plan
            = language::serializedPlan(connection, prefix + rewritten.text + "\n) FROM " + std::string(relationName));
        if (!plan.value("error", false))
            return refused.value_or(CExpressionValidation {true, std::nullopt});
        const std::string message = plan.value("error_message", std::string("The expression is not valid"));
        const std::optional<size_t> position = language::errorPosition(plan);
        // A problem before the expression, or one DuckDB places nowhere, may
        // be a column type it does not take: read the columns untyped once more.
        if (typed && (!position || *position < prefix.size()))
            continue;
        if (!position || *position < prefix.size())
            return invalid(0, message);
        const size_t inText = std::min(*position - prefix.size(), rewritten.text.size());
        return invalid(std::min(rewritten.originalOffset(inText), expression.size()), message);
    }
    return invalid(0, "The expression is not valid"); // not reached: the untyped pass returns
}

} // namespace

CExpressionValidation VornExpressionParser::ValidateExpression(std::string_view expression, const TableSchema& schema)
{
    try {
        return validate(expression, schema);
    } catch (const EngineFailure& failure) {
        return invalid(0, failure.error().message);
    } catch (const EngineError& error) {
        return invalid(0, error.what());
    }
}

bool VornExpressionParser::ColumnExpressionContainsAggregate(std::string_view expression)
{
    try {
        const std::vector<SqlToken> tokens = tokenizeSqlLeniently(expression);
        const std::vector<AggregateCall> calls = aggregateCalls(tokens, expression);
        return std::any_of(calls.begin(), calls.end(), [](const AggregateCall& call) { return !call.window; });
    } catch (const EngineFailure&) {
        return false;
    }
}

} // namespace cvorn

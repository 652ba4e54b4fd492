#include "ColumnExpression.h"

#include "CompileSupport.h"

#include "CVornCore/Sql/SqlTokenizer.h"

namespace cvorn::sqlcompile {

namespace {

[[noreturn]] void invalidExpression(std::string message, const std::string& expression)
{
    throw EngineFailure(errorcode::queryInvalidExpression, std::move(message), {{"expression", expression}});
}

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string columnExpressionSql(const std::string& expression, const std::vector<std::string>& inputColumns, const DuckConnection& connection)
{
    const std::string_view bare = trimmed(expression);
    for (const auto& column : inputColumns) {
        if (bare == column)
            return quoteIdentifier(column);
    }

    std::vector<SqlToken> tokens;
    try {
        tokens = tokenizeSql(expression);
    } catch (const EngineFailure& failure) {
        invalidExpression(failure.error().message, expression);
    }
    if (tokens.empty())
        invalidExpression("The expression is empty", expression);
    int depth = 0;
    for (const auto& token : tokens) {
        const std::string_view text = token.text(expression);
        if (token.kind == SqlTokenKind::parameter)
            invalidExpression("An expression cannot hold the parameter " + std::string(text), expression);
        if (token.kind != SqlTokenKind::symbol)
            continue;
        if (text == ";")
            invalidExpression("An expression cannot hold a semicolon outside quotes", expression);
        if (text == "(" || text == "[" || text == "{") {
            ++depth;
        } else if (text == ")" || text == "]" || text == "}") {
            if (--depth < 0)
                invalidExpression("The expression closes a parenthesis it did not open", expression);
        } else if (text == "," && depth == 0) {
            invalidExpression("The expression must be a single expression (a comma stands outside parentheses)", expression);
        }
    }
    if (depth != 0)
        invalidExpression("The expression leaves a parenthesis open", expression);

    // The line break ends a trailing line comment before the parenthesis.
    std::string sql = "(" + expression + "\n)";
    try {
        const DuckExtractedStatements statements(connection, "SELECT " + sql);
        if (statements.count() != 1)
            invalidExpression("The expression must be a single expression", expression);
    } catch (const EngineError& error) {
        invalidExpression(error.what(), expression);
    }
    return sql;
}

} // namespace cvorn::sqlcompile

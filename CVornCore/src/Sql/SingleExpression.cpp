/*
 * Checks that a text is one SQL expression as far as its tokens can tell, and recognises a text
 * that is nothing but a column name. The check runs on the token scan, where quotes and comments
 * are already resolved, and returns the first problem with its byte offset; the grammar itself is
 * not parsed.
 */
#include "CVornCore/Sql/SingleExpression.h"

#include "CVornCore/Sql/SqlTokenizer.h"

#include <vector>

namespace cvorn {

std::optional<ExpressionProblem> singleExpressionProblem(std::string_view expression)
{
    const SqlScan scan = scanSql(expression);
    if (scan.unterminated != SqlScan::Unterminated::none)
        return ExpressionProblem {unterminatedMessage(scan), scan.unterminatedAt};
    const std::vector<SqlToken>& tokens = scan.tokens;
    if (tokens.empty())
        return ExpressionProblem {"The expression is empty", 0};
    // Offsets of the brackets still open, innermost last. The three kinds share one stack, so the
    // comma in [1, 2] counts as enclosed just like the one in f(a, b).
    std::vector<size_t> open;
    for (const auto& token : tokens) {
        const std::string_view text = token.text(expression);
        if (token.kind == SqlTokenKind::parameter)
            return ExpressionProblem {"An expression cannot hold the parameter " + std::string(text), token.begin};
        if (token.kind != SqlTokenKind::symbol)
            continue;
        if (text == ";")
            return ExpressionProblem {"An expression cannot hold a semicolon outside quotes", token.begin};
        if (text == "(" || text == "[" || text == "{") {
            open.push_back(token.begin);
        } else if (text == ")" || text == "]" || text == "}") {
            if (open.empty())
                return ExpressionProblem {"The expression closes a parenthesis it did not open", token.begin};
            open.pop_back();
        } else if (text == "," && open.empty()) {
            return ExpressionProblem {
                "The expression must be a single expression (a comma stands outside parentheses)", token.begin};
        }
    }
    // The innermost open bracket is reported: for f(g(a the stack holds 1 and 3, and the position
    // given is 3.
    if (!open.empty())
        return ExpressionProblem {"The expression leaves a parenthesis open", open.back()};
    return std::nullopt;
}

std::optional<size_t> bareColumnIndex(std::string_view expression, const std::vector<std::string>& columns)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!expression.empty() && isSpace(expression.front()))
        expression.remove_prefix(1);
    while (!expression.empty() && isSpace(expression.back()))
        expression.remove_suffix(1);
    for (size_t i = 0; i < columns.size(); ++i) {
        // Compared byte for byte with the unquoted name: unit price matches a column of that name,
        // while "price" in quotes or Price does not match price.
        if (expression == columns[i])
            return i;
    }
    return std::nullopt;
}

} // namespace cvorn

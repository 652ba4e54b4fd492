/*
 * Checks on tokens alone, without a database, that a text can stand as one SQL expression. The
 * text is tokenized first, then one pass over the tokens stops at the first problem and returns
 * its message with a zero-based byte offset into the text. Brackets, commas and semicolons inside
 * string literals belong to the literal's token and so never count.
 */
#include "CVornCore/Language/SingleExpression.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <charconv>
#include <vector>

namespace cvorn {

namespace {

// The tokenizer reports where an unterminated construct starts, counted from 1.
size_t unterminatedOffset(const EngineFailure& failure)
{
    // Only a detail that is wholly a positive number is used: "12" gives 11, while "", "0" and
    // "12x" give 0, the start of the expression.
    const std::string position = failure.detail("position");
    size_t value = 0;
    const auto [end, error] = std::from_chars(position.data(), position.data() + position.size(), value);
    return (error == std::errc() && end == position.data() + position.size() && value > 0) ? value - 1 : 0;
}

} // namespace

std::optional<ExpressionProblem> singleExpressionProblem(std::string_view expression)
{
    std::vector<SqlToken> tokens;
    try {
        tokens = tokenizeSql(expression);
    } catch (const EngineFailure& failure) {
        return ExpressionProblem {failure.error().message, unterminatedOffset(failure)};
    }
    if (tokens.empty())
        return ExpressionProblem {"The expression is empty", 0};
    // Offsets of the brackets still open. An empty stack means top level, where a comma separates
    // expressions: "f(a, b)" passes, "a, b" is reported at offset 1.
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
    // The innermost open bracket is reported: "f((a" gives offset 2.
    if (!open.empty())
        return ExpressionProblem {"The expression leaves a parenthesis open", open.back()};
    return std::nullopt;
}

} // namespace cvorn

#pragma once
// Whether a column expression stays one SQL expression: the gate the
// compiler puts a custom column's expression through before it writes it
// into a select list, and the first check of the expression's validation.
//
// Running the user's expression is the feature; what is checked is only that
// it cannot become more than one expression: no semicolon, no parameter
// placeholder, parentheses that balance, no comma outside parentheses, no
// unterminated string, quoted name or comment. Pure; safe on any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

struct ExpressionProblem {
    std::string message;
    // Where the problem stands: a byte offset into the expression.
    size_t offset = 0;
};

// The first problem of `expression`, or nothing when it passes the gate. An
// empty expression (white space and comments only) is a problem at 0.
[[nodiscard]] std::optional<ExpressionProblem> singleExpressionProblem(std::string_view expression);

// The index in `columns` of the column that `expression` is, when it is
// exactly a column's name with nothing but white space around it: such an
// expression reads that column, so a name with spaces works unquoted.
[[nodiscard]] std::optional<size_t> bareColumnIndex(std::string_view expression, const std::vector<std::string>& columns);

} // namespace cvorn

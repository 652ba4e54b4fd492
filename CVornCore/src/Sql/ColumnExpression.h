#pragma once
// A custom column's expression as SQL (private to the engine).

#include "CVornCore/Duck/DuckDB.h"

#include <optional>
#include <string>
#include <vector>

namespace cvorn::sqlcompile {

// A column an expression reads, where its name stands in the SQL text.
struct ColumnReference {
    size_t offset = 0;
    size_t length = 0;
    std::string name;
};

// The expression in parentheses, ready to stand in a select list. Running
// the user's expression is the feature; what is checked is that it stays one
// expression (Language/SingleExpression.h) and that DuckDB's parser finds
// exactly one statement in "SELECT (<expression>)", which calls none of the
// refused functions (RefusedFunctions.h). An expression that is
// exactly the name of an input column reads that column (so a name with
// spaces works). Aggregates take every row of `input` (the SQL name of the
// step's input), so the column keeps one value per row: "x - average(x)".
// Throws EngineFailure (error.query.invalid_expression,
// error.query.refused_function).
// `references`, when given, receives the columns the SQL reads, in text
// order, as DuckDB's parser found them; none where a name might be read as
// anything but the column of the moment: a subquery (its own columns, or
// the outer ones), a lambda (its parameters), a star or COLUMNS(…), a
// positional reference, a dotted name (a struct field or a qualified
// column), or a name DuckDB reads as a value where no column has it
// (current_date, user).
// This is the one gate of a custom column's text: the step's compile and
// the editor's check (VornExpressionParser::ValidateExpression) both pass
// it, so the editor says what running the step would. `refusedAt`, when
// given, receives where the expression holds a refused call (a byte offset
// into it, when DuckDB gives one) before that failure is thrown.
[[nodiscard]] std::string columnExpressionSql(const std::string& expression, const std::vector<std::string>& inputColumns,
    const std::string& input, const DuckConnection& connection,
    std::optional<std::vector<ColumnReference>>* references = nullptr, std::optional<size_t>* refusedAt = nullptr);

} // namespace cvorn::sqlcompile

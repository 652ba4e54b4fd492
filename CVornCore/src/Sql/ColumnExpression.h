#pragma once
// A custom column's expression as SQL (private to the engine).

#include "CVornCore/Duck/DuckDB.h"

#include <string>
#include <vector>

namespace cvorn::sqlcompile {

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
[[nodiscard]] std::string columnExpressionSql(const std::string& expression, const std::vector<std::string>& inputColumns,
    const std::string& input, const DuckConnection& connection);

} // namespace cvorn::sqlcompile

#pragma once
// A user's query as the body of a CTE (private to the engine).

#include "CVornCore/Duck/DuckDB.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cvorn::sqlcompile {

// Gives the quoted CTE name that stands for the frame of `frameId`, or
// nothing when the query source has no such frame.
using FrameReferenceResolver = std::function<std::optional<std::string>(std::string_view frameId)>;

// The query with every frame_reference('<id>') (optionally with a second
// text argument, the frame's display name) replaced by its CTE name. Checks,
// with a tokenizer that knows quotes and comments, that the text is one
// statement (trailing semicolons are dropped), that it begins like a query
// (SELECT, WITH, FROM, VALUES, PIVOT, UNPIVOT or a parenthesis), that its
// parentheses balance and that it holds no parameter placeholder; then that
// DuckDB's parser finds exactly one statement in it, which calls none of the
// refused functions (RefusedFunctions.h). Throws EngineFailure:
// error.query.not_a_select, error.query.syntax_error,
// error.query.unknown_frame_reference, error.query.refused_function.
[[nodiscard]] std::string rewriteUserQuery(
    const std::string& query, const FrameReferenceResolver& resolve, const DuckConnection& connection);

} // namespace cvorn::sqlcompile

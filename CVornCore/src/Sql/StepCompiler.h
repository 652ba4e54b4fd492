#pragma once
// One pipeline step as the SELECT of its CTE (private to the engine).

#include "CompileSupport.h"

#include "CVornCore/Records/CAnyTransform.h"
#include "CVornCore/Duck/DuckDB.h"

#include <string>
#include <vector>

namespace cvorn::sqlcompile {

struct StepSql {
    // The body of the step's CTE: a SELECT over the input CTE.
    std::string select;
    // The step's result columns.
    std::vector<std::string> columns;
};

// `inputCte` is the quoted name of the previous CTE, `inputColumns` its
// columns. `connection` parses custom-column expressions (nothing runs).
// Throws EngineFailure.
[[nodiscard]] StepSql compileStep(const CAnyTransform& step, const std::string& inputCte,
    const std::vector<std::string>& inputColumns, ParameterList& parameters, const DuckConnection& connection);

// A subquery: the rows of `inputCte` (a quoted CTE name) with their row
// number, in frame order, as the extra column `rowNumber` (unquoted).
[[nodiscard]] std::string numbered(const std::string& inputCte, const std::string& rowNumber);

// The name of a step kind for messages ("filter", "group-by").
[[nodiscard]] std::string stepKindName(const CAnyTransform& step);

} // namespace cvorn::sqlcompile

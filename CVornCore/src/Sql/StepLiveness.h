#pragma once
// Which steps of a pipeline change only columns nothing after them reads
// (private to the engine).
//
// A column is read later when a later step, a filter, a sort, a group-by's
// keys or aggregates, a drop of duplicates, a custom column (any name its
// text may hold; a star or COLUMNS(…) reads every column) reads it, or when
// it is one of the pipeline's result columns (all of them are: the preview
// shows them, and a frame reading this one may read any). A step left out
// must not change the rows, their order, the columns or their types, nor
// hide a failure the user would see:
// - only value steps are left out: replace, merge and nullify values, a
//   cast (TRY_CAST: a value that does not convert becomes NULL), and the
//   text steps (trim, upper or lower case, capitalize); every other step
//   can change rows or columns, or runs a user's expression, and stays;
// - these keep their column's type, but a cast sets it and a text step
//   fails where the column is not text, which DuckDB tells while binding
//   even a column nothing reads: a text step is left out only where an
//   earlier text step on the same column (which then bound) shows it is
//   text, and a step that stays reads its column, so the casts and text
//   steps before it stay too;
// - their comparisons bind a value to the column's type only when the
//   column is computed, which DuckDB does not do for a column nothing reads:
//   leaving them out changes no failure.
// The caller still compiles a step left out (its missing column is the
// same failure), with values that go nowhere.

#include "CVornCore/Records/CAnyTransform.h"

#include <vector>

namespace cvorn::sqlcompile {

// For each step, true where it is left out.
[[nodiscard]] std::vector<bool> stepsReadByNothing(const std::vector<CAnyTransform>& steps);

} // namespace cvorn::sqlcompile

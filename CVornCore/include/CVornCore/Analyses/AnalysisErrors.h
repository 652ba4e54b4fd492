#pragma once
// The codes the analyses add to the SQL layer's (Sql/EngineFailure.h). An
// analysis fails with these, with the SQL layer's codes (a missing file, a
// cancelled task, error.query.column_not_found with the detail "column"),
// or with DuckDB's failure read as the previews read it.

#include <string_view>

namespace cvorn::errorcode {

// The column's type does not suit the analysis; details "column", "type"
// (DuckDB's type name) and "analysis".
inline constexpr std::string_view typeUnsupportedColumn = "error.type.unsupported_column";
// A number out of its range (bin count, granularity, profile-case kind) or
// an unknown time zone; details "argument" and "value".
inline constexpr std::string_view queryInvalidArgument = "error.query.invalid_argument";

} // namespace cvorn::errorcode

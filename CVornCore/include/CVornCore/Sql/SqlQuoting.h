#pragma once
// The only two ways text from a frame enters SQL that this engine writes.
//
// Both are pure functions; both refuse a NUL byte (it would cut the C string
// that DuckDB receives) with EngineFailure (error.query.invalid_step).

#include <string>
#include <string_view>

namespace cvorn {

// A DuckDB identifier: the text in double quotes, each double quote doubled.
// Every column, CTE and table name the compiler writes goes through it.
[[nodiscard]] std::string quoteIdentifier(std::string_view name);

// A DuckDB string literal: the text in single quotes, each single quote
// doubled (DuckDB's standard strings give a backslash no meaning). Used for
// file paths and reader options; cell values are bound as parameters instead.
[[nodiscard]] std::string quoteLiteral(std::string_view text);

} // namespace cvorn

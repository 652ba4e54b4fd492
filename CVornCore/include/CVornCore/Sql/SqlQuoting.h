#pragma once
// The only ways text from a frame enters SQL that this engine writes.
//
// All are pure functions; all refuse a NUL byte (it would cut the C string
// that DuckDB receives) with EngineFailure (error.query.invalid_step).

#include <optional>
#include <string>
#include <string_view>

namespace cvorn {

// A DuckDB identifier: the text in double quotes, each double quote doubled.
// Every column, CTE and table name the compiler writes goes through it.
[[nodiscard]] std::string quoteIdentifier(std::string_view name);
// The name a quoted identifier token spells (its quotes off, "" one quote).
[[nodiscard]] std::string unquotedIdentifier(std::string_view token);

// A DuckDB string literal: the text in single quotes, each single quote
// doubled (DuckDB's standard strings give a backslash no meaning). Used for
// reader options and files DuckDB writes; cell values are bound as
// parameters instead, and files DuckDB reads are named by quoteFilePath.
[[nodiscard]] std::string quoteLiteral(std::string_view text);

// The text DuckDB reads as exactly the file at `path`. DuckDB's readers take
// a name holding "*", "?" or "[" as a pattern of names (globbing the folder);
// in this text each such character stands alone in brackets ("[*]", "[?]",
// "[[]"), which matches that character only, so the pattern names the one
// file. Nothing when DuckDB cannot name the file at all: a path that is not
// UTF-8 (DuckDB's texts are; Linux file names are bytes), or one where a
// backslash meets a pattern character (DuckDB's globbing then reads the
// backslash as an escape). Such files are read through a link with a plain
// name (SourceCopies).
[[nodiscard]] std::optional<std::string> literalFilePath(std::string_view path);

// quoteLiteral(literalFilePath(path)); throws EngineFailure
// (error.file.unreadable, "path") for a file DuckDB cannot name.
[[nodiscard]] std::string quoteFilePath(std::string_view path);

} // namespace cvorn

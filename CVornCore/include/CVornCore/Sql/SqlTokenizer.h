#pragma once
// A tokenizer of DuckDB's SQL, for the checks and rewrites this engine makes
// in user SQL (frame references, one statement, one expression) without
// being fooled by quotes or comments.
//
// It follows DuckDB's (PostgreSQL's) lexical rules: '…' strings with ''
// inside, E'…' strings with backslash escapes, $tag$…$tag$ strings, "…"
// identifiers with "" inside, -- line comments and nested /* */ comments.
// Comments and white space produce no token. Pure; safe on any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

enum class SqlTokenKind {
    word,             // a keyword or an unquoted identifier
    quotedIdentifier, // "…"
    string,           // '…', E'…' or $tag$…$tag$
    number,
    parameter,        // ? or $1 or $name
    symbol,           // one character of punctuation or an operator
};

struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::symbol;
    // Byte offsets into the text: [begin, end).
    size_t begin = 0;
    size_t end = 0;

    [[nodiscard]] std::string_view text(std::string_view sql) const { return sql.substr(begin, end - begin); }
};

// Throws EngineFailure (error.query.syntax_error) for an unterminated
// string, quoted identifier or block comment.
[[nodiscard]] std::vector<SqlToken> tokenizeSql(std::string_view sql);

// The value of a string token: a '…' string with '' undoubled, the body of a
// $tag$ string; an E'…' string with \\ \' \n \t \r undone. Empty for another kind.
[[nodiscard]] std::string sqlStringValue(std::string_view sql, const SqlToken& token);

// Whether `word` equals `keyword` ignoring ASCII case.
[[nodiscard]] bool sqlWordIs(std::string_view word, std::string_view keyword) noexcept;

} // namespace cvorn

#pragma once
// A tokenizer of DuckDB's SQL, for the checks and rewrites this engine makes
// in user SQL (frame references, one statement, one expression) without
// being fooled by quotes or comments.
//
// It follows DuckDB's (PostgreSQL's) lexical rules: '…' strings with ''
// inside, E'…' strings with backslash escapes, $tag$…$tag$ strings, "…"
// identifiers with "" inside, -- line comments (ended by \n or \r) and
// nested /* */ comments.
// Comments and white space produce no token. Pure; safe on any thread.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
    [[nodiscard]] bool isSymbol(std::string_view sql, std::string_view symbol) const
    {
        return kind == SqlTokenKind::symbol && text(sql) == symbol;
    }
};

// The tokens of a text, and where the text stops making tokens: at its end,
// or at the first string, quoted identifier or block comment left open.
struct SqlScan {
    enum class Unterminated { none, string, quotedIdentifier, comment };

    std::vector<SqlToken> tokens; // the complete tokens before what is left open
    Unterminated unterminated = Unterminated::none;
    size_t unterminatedAt = 0; // byte offset where the open construct starts
    // The closed block comments before that point, as [begin, end) byte ranges.
    std::vector<std::pair<size_t, size_t>> blockComments;
};
[[nodiscard]] SqlScan scanSql(std::string_view sql);
// `sql` with the bytes of each of `scan`'s block comments turned into spaces
// (line breaks kept): the same statement at the same byte offsets. DuckDB's
// parser takes time that grows with the square of a text's block comments
// (40 KB of them take seconds), so user SQL reaches it through here.
[[nodiscard]] std::string withoutBlockComments(std::string_view sql, const SqlScan& scan);
// "The SQL text has an unterminated string starting at position 8" (counted
// from 1), for a scan that stopped at an open construct.
[[nodiscard]] std::string unterminatedMessage(const SqlScan& scan);

// Throws EngineFailure (error.query.syntax_error) for an unterminated
// string, quoted identifier or block comment.
[[nodiscard]] std::vector<SqlToken> tokenizeSql(std::string_view sql);

// The tokens of `sql` up to its first unterminated string, quoted identifier
// or block comment (all of them when there is none): the complete tokens the
// text can be read as. Never throws for the text.
[[nodiscard]] std::vector<SqlToken> tokenizeSqlLeniently(std::string_view sql);

// The value of a string token: a '…' string with '' undoubled, the body of a
// $tag$ string; an E'…' string with \\ \' \n \t \r undone. Empty for another kind.
[[nodiscard]] std::string sqlStringValue(std::string_view sql, const SqlToken& token);

// Whether `word` equals `keyword` ignoring ASCII case.
[[nodiscard]] bool sqlWordIs(std::string_view word, std::string_view keyword) noexcept;

// Whether `word` begins a query (SELECT, WITH, FROM, VALUES, PIVOT, UNPIVOT;
// ASCII case ignored): the statements a user query may be, and what follows
// the "(" of a subquery.
[[nodiscard]] bool isQueryStartWord(std::string_view word) noexcept;

// How the tokens from `tokens[first]` on read as a reference to another
// frame: frame_reference ( 'id' [, 'name'] ), the word in any case, each
// argument a string token.
struct FrameReferenceCall {
    enum class Outcome {
        notAReference,    // tokens[first] is not the word frame_reference
        missingId,        // no '(' and string id after the word
        nameNotText,      // a ',' not followed by a string
        unclosed,         // no ')' after the arguments
        matched,
    };
    Outcome outcome = Outcome::notAReference;
    // When matched: the indices of the id's string token and of the ')'.
    size_t id = 0;
    size_t close = 0;
};
[[nodiscard]] FrameReferenceCall matchFrameReference(std::span<const SqlToken> tokens, size_t first, std::string_view sql);
// What a frame_reference that does not match lacks, in words for the user;
// empty for notAReference and matched.
[[nodiscard]] std::string_view frameReferenceProblem(FrameReferenceCall::Outcome outcome) noexcept;

} // namespace cvorn

/*
 * Splits SQL text into tokens that hold a kind and byte offsets, so reading a token later needs
 * the same text again. A single pass alternates between skipping white space and comments and
 * reading one token, until the text ends or a quote or comment is left open. That place is
 * recorded in the scan, and the entry points differ in whether they throw for it or return the
 * tokens found before it. The decoding of string tokens, the keyword tests and the matching of
 * frame_reference calls build on these tokens.
 */
#include "CVornCore/Sql/SqlTokenizer.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "Support/AsciiCase.h"

#include <utility>

namespace cvorn {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordStart(char c)
{
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters, so a word such as größe stays one
    // token. The cast is needed where char is signed and those bytes are negative.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isWordPart(char c) { return isWordStart(c) || isDigit(c) || c == '$'; }
// Unlike a word, a tag cannot contain a dollar sign, because that sign ends it.
bool isTagPart(char c) { return isWordStart(c) || isDigit(c); }

using Unterminated = SqlScan::Unterminated;

const char* nameOf(Unterminated what)
{
    switch (what) {
    case Unterminated::string: return "string";
    case Unterminated::quotedIdentifier: return "quoted name";
    case Unterminated::comment: return "comment";
    case Unterminated::none: break;
    }
    return "construct";
}

// Reads one text once. Between calls m_pos stands on the first byte not yet consumed; each scan
// function moves it past what it read, or to the end of the text when a construct is left open,
// which ends the loop in run().
class Scanner {
public:
    explicit Scanner(std::string_view sql)
        : m_sql(sql)
    {
    }

    // The tokens up to the end of the text or up to the first unterminated
    // construct.
    SqlScan run()
    {
        SqlScan scan;
        while (skipSpaceAndComments()) {
            const size_t begin = m_pos;
            const SqlTokenKind kind = scanToken();
            // The open token is not stored, so the list holds complete tokens. An open comment
            // needs no test here: it moves m_pos to the end and the loop condition fails.
            if (m_unterminated != Unterminated::none)
                break;
            scan.tokens.push_back({kind, begin, m_pos});
        }
        scan.unterminated = m_unterminated;
        scan.unterminatedAt = m_unterminatedAt;
        scan.blockComments = std::move(m_comments);
        return scan;
    }

private:
    // Records the construct and ends the scan.
    void stopAtUnterminated(Unterminated what, size_t start)
    {
        m_unterminated = what;
        m_unterminatedAt = start;
        m_pos = m_sql.size();
    }

    // Reading past the end gives NUL, so the lookahead tests need no bounds check of their own.
    char at(size_t i) const { return i < m_sql.size() ? m_sql[i] : '\0'; }

    // Leaves m_pos on the next token; false at the end of the text.
    bool skipSpaceAndComments()
    {
        while (m_pos < m_sql.size()) {
            const char c = m_sql[m_pos];
            if (isSpace(c)) {
                ++m_pos;
            } else if (c == '-' && at(m_pos + 1) == '-') {
                // DuckDB ends a line comment at either line-break character.
                while (m_pos < m_sql.size() && m_sql[m_pos] != '\n' && m_sql[m_pos] != '\r')
                    ++m_pos;
            } else if (c == '/' && at(m_pos + 1) == '*') {
                skipBlockComment();
            } else {
                return true;
            }
        }
        return false;
    }

    void skipBlockComment()
    {
        const size_t start = m_pos;
        int depth = 0;
        while (m_pos < m_sql.size()) {
            if (m_sql[m_pos] == '/' && at(m_pos + 1) == '*') {
                ++depth;
                m_pos += 2;
            } else if (m_sql[m_pos] == '*' && at(m_pos + 1) == '/') {
                m_pos += 2;
                if (--depth == 0) {
                    m_comments.emplace_back(start, m_pos);
                    return;
                }
            } else {
                ++m_pos;
            }
        }
        stopAtUnterminated(Unterminated::comment, start);
    }

    SqlTokenKind scanToken()
    {
        const char c = m_sql[m_pos];
        // Tested before words, or the E would become a word of its own and the string after it
        // would be scanned without its backslash escapes.
        if ((c == 'E' || c == 'e') && at(m_pos + 1) == '\'') {
            ++m_pos;
            scanEscapeString();
            return SqlTokenKind::string;
        }
        if (isWordStart(c)) {
            while (m_pos < m_sql.size() && isWordPart(m_sql[m_pos]))
                ++m_pos;
            return SqlTokenKind::word;
        }
        if (c == '\'') {
            scanQuoted('\'', Unterminated::string);
            return SqlTokenKind::string;
        }
        if (c == '"') {
            scanQuoted('"', Unterminated::quotedIdentifier);
            return SqlTokenKind::quotedIdentifier;
        }
        // A leading dot starts a number only before a digit, so .5 is a number while the dot in
        // t.a is a symbol.
        if (isDigit(c) || (c == '.' && isDigit(at(m_pos + 1)))) {
            scanNumber();
            return SqlTokenKind::number;
        }
        if (c == '?') {
            ++m_pos;
            return SqlTokenKind::parameter;
        }
        if (c == '$')
            return scanDollar();
        ++m_pos;
        return SqlTokenKind::symbol;
    }

    // A quote character inside is written twice.
    void scanQuoted(char quote, Unterminated what)
    {
        const size_t start = m_pos++;
        while (m_pos < m_sql.size()) {
            if (m_sql[m_pos] == quote) {
                if (at(m_pos + 1) == quote) {
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return;
            }
            ++m_pos;
        }
        stopAtUnterminated(what, start);
    }

    void scanEscapeString()
    {
        // The start kept for an open string is that of the quote, one byte after the E.
        const size_t start = m_pos++;
        while (m_pos < m_sql.size()) {
            const char c = m_sql[m_pos];
            if (c == '\\') {
                // The escaped character is stepped over unread, so \' does not end the string. A
                // backslash as last byte puts m_pos past the end; the loop then stops and
                // stopAtUnterminated sets it back to the size.
                m_pos += 2;
            } else if (c == '\'') {
                if (at(m_pos + 1) == '\'') {
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return;
            } else {
                ++m_pos;
            }
        }
        stopAtUnterminated(Unterminated::string, start);
    }

    // Takes a generous run instead of checking the form: 1.5e-3, 0xFF and 1_000 are one token
    // each. A sign is taken only directly after an e, so 1-2 stays three tokens.
    void scanNumber()
    {
        while (m_pos < m_sql.size()) {
            const char c = m_sql[m_pos];
            if ((c == 'e' || c == 'E') && (at(m_pos + 1) == '+' || at(m_pos + 1) == '-')) {
                m_pos += 2;
            } else if (isDigit(c) || isWordStart(c) || c == '.') {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    // $1 and $name are parameters; $$…$$ and $tag$…$tag$ are strings.
    SqlTokenKind scanDollar()
    {
        const size_t start = m_pos;
        size_t i = m_pos + 1;
        if (isDigit(at(i))) {
            while (isDigit(at(i)))
                ++i;
            m_pos = i;
            return SqlTokenKind::parameter;
        }
        // $name and $tag$ begin alike; the character after the run tells them apart.
        while (i < m_sql.size() && isTagPart(m_sql[i]))
            ++i;
        if (at(i) != '$') {
            if (i == start + 1) {
                m_pos = i; // a lone dollar sign
                return SqlTokenKind::symbol;
            }
            m_pos = i;
            return SqlTokenKind::parameter;
        }
        // The tag includes both dollar signs, and the search starts behind it so that it cannot
        // find itself. In $q$a$q$ the tag is 3 bytes long, the closing one is found at 4, and
        // m_pos ends at 7.
        const std::string_view tag = m_sql.substr(start, i + 1 - start);
        const size_t close = m_sql.find(tag, i + 1);
        if (close == std::string_view::npos) {
            stopAtUnterminated(Unterminated::string, start);
            return SqlTokenKind::string;
        }
        m_pos = close + tag.size();
        return SqlTokenKind::string;
    }

    std::string_view m_sql;
    size_t m_pos = 0;
    Unterminated m_unterminated = Unterminated::none;
    size_t m_unterminatedAt = 0;
    std::vector<std::pair<size_t, size_t>> m_comments;
};

} // namespace

SqlScan scanSql(std::string_view sql) { return Scanner(sql).run(); }

// Overwrites comments with the same number of blanks, so that offsets taken from the scan still
// fit and line breaks stay where they were. The scan must come from this same text.
std::string withoutBlockComments(std::string_view sql, const SqlScan& scan)
{
    std::string out(sql);
    for (const auto& [begin, end] : scan.blockComments) {
        for (size_t i = begin; i < end; ++i) {
            if (out[i] != '\n' && out[i] != '\r')
                out[i] = ' ';
        }
    }
    return out;
}

std::string unterminatedMessage(const SqlScan& scan)
{
    // Offsets count from 0, the position shown to the user from 1.
    return std::string("The SQL text has an unterminated ") + nameOf(scan.unterminated) + " starting at position "
        + std::to_string(scan.unterminatedAt + 1);
}

std::vector<SqlToken> tokenizeSql(std::string_view sql)
{
    SqlScan scan = scanSql(sql);
    if (scan.unterminated != Unterminated::none)
        throw EngineFailure(errorcode::querySyntaxError, unterminatedMessage(scan),
            {{"position", std::to_string(scan.unterminatedAt + 1)}});
    // A member of a local object is not moved on return by itself; without the explicit move the
    // vector would be copied.
    return std::move(scan.tokens);
}

// Returns the tokens in front of an open quote or comment, without telling the caller that there
// was one.
std::vector<SqlToken> tokenizeSqlLeniently(std::string_view sql) { return scanSql(sql).tokens; }

std::string sqlStringValue(std::string_view sql, const SqlToken& token)
{
    if (token.kind != SqlTokenKind::string)
        return {};
    const std::string_view text = token.text(sql);
    std::string out;
    if (text.front() == '$') {
        // Nothing is escaped between dollar tags, so the body is cut out as it stands: $q$a$q$ has
        // tagEnd 2 and tagLength 3, and substr(3, 7 - 6) leaves a.
        const size_t tagEnd = text.find('$', 1);
        const size_t tagLength = tagEnd + 1;
        return std::string(text.substr(tagLength, text.size() - 2 * tagLength));
    }
    const bool escaped = text.front() == 'E' || text.front() == 'e';
    // Two quotes go, or three characters with the E: E'a' has size 4 and substr(2, 1) leaves a.
    const std::string_view body = text.substr(escaped ? 2 : 1, text.size() - (escaped ? 3 : 2));
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\'' && i + 1 < body.size() && body[i + 1] == '\'') {
            out.push_back('\'');
            ++i;
        } else if (escaped && c == '\\' && i + 1 < body.size()) {
            const char next = body[++i];
            out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool sqlWordIs(std::string_view word, std::string_view keyword) noexcept
{
    return ascii::equalIgnoringCase(word, keyword);
}

bool isQueryStartWord(std::string_view word) noexcept
{
    static constexpr std::string_view starts[] = {"select", "with", "from", "values", "pivot", "unpivot"};
    for (const auto start : starts) {
        if (sqlWordIs(word, start))
            return true;
    }
    return false;
}

// Expects the word, an opening parenthesis, a text, optionally a comma and a second text, and a
// closing parenthesis. k stands on the next unread token, and at() gives null past the end, so a
// call that breaks off yields an outcome instead of an overrun.
FrameReferenceCall matchFrameReference(std::span<const SqlToken> tokens, size_t first, std::string_view sql)
{
    using Outcome = FrameReferenceCall::Outcome;
    const auto at = [&](size_t k) -> const SqlToken* { return k < tokens.size() ? &tokens[k] : nullptr; };
    const SqlToken* word = at(first);
    if (!word || word->kind != SqlTokenKind::word || !sqlWordIs(word->text(sql), "frame_reference"))
        return {};
    size_t k = first + 1;
    const SqlToken* open = at(k++);
    const size_t id = k;
    const SqlToken* idToken = at(k++);
    if (!open || !open->isSymbol(sql, "(") || !idToken || idToken->kind != SqlTokenKind::string)
        return {Outcome::missingId};
    const SqlToken* next = at(k++);
    if (next && next->isSymbol(sql, ",")) {
        const SqlToken* name = at(k++);
        if (!name || name->kind != SqlTokenKind::string)
            return {Outcome::nameNotText};
        next = at(k++);
    }
    if (!next || !next->isSymbol(sql, ")"))
        return {Outcome::unclosed};
    // These are token indices, not byte offsets: for a call at token 4 with one argument, id is 6
    // and the closing parenthesis 7.
    return {Outcome::matched, id, k - 1};
}

// Empty for the two outcomes that leave nothing to report.
std::string_view frameReferenceProblem(FrameReferenceCall::Outcome outcome) noexcept
{
    using Outcome = FrameReferenceCall::Outcome;
    switch (outcome) {
    case Outcome::missingId: return "frame_reference needs the frame's id as a quoted text, as in frame_reference('<frame id>')";
    case Outcome::nameNotText: return "The second argument of frame_reference must be a quoted text";
    case Outcome::unclosed: return "frame_reference takes the frame's id and a closing parenthesis";
    case Outcome::notAReference:
    case Outcome::matched: break;
    }
    return {};
}

} // namespace cvorn

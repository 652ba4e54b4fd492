#include "CVornCore/Sql/SqlTokenizer.h"

#include "CVornCore/Sql/EngineFailure.h"

namespace cvorn {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isWordPart(char c) { return isWordStart(c) || isDigit(c) || c == '$'; }
bool isTagPart(char c) { return isWordStart(c) || isDigit(c); }

[[noreturn]] void unterminated(const char* what, size_t at)
{
    throw EngineFailure(errorcode::querySyntaxError,
        std::string("The SQL text has an unterminated ") + what + " starting at position " + std::to_string(at + 1),
        {{"position", std::to_string(at + 1)}});
}

class Scanner {
public:
    explicit Scanner(std::string_view sql)
        : m_sql(sql)
    {
    }

    std::vector<SqlToken> run()
    {
        std::vector<SqlToken> tokens;
        while (skipSpaceAndComments()) {
            const size_t begin = m_pos;
            const SqlTokenKind kind = scanToken();
            tokens.push_back({kind, begin, m_pos});
        }
        return tokens;
    }

private:
    char at(size_t i) const { return i < m_sql.size() ? m_sql[i] : '\0'; }

    // Leaves m_pos on the next token; false at the end of the text.
    bool skipSpaceAndComments()
    {
        while (m_pos < m_sql.size()) {
            const char c = m_sql[m_pos];
            if (isSpace(c)) {
                ++m_pos;
            } else if (c == '-' && at(m_pos + 1) == '-') {
                while (m_pos < m_sql.size() && m_sql[m_pos] != '\n')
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
                if (--depth == 0)
                    return;
            } else {
                ++m_pos;
            }
        }
        unterminated("comment", start);
    }

    SqlTokenKind scanToken()
    {
        const char c = m_sql[m_pos];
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
            scanQuoted('\'', "string");
            return SqlTokenKind::string;
        }
        if (c == '"') {
            scanQuoted('"', "quoted name");
            return SqlTokenKind::quotedIdentifier;
        }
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
    void scanQuoted(char quote, const char* what)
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
        unterminated(what, start);
    }

    void scanEscapeString()
    {
        const size_t start = m_pos++;
        while (m_pos < m_sql.size()) {
            const char c = m_sql[m_pos];
            if (c == '\\') {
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
        unterminated("string", start);
    }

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
        const std::string_view tag = m_sql.substr(start, i + 1 - start);
        const size_t close = m_sql.find(tag, i + 1);
        if (close == std::string_view::npos)
            unterminated("string", start);
        m_pos = close + tag.size();
        return SqlTokenKind::string;
    }

    std::string_view m_sql;
    size_t m_pos = 0;
};

} // namespace

std::vector<SqlToken> tokenizeSql(std::string_view sql) { return Scanner(sql).run(); }

std::string sqlStringValue(std::string_view sql, const SqlToken& token)
{
    if (token.kind != SqlTokenKind::string)
        return {};
    const std::string_view text = token.text(sql);
    std::string out;
    if (text.front() == '$') {
        const size_t tagEnd = text.find('$', 1);
        const size_t tagLength = tagEnd + 1;
        return std::string(text.substr(tagLength, text.size() - 2 * tagLength));
    }
    const bool escaped = text.front() == 'E' || text.front() == 'e';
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
    if (word.size() != keyword.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char a = word[i];
        char b = keyword[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace cvorn

/*
 * Classifies a tokenized statement by its leading keywords, without parsing or binding it.
 * statementKind steps over a WITH clause, if there is one, and hands the index of the statement's
 * own first token to kindAt. That function tests for a query first, then for kinds that take
 * several words to tell apart, and last looks the word up in a table. Token indexes count from the
 * start of the whole statement throughout, so the keyword index stays usable by the caller.
 */
#include "StatementKind.h"

#include "Support/AsciiCase.h"

#include <array>

namespace cvorn::language {

namespace {

using Code = CDiagnosticCode;

// One table row: the keyword in lower case, the diagnostic code it maps to, and the name shown for
// it, which may be longer than the keyword ("start" gives "START TRANSACTION").
struct Leading {
    std::string_view word;
    Code code;
    std::string_view name;
};

// The first word of each statement kind that is not a query. TRUNCATE is a
// DELETE, INSTALL a LOAD, USE a SET and CHECKPOINT and IMPORT DATABASE are
// PRAGMAs to DuckDB.
constexpr std::array<Leading, 27> leadingWords = {{
    {"insert", Code::insertStatementNotAllowedError, "INSERT"},
    {"update", Code::updateStatementNotAllowedError, "UPDATE"},
    {"create", Code::createStatementNotAllowedError, "CREATE"},
    {"delete", Code::deleteStatementNotAllowedError, "DELETE"},
    {"truncate", Code::deleteStatementNotAllowedError, "TRUNCATE"},
    {"prepare", Code::prepareStatementNotAllowedError, "PREPARE"},
    {"execute", Code::executeStatementNotAllowedError, "EXECUTE"},
    {"alter", Code::alterStatementNotAllowedError, "ALTER"},
    {"begin", Code::transactionStatementNotAllowedError, "BEGIN"},
    {"start", Code::transactionStatementNotAllowedError, "START TRANSACTION"},
    {"commit", Code::transactionStatementNotAllowedError, "COMMIT"},
    {"rollback", Code::transactionStatementNotAllowedError, "ROLLBACK"},
    {"abort", Code::transactionStatementNotAllowedError, "ABORT"},
    {"end", Code::transactionStatementNotAllowedError, "END"},
    {"copy", Code::copyStatementNotAllowedError, "COPY"},
    {"analyze", Code::analyzeStatementNotAllowedError, "ANALYZE"},
    {"explain", Code::explainStatementNotAllowedError, "EXPLAIN"},
    {"drop", Code::dropStatementNotAllowedError, "DROP"},
    {"export", Code::exportStatementNotAllowedError, "EXPORT"},
    {"pragma", Code::pragmaStatementNotAllowedError, "PRAGMA"},
    {"vacuum", Code::vacuumStatementNotAllowedError, "VACUUM"},
    {"call", Code::callStatementNotAllowedError, "CALL"},
    {"load", Code::loadStatementNotAllowedError, "LOAD"},
    {"install", Code::loadStatementNotAllowedError, "INSTALL"},
    {"attach", Code::attachStatementNotAllowedError, "ATTACH"},
    {"detach", Code::detachStatementNotAllowedError, "DETACH"},
    {"use", Code::setStatementNotAllowedError, "USE"},
}};

// Bounds-checked keyword tests over the tokens. An index past the end simply answers false, so
// callers can look ahead to k + 2 without checking the length. It holds views only, so the tokens
// and the SQL text must outlive it.
class Words {
public:
    Words(std::span<const SqlToken> tokens, std::string_view sql)
        : m_tokens(tokens)
        , m_sql(sql)
    {
    }
    [[nodiscard]] bool is(size_t i, std::string_view word) const
    {
        // The kind is checked as well as the text, so a quoted identifier such as "update" is not
        // taken for the keyword.
        return i < m_tokens.size() && m_tokens[i].kind == SqlTokenKind::word && sqlWordIs(m_tokens[i].text(m_sql), word);
    }

private:
    std::span<const SqlToken> m_tokens;
    std::string_view m_sql;
};

StatementKind notAQuery(Code code, std::string name, size_t keyword) { return {false, code, std::move(name), keyword}; }

// The statement kind named at token `k` (after any WITH clause).
StatementKind kindAt(std::span<const SqlToken> tokens, std::string_view sql, size_t k)
{
    const Words words(tokens, sql);
    // Reads tokens[k] unchecked, so k must be a valid index. An opening parenthesis counts as the
    // start of a query.
    if (tokens[k].isSymbol(sql, "(") || (tokens[k].kind == SqlTokenKind::word && isQueryStartWord(tokens[k].text(sql))))
        return {true, Code::none, {}, k};
    // The two-word and three-word forms must come before the table, whose "update" and "copy" rows
    // would otherwise match them first.
    if (words.is(k, "update") && words.is(k + 1, "extensions"))
        return notAQuery(Code::updateExtensionsStatementNotAllowedError, "UPDATE EXTENSIONS", k);
    if (words.is(k, "copy") && words.is(k + 1, "from") && words.is(k + 2, "database"))
        return notAQuery(Code::copyDatabaseStatementNotAllowedError, "COPY FROM DATABASE", k);
    if (words.is(k, "import") || words.is(k, "checkpoint") || words.is(k, "force"))
        return notAQuery(Code::pragmaStatementNotAllowedError, std::string(tokens[k].text(sql)), k);
    if (words.is(k, "set") || words.is(k, "reset")) {
        if (words.is(k + 1, "variable"))
            return notAQuery(Code::variableSetStatementNotAllowedError, "SET VARIABLE", k);
        return notAQuery(Code::setStatementNotAllowedError, "SET", k);
    }
    // Steps over OR REPLACE and TEMP to reach the word that decides: CREATE OR REPLACE TEMP MACRO
    // ends at "macro" and is a CREATE FUNCTION. Any other CREATE falls through to the table's
    // plain "create" row.
    if (words.is(k, "create")) {
        size_t next = k + 1;
        if (words.is(next, "or") && words.is(next + 1, "replace"))
            next += 2;
        while (words.is(next, "temp") || words.is(next, "temporary"))
            ++next;
        if (words.is(next, "macro") || words.is(next, "function"))
            return notAQuery(Code::createFuncStatementNotAllowedError, "CREATE FUNCTION", k);
    }
    for (const Leading& leading : leadingWords) {
        if (words.is(k, leading.word))
            return notAQuery(leading.code, std::string(leading.name), k);
    }
    // A first word found nowhere above still makes a non-query, with no code and its text in ASCII
    // upper case: "merge" gives "MERGE".
    std::string name(tokens[k].text(sql));
    for (char& c : name)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return notAQuery(Code::none, name, k);
}

} // namespace

StatementKind statementKind(std::span<const SqlToken> statement, std::string_view sql)
{
    const Words words(statement, sql);
    if (!words.is(0, "with"))
        return kindAt(statement, sql, 0);
    // WITH [RECURSIVE] name [(columns)] [USING KEY (…)] AS [NOT] [MATERIALIZED]
    // (body) [, …] and then the statement itself. The text has parsed, so a
    // clause that reads otherwise is left to DuckDB: a query.
    const StatementKind query {true, Code::none, {}, 0};
    const size_t n = statement.size();
    // Returns the index just after the parenthesis matching the first one found from i on,
    // counting nested pairs, or n when it never closes.
    const auto skipParenthesized = [&](size_t i) {
        int depth = 0;
        for (; i < n; ++i) {
            if (statement[i].isSymbol(sql, "("))
                ++depth;
            else if (statement[i].isSymbol(sql, ")") && --depth == 0)
                return i + 1;
        }
        return n;
    };
    size_t i = words.is(1, "recursive") ? 2 : 1;
    // Each round consumes one WITH entry. For WITH a AS (SELECT 1) INSERT …, the name is token 1,
    // AS is 2, the body spans 3 to 6, and kindAt is called with 7, the INSERT.
    while (i < n) {
        ++i; // the name
        if (i < n && statement[i].isSymbol(sql, "("))
            i = skipParenthesized(i);
        if (words.is(i, "using") && words.is(i + 1, "key"))
            i = skipParenthesized(i + 2);
        if (!words.is(i, "as"))
            return query;
        ++i;
        if (words.is(i, "not"))
            ++i;
        if (words.is(i, "materialized"))
            ++i;
        if (i >= n || !statement[i].isSymbol(sql, "("))
            return query;
        i = skipParenthesized(i);
        if (i < n && statement[i].isSymbol(sql, ",")) {
            ++i;
            continue;
        }
        break;
    }
    // The bounds check keeps kindAt from reading past the end when nothing follows the WITH
    // clause.
    return i < n ? kindAt(statement, sql, i) : query;
}

} // namespace cvorn::language

#include "CVornCore/Language/VornExpressionParser.h"

#include "CVornCore/Sql/SqlTokenizer.h"

#include "Support/AsciiCase.h"

#include <span>

namespace cvorn {

namespace {

enum Operator : int32_t {
    none = 0,
    equals = 1,
    notEquals = 2,
    isIn = 3,
    notIn = 4,
    between = 5,
    isOp = 6,
    isNot = 7,
    caseWhen = 8,
    like = 9,
    notLike = 10,
};

// The tokens before the value being typed, read from their end.
class Before {
public:
    Before(std::span<const SqlToken> tokens, std::string_view sql)
        : m_tokens(tokens)
        , m_sql(sql)
    {
    }

    [[nodiscard]] size_t size() const { return m_tokens.size(); }
    [[nodiscard]] const SqlToken& at(size_t i) const { return m_tokens[i]; }
    [[nodiscard]] std::string_view text(size_t i) const { return m_tokens[i].text(m_sql); }

    // Whether token `i` (from the start) is the keyword `word`.
    [[nodiscard]] bool isWord(size_t i, std::string_view word) const
    {
        return i < m_tokens.size() && m_tokens[i].kind == SqlTokenKind::word && sqlWordIs(text(i), word);
    }
    [[nodiscard]] bool isSymbol(size_t i, std::string_view symbol) const
    {
        return i < m_tokens.size() && m_tokens[i].isSymbol(m_sql, symbol);
    }

    // The comparison operator that ends at token `last` ("=", "!=", "<>",
    // "==", "<", ">=", …), written without spaces, and where it starts.
    [[nodiscard]] std::pair<std::string, size_t> operatorEndingAt(size_t last) const
    {
        size_t first = last + 1;
        while (first > 0) {
            const SqlToken& token = m_tokens[first - 1];
            const std::string_view text = token.text(m_sql);
            if (token.kind != SqlTokenKind::symbol || text.find_first_of("=!<>") == std::string_view::npos)
                break;
            if (first <= last && token.end != m_tokens[first].begin)
                break;
            --first;
        }
        std::string op;
        for (size_t i = first; i <= last && first <= last; ++i)
            op += text(i);
        return {op, first};
    }

    // The column name that ends at token `last`: a name, or the last part of
    // a dotted name ("t"."name"); empty when the token is no name.
    [[nodiscard]] std::string nameEndingAt(size_t last) const
    {
        const SqlToken& token = m_tokens[last];
        if (token.kind == SqlTokenKind::quotedIdentifier) {
            const std::string_view quoted = token.text(m_sql);
            std::string name;
            for (size_t i = 1; i + 1 < quoted.size(); ++i) {
                name.push_back(quoted[i]);
                if (quoted[i] == '"')
                    ++i; // "" inside stands for one quote
            }
            return name;
        }
        if (token.kind == SqlTokenKind::word)
            return std::string(token.text(m_sql));
        return {};
    }

private:
    std::span<const SqlToken> m_tokens;
    std::string_view m_sql;
};

// The construct whose value is being typed after `before`, and the index of
// the token that ends its column operand (none when there is no operand).
struct Construct {
    Operator op = none;
    std::optional<size_t> operand;
};

// The last unmatched "(" before the end, when the tokens after it are only
// values and commas (an IN list being written).
std::optional<size_t> openValueList(const Before& before)
{
    for (size_t i = before.size(); i > 0; --i) {
        const SqlToken& token = before.at(i - 1);
        if (before.isSymbol(i - 1, "("))
            return i - 1;
        const bool value = token.kind == SqlTokenKind::string || token.kind == SqlTokenKind::number
            || token.kind == SqlTokenKind::word || before.isSymbol(i - 1, ",") || before.isSymbol(i - 1, "-");
        if (!value)
            return std::nullopt;
    }
    return std::nullopt;
}

Construct constructBefore(const Before& before)
{
    const size_t n = before.size();
    if (n == 0)
        return {};
    const size_t last = n - 1;
    const auto operandBefore = [&](size_t index) -> std::optional<size_t> {
        return index > 0 ? std::optional<size_t>(index - 1) : std::nullopt;
    };

    // col = …, col != …, col < …
    if (before.at(last).kind == SqlTokenKind::symbol) {
        const auto [op, first] = before.operatorEndingAt(last);
        if (op == "=" || op == "==")
            return {equals, operandBefore(first)};
        if (op == "!=" || op == "<>")
            return {notEquals, operandBefore(first)};
        if (op == "<" || op == "<=" || op == ">" || op == ">=")
            return {none, operandBefore(first)};
    }
    // col [NOT] IN (v, v, …
    if (const auto open = openValueList(before); open && *open > 0 && before.isWord(*open - 1, "in")) {
        const size_t in = *open - 1;
        if (in > 0 && before.isWord(in - 1, "not"))
            return {notIn, operandBefore(in - 1)};
        return {isIn, operandBefore(in)};
    }
    // col [NOT] BETWEEN … [v AND] …
    size_t betweenAt = n;
    if (before.isWord(last, "between"))
        betweenAt = last;
    else if (n >= 3 && before.isWord(last, "and") && before.isWord(last - 2, "between"))
        betweenAt = last - 2;
    if (betweenAt < n) {
        const size_t operandEnd = betweenAt > 0 && before.isWord(betweenAt - 1, "not") ? betweenAt - 1 : betweenAt;
        return {between, operandBefore(operandEnd)};
    }
    // col IS …, col IS NOT …
    if (before.isWord(last, "is"))
        return {isOp, operandBefore(last)};
    if (n >= 2 && before.isWord(last, "not") && before.isWord(last - 1, "is"))
        return {isNot, operandBefore(last - 1)};
    // col [NOT] LIKE …, ILIKE
    if (before.isWord(last, "like") || before.isWord(last, "ilike")) {
        if (last > 0 && before.isWord(last - 1, "not"))
            return {notLike, operandBefore(last - 1)};
        return {like, operandBefore(last)};
    }
    // CASE col WHEN … (a simple CASE; "CASE WHEN" wants a condition)
    if (before.isWord(last, "when")) {
        int depth = 0;
        for (size_t i = last; i > 0; --i) {
            if (before.isSymbol(i - 1, ")"))
                ++depth;
            else if (before.isSymbol(i - 1, "("))
                --depth;
            else if (depth == 0 && before.isWord(i - 1, "case")) {
                size_t operandEnd = i;
                while (operandEnd < last && !before.isWord(operandEnd, "when"))
                    ++operandEnd;
                if (operandEnd == i)
                    return {};
                return {caseWhen, operandEnd - 1};
            }
            if (depth < 0)
                return {};
        }
    }
    return {};
}

// The schema column named `name`: exactly, else ignoring ASCII case (as
// DuckDB matches names).
const std::pair<std::string, std::string>* columnNamed(const TableSchema& schema, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (const auto& column : schema) {
        if (column.first == name)
            return &column;
    }
    for (const auto& column : schema) {
        if (ascii::equalIgnoringCase(column.first, name))
            return &column;
    }
    return nullptr;
}

// The text of an open string from its opening quote up to the cursor, with
// '' read as one quote.
std::string openStringText(std::string_view typed)
{
    std::string out;
    for (size_t i = 0; i < typed.size(); ++i) {
        out.push_back(typed[i]);
        if (typed[i] == '\'' && i + 1 < typed.size() && typed[i + 1] == '\'')
            ++i;
    }
    return out;
}

} // namespace

CValueContext VornExpressionParser::AnalyzeValueContext(std::string_view expression, uint64_t cursor, const TableSchema& schema)
{
    const std::string_view typed = expression.substr(0, std::min<uint64_t>(cursor, expression.size()));
    const SqlScan scan = scanSql(typed);
    std::span<const SqlToken> tokens = scan.tokens;
    std::string partial;
    switch (scan.unterminated) {
    case SqlScan::Unterminated::string: {
        const std::string_view open = typed.substr(scan.unterminatedAt);
        if (open.front() == '$') {
            partial = std::string(open.substr(open.find('$', 1) + 1)); // after $tag$
        } else {
            partial = openStringText(open.substr(open.find('\'') + 1)); // after ' or E'
        }
        break;
    }
    case SqlScan::Unterminated::quotedIdentifier:
    case SqlScan::Unterminated::comment:
        return {};
    case SqlScan::Unterminated::none:
        if (!tokens.empty() && tokens.back().end == typed.size()) {
            const SqlToken& last = tokens.back();
            if (last.kind == SqlTokenKind::string || last.kind == SqlTokenKind::quotedIdentifier)
                return {}; // the value is closed already
            if (last.kind == SqlTokenKind::word || last.kind == SqlTokenKind::number) {
                partial = std::string(last.text(typed));
                tokens = tokens.first(tokens.size() - 1);
            }
        }
        break;
    }

    const Before before(tokens, typed);
    const Construct construct = constructBefore(before);
    const bool inValuePosition = construct.op != none || construct.operand.has_value();
    if (!inValuePosition)
        return {};
    CValueContext context;
    context.isInValuePosition = true;
    context.partialValue = std::move(partial);
    context.operatorCode = construct.op;
    if (construct.operand) {
        if (const auto* column = columnNamed(schema, before.nameEndingAt(*construct.operand))) {
            context.targetColumn = column->first;
            context.expectedTypeName = column->second;
        }
    }
    return context;
}

} // namespace cvorn

/*
 * Finds the aggregate calls in a token list and rewrites an expression so that its plain
 * aggregates run over a whole relation. aggregatesOverAllRows wraps each call that aggregateCalls
 * reports in a subquery and notes every insertion. originalOffset reads these notes to lead a
 * position in the new text back to the old one.
 */
#include "CVornCore/Sql/AggregateCalls.h"

#include "LanguageDatabase.h"

namespace cvorn {

namespace {

bool isCallName(std::span<const SqlToken> tokens, size_t i, std::string_view sql)
{
    const SqlToken& token = tokens[i];
    return (token.kind == SqlTokenKind::word || token.kind == SqlTokenKind::quotedIdentifier) && i + 1 < tokens.size()
        && tokens[i + 1].isSymbol(sql, "(");
}

std::string_view nameOf(const SqlToken& token, std::string_view sql)
{
    const std::string_view text = token.text(sql);
    // Only the outer quotes go; a doubled quote inside the name stays doubled.
    return token.kind == SqlTokenKind::quotedIdentifier ? text.substr(1, text.size() - 2) : text;
}

// The index of the ")" that closes the "(" at `open`; tokens.size() when none does.
size_t closing(std::span<const SqlToken> tokens, size_t open, std::string_view sql)
{
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].isSymbol(sql, "("))
            ++depth;
        else if (tokens[i].isSymbol(sql, ")") && --depth == 0)
            return i;
    }
    return tokens.size();
}

bool isWord(std::span<const SqlToken> tokens, size_t i, std::string_view sql, std::string_view word)
{
    return i < tokens.size() && tokens[i].kind == SqlTokenKind::word && sqlWordIs(tokens[i].text(sql), word);
}

} // namespace

bool isAggregateFunctionName(std::string_view name) { return language::LanguageDatabase::shared().isAggregate(name); }

std::vector<AggregateCall> aggregateCalls(std::span<const SqlToken> tokens, std::string_view sql)
{
    return aggregateCalls(tokens, sql, isAggregateFunctionName);
}

std::vector<AggregateCall> aggregateCalls(std::span<const SqlToken> tokens, std::string_view sql,
    const std::function<bool(std::string_view name)>& isAggregate)
{
    std::vector<AggregateCall> calls;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // A subquery's aggregates are its own: they aggregate its rows.
        if (tokens[i].isSymbol(sql, "(") && i + 1 < tokens.size() && tokens[i + 1].kind == SqlTokenKind::word
            && isQueryStartWord(tokens[i + 1].text(sql))) {
            i = closing(tokens, i, sql);
            continue;
        }
        if (!isCallName(tokens, i, sql) || !isAggregate(nameOf(tokens[i], sql)))
            continue;
        AggregateCall call {i, closing(tokens, i + 1, sql), false};
        // FILTER stands between a call and its OVER, so end moves to the filter's closing
        // parenthesis before the search for OVER.
        if (call.end < tokens.size() && isWord(tokens, call.end + 1, sql, "filter") && call.end + 2 < tokens.size()
            && tokens[call.end + 2].isSymbol(sql, "("))
            call.end = closing(tokens, call.end + 2, sql);
        call.window = call.end < tokens.size() && isWord(tokens, call.end + 1, sql, "over");
        calls.push_back(call);
        // Skips the arguments, so an aggregate nested in another call is not listed on its own.
        i = call.end;
    }
    return calls;
}

size_t AllRowsExpression::originalOffset(size_t at) const noexcept
{
    // For "sum(x) + 1" over t, the text is "(SELECT sum(x) FROM t) + 1" with insertions {0, 8} and
    // {6, 8}. Offset 23, the plus sign, passes both and gives 23 - 16 = 7; offset 16 lies inside
    // the second and gives 6.
    size_t shift = 0;
    for (const auto& [inserted, length] : insertions) {
        const size_t insertedInText = inserted + shift;
        if (at < insertedInText)
            break;
        if (at < insertedInText + length)
            return inserted;
        shift += length;
    }
    return at - shift;
}

AllRowsExpression aggregatesOverAllRows(std::string_view expression, std::string_view relation)
{
    const std::string prefix = "(SELECT ";
    const std::string suffix = " FROM " + std::string(relation) + ")";
    const std::vector<SqlToken> tokens = tokenizeSqlLeniently(expression);
    AllRowsExpression result;
    size_t copied = 0;
    // Calls must come with rising offsets, as each copies the text since the last insertion.
    const auto insert = [&](size_t at, const std::string& text) {
        result.text.append(expression.substr(copied, at - copied));
        result.text.append(text);
        result.insertions.emplace_back(at, text.size());
        copied = at;
    };
    for (const AggregateCall& call : aggregateCalls(tokens, expression)) {
        // A window call already has its rows from OVER, and an unclosed call has no end token to
        // put the suffix after.
        if (call.window || call.end >= tokens.size())
            continue;
        insert(tokens[call.name].begin, prefix);
        insert(tokens[call.end].end, suffix);
    }
    result.text.append(expression.substr(copied));
    return result;
}

} // namespace cvorn

#include "UserQueryRewriter.h"

#include "CompileSupport.h"

#include "CVornCore/Sql/SqlTokenizer.h"

#include <vector>

namespace cvorn::sqlcompile {

namespace {

[[noreturn]] void notASelect(std::string message)
{
    throw EngineFailure(errorcode::queryNotASelect, std::move(message));
}

bool isSymbol(const SqlToken& token, std::string_view sql, std::string_view symbol)
{
    return token.kind == SqlTokenKind::symbol && token.text(sql) == symbol;
}

// The tokens before any trailing semicolons; throws for a semicolon between statements.
size_t statementEnd(const std::vector<SqlToken>& tokens, std::string_view sql)
{
    size_t end = tokens.size();
    while (end > 0 && isSymbol(tokens[end - 1], sql, ";"))
        --end;
    for (size_t i = 0; i < end; ++i) {
        if (isSymbol(tokens[i], sql, ";"))
            notASelect("The query must be exactly one SELECT statement; it holds several statements");
    }
    return end;
}

void requireQueryStart(const std::vector<SqlToken>& tokens, std::string_view sql)
{
    static constexpr std::string_view starts[] = {"select", "with", "from", "values", "pivot", "unpivot"};
    for (const auto& token : tokens) {
        if (isSymbol(token, sql, "("))
            continue;
        if (token.kind == SqlTokenKind::word) {
            for (const auto start : starts) {
                if (sqlWordIs(token.text(sql), start))
                    return;
            }
        }
        notASelect("The query must be a SELECT statement; it begins with \"" + std::string(token.text(sql)) + "\"");
    }
    notASelect("The query is empty");
}

} // namespace

std::string rewriteUserQuery(const std::string& query, const FrameReferenceResolver& resolve, const DuckConnection& connection)
{
    const std::vector<SqlToken> tokens = tokenizeSql(query);
    const size_t end = statementEnd(tokens, query);
    const std::vector<SqlToken> statement(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(end));
    requireQueryStart(statement, query);

    std::string out;
    size_t copied = 0;
    int depth = 0;
    for (size_t i = 0; i < statement.size(); ++i) {
        const SqlToken& token = statement[i];
        if (token.kind == SqlTokenKind::parameter)
            throw EngineFailure(errorcode::querySyntaxError,
                "A query cannot hold the parameter " + std::string(token.text(query)));
        if (isSymbol(token, query, "(")) {
            ++depth;
        } else if (isSymbol(token, query, ")")) {
            if (--depth < 0)
                throw EngineFailure(errorcode::querySyntaxError, "The query closes a parenthesis it did not open");
        }
        if (token.kind != SqlTokenKind::word || !sqlWordIs(token.text(query), "frame_reference"))
            continue;
        // frame_reference ( 'id' [, 'name'] )
        const auto at = [&](size_t k) -> const SqlToken* { return k < statement.size() ? &statement[k] : nullptr; };
        size_t k = i + 1;
        const SqlToken* open = at(k++);
        const SqlToken* id = at(k++);
        if (!open || !isSymbol(*open, query, "(") || !id || id->kind != SqlTokenKind::string)
            throw EngineFailure(errorcode::queryUnknownFrameReference,
                "frame_reference needs the frame's id as a quoted text, as in frame_reference('<frame id>')");
        const SqlToken* next = at(k++);
        if (next && isSymbol(*next, query, ",")) {
            const SqlToken* name = at(k++);
            if (!name || name->kind != SqlTokenKind::string)
                throw EngineFailure(errorcode::queryUnknownFrameReference,
                    "The second argument of frame_reference must be a quoted text");
            next = at(k++);
        }
        if (!next || !isSymbol(*next, query, ")"))
            throw EngineFailure(errorcode::queryUnknownFrameReference, "frame_reference takes the frame's id and a closing parenthesis");
        const std::string frameId = sqlStringValue(query, *id);
        const auto cte = resolve(frameId);
        if (!cte)
            throw EngineFailure(errorcode::queryUnknownFrameReference,
                "The query reads the frame \"" + frameId + "\", which it was not given", {{"frame_id", frameId}});
        out.append(query, copied, token.begin - copied);
        out += *cte;
        copied = next->end;
        i = k - 1;
    }
    if (depth != 0)
        throw EngineFailure(errorcode::querySyntaxError, "The query leaves a parenthesis open");
    const size_t textEnd = statement.back().end;
    out.append(query, copied, textEnd - copied);

    try {
        const DuckExtractedStatements parsed(connection, out);
        if (parsed.count() != 1)
            notASelect("The query must be exactly one SELECT statement");
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::querySyntaxError, error.what());
    }
    return out;
}

} // namespace cvorn::sqlcompile

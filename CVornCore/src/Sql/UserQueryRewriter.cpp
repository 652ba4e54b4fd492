/*
 * Turns a user's query into text fit for a CTE body by checking its tokens and, in one pass over
 * them, copying the text between frame references and putting a resolved name in place of each.
 * The tokens come from the original text but are read against the copy without block comments,
 * which works only because both share the same offsets. DuckDB parses the finished text last, so
 * the names put in are parsed along with the rest.
 */
#include "UserQueryRewriter.h"

#include "CompileSupport.h"
#include "RefusedFunctions.h"

#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <vector>

namespace cvorn::sqlcompile {

namespace {

[[noreturn]] void notASelect(std::string message)
{
    throw EngineFailure(errorcode::queryNotASelect, std::move(message));
}

// The tokens before any trailing semicolons; throws for a semicolon between statements.
size_t statementEnd(const std::vector<SqlToken>& tokens, std::string_view sql)
{
    // For "SELECT 1;;" the four tokens shrink to an end of 2. A text of semicolons alone gives 0,
    // which requireQueryStart then reports as an empty query.
    size_t end = tokens.size();
    while (end > 0 && tokens[end - 1].isSymbol(sql, ";"))
        --end;
    for (size_t i = 0; i < end; ++i) {
        if (tokens[i].isSymbol(sql, ";"))
            notASelect("The query must be exactly one SELECT statement; it holds several statements");
    }
    return end;
}

void requireQueryStart(const std::vector<SqlToken>& tokens, std::string_view sql)
{
    // Opening parentheses are skipped until the first other token decides, so "((SELECT 1))"
    // passes on its third token. No tokens, or nothing but "(", falls through to the empty-query
    // failure.
    for (const auto& token : tokens) {
        if (token.isSymbol(sql, "("))
            continue;
        if (token.kind == SqlTokenKind::word && isQueryStartWord(token.text(sql)))
            return;
        notASelect("The query must be a SELECT statement; it begins with \"" + std::string(token.text(sql)) + "\"");
    }
    notASelect("The query is empty");
}

} // namespace

std::string rewriteUserQuery(const std::string& text, const FrameReferenceResolver& resolve, const DuckConnection& connection)
{
    // Before DuckDB parses it: its parser's time grows as its planner's does.
    requirePreparableQuery(text);
    const std::vector<SqlToken> tokens = tokenizeSql(text);
    // The same statement at the same offsets, without its block comments,
    // which DuckDB's parser reads in time that grows with their square.
    const std::string query = withoutBlockComments(text, scanSql(text));
    const size_t end = statementEnd(tokens, query);
    const std::vector<SqlToken> statement(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(end));
    requireQueryStart(statement, query);

    std::string out;
    // Offset in `query` of the first byte not yet copied to `out`.
    size_t copied = 0;
    int depth = 0;
    for (size_t i = 0; i < statement.size(); ++i) {
        const SqlToken& token = statement[i];
        if (token.kind == SqlTokenKind::parameter)
            throw EngineFailure(errorcode::querySyntaxError,
                "A query cannot hold the parameter " + std::string(token.text(query)));
        if (token.isSymbol(query, "(")) {
            ++depth;
        } else if (token.isSymbol(query, ")")) {
            // Checked at each ")" and not just at the end: ")(" sums to zero, yet its first
            // parenthesis would close one opened around the CTE body.
            if (--depth < 0)
                throw EngineFailure(errorcode::querySyntaxError, "The query closes a parenthesis it did not open");
        }
        using Outcome = FrameReferenceCall::Outcome;
        const FrameReferenceCall call = matchFrameReference(statement, i, query);
        if (call.outcome == Outcome::notAReference)
            continue;
        // A call recognised as a frame reference but malformed stops here with its own message and
        // is not left in the text for DuckDB.
        if (call.outcome != Outcome::matched)
            throw EngineFailure(errorcode::queryUnknownFrameReference, std::string(frameReferenceProblem(call.outcome)));
        const std::string frameId = sqlStringValue(query, statement[call.id]);
        const auto cte = resolve(frameId);
        if (!cte)
            throw EngineFailure(errorcode::queryUnknownFrameReference,
                "The query reads the frame \"" + frameId + "\", which it was not given", {{"frame_id", frameId}});
        // In "SELECT * FROM frame_reference('a') LIMIT 1" the call spans offsets 14 to 34: bytes 0
        // to 13 are copied, the CTE name follows, and copying resumes at 34.
        out.append(query, copied, token.begin - copied);
        out += *cte;
        copied = statement[call.close].end;
        // Jumps past the call's own parentheses, so neither reaches the depth count.
        i = call.close;
    }
    if (depth != 0)
        throw EngineFailure(errorcode::querySyntaxError, "The query leaves a parenthesis open");
    // requireQueryStart has thrown for an empty statement, so back() is valid here. Ending at the
    // last token leaves out the trailing semicolons and anything after them.
    const size_t textEnd = statement.back().end;
    out.append(query, copied, textEnd - copied);

    try {
        const DuckExtractedStatements parsed(connection, out);
        if (parsed.count() != 1)
            notASelect("The query must be exactly one SELECT statement");
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::querySyntaxError, error.what());
    }
    // Stands outside the try block, so a refusal keeps its own error code and is not turned into a
    // syntax error.
    refuseSideEffectCalls(out, connection);
    return out;
}

} // namespace cvorn::sqlcompile

/*
 * Checks the text of one SQL query and returns its problems as diagnostics, each with a range of
 * offsets into that text. The checks run in stages: parse, statement count, statement kind, tokens
 * and function names, the engine's gate, and last a binding against the columns of the frames. A
 * syntax error, a wrong number of statements or a statement that is no query ends the run with one
 * finding. The gate runs only when nothing was found before it, and the binding only when the gate
 * found nothing either. The entry point builds a new checker for each call, since the checker
 * gathers state as it runs.
 */
#include "CVornCore/Language/VornDiagnoser.h"

#include "Sql/LanguageDatabase.h"
#include "Sql/RefusedFunctions.h"
#include "StatementKind.h"
#include "UserQueryGate.h"

#include "CVornCore/Language/QueryBinding.h"
#include "CVornCore/Sql/SqlTokenizer.h"
#include "CVornCore/Language/VornExpressionParser.h"

#include <algorithm>
#include <limits>
#include <map>

namespace cvorn {

namespace {

using Json = nlohmann::json;
using Code = CDiagnosticCode;

// Clamps instead of wrapping: a position above 2147483647 becomes 2147483647, so a very long text
// cannot yield a negative offset.
int32_t offset(size_t position)
{
    return static_cast<int32_t>(std::min<size_t>(position, std::numeric_limits<int32_t>::max()));
}

// The range is half open, and its end never lies before its begin: begin 5 with end 3 gives the
// empty range [5, 5).
CEditorDiagnostic error(size_t begin, size_t end, Code code, std::string message)
{
    return {{offset(begin), offset(std::max(begin, end))}, CDiagnosticSeverity::error, code, std::move(message)};
}

// Reads one query text for the diagnoser.
class QueryCheck {
public:
    // Only a view is kept, so the text must outlive the checker. Token positions index this same
    // text, which is why m_query is passed along wherever tokens are read.
    explicit QueryCheck(std::string_view query)
        : m_query(query)
        , m_tokens(scanSql(query).tokens)
    {
    }

    // The steps share state through members: checkTokens sets m_malformedReference, canBind reads
    // it and fills m_readFrames, and bind hands those columns to the engine. Their order therefore
    // matters, and one instance serves one run.
    std::vector<CEditorDiagnostic> run(const std::unordered_map<std::string, CSchema>& frames)
    {
        const DuckConnection connection = language::LanguageDatabase::shared().connect();
        const Json parsed = language::serializedParse(connection, m_query);
        // Only a parser error stops here; an error of another type goes on to the checks below.
        // When the engine gives no position, the end of the text is used, which no token covers,
        // so atToken returns an empty range there.
        if (parsed.value("error", false) && parsed.value("error_type", "") == "parser") {
            const size_t position = language::errorPosition(parsed).value_or(m_query.size());
            return {atToken(position, Code::syntaxError, parsed.value("error_message", std::string("The query does not parse")))};
        }

        const std::vector<std::pair<size_t, size_t>> statements = statementsOf();
        // An empty text and one made of semicolons alone both end here, so the code below can rely
        // on a first statement with at least one token.
        if (statements.empty())
            return {error(0, 0, Code::noStatementsError, "The query is empty: write one SELECT statement")};
        // The first statement stays unmarked: in "SELECT 1; SELECT 2; SELECT 3" the range covers
        // "SELECT 2; SELECT 3".
        if (statements.size() > 1) {
            const size_t begin = m_tokens[statements[1].first].begin;
            const size_t end = m_tokens[statements.back().second - 1].end;
            return {error(begin, end, Code::tooManyStatementsError,
                "The query holds " + std::to_string(statements.size()) + " statements; it must be exactly one")};
        }

        // A view into m_tokens that leaves out the closing semicolon. kind.keyword counts from the
        // start of this view, not from the first token of the text.
        const std::span<const SqlToken> statement(m_tokens.data() + statements[0].first, statements[0].second - statements[0].first);
        const language::StatementKind kind = language::statementKind(statement, m_query);
        const SqlToken& keyword = statement[kind.keyword];
        if (!kind.isQuery)
            return {error(keyword.begin, keyword.end, kind.code,
                kind.name + " statements cannot run here: a query only reads data, with one SELECT statement")};
        std::vector<CEditorDiagnostic> findings;
        checkTokens(statement, findings);
        if (const auto statementsJson = parsed.find("statements"); statementsJson != parsed.end() && statementsJson->is_array()) {
            checkFunctionNames(*statementsJson, findings);
            // What the engine refuses to run is pointed at as it is typed.
            for (const RefusedCall& call : refusedCalls(*statementsJson))
                findings.push_back(atToken(call.position.value_or(0), Code::none, refusalText(call)));
        }
        // The engine's own gate, for what only it sees (a dynamic PIVOT,
        // which DuckDB runs as several statements; a text too large to
        // prepare): the statement is marked with the engine's words.
        if (findings.empty())
            if (const std::optional<EngineFailure> refused = language::userQueryRefusal(m_query, connection))
                findings.push_back(error(keyword.begin, statement.back().end, Code::none, refused->error().message));
        // canBind must come before bind because it fills the columns that bind reads. An earlier
        // finding skips both, so the binder does not report the same mistake again.
        if (findings.empty() && canBind(frames))
            bind(findings);
        // Tokens and parse tree are walked in separate passes, so findings can arrive out of text
        // order. The stable sort keeps those with the same start in the order the passes added
        // them.
        std::stable_sort(findings.begin(), findings.end(),
            [](const CEditorDiagnostic& a, const CEditorDiagnostic& b) { return a.range.start_offset < b.range.start_offset; });
        return findings;
    }

private:
    // A finding over the token that starts at or holds `position`; a point at
    // `position` when no token does (the end of input).
    CEditorDiagnostic atToken(size_t position, Code code, std::string message) const
    {
        for (const SqlToken& token : m_tokens) {
            // The end is exclusive: with tokens at [0, 6) and [6, 7), position 6 picks the second.
            if (token.begin <= position && position < token.end)
                return error(token.begin, token.end, code, std::move(message));
        }
        return error(position, position, code, std::move(message));
    }

    // The statements as [first, end) token ranges, between semicolons.
    std::vector<std::pair<size_t, size_t>> statementsOf() const
    {
        std::vector<std::pair<size_t, size_t>> statements;
        size_t first = 0;
        // Runs one step past the last token, so that the end of the text closes a statement just
        // as a semicolon does. For the tokens SELECT, 1, ; and ; the result is the single range
        // [0, 2): nothing stands before the second semicolon, and the test i > first drops that
        // empty piece.
        for (size_t i = 0; i <= m_tokens.size(); ++i) {
            if (i < m_tokens.size() && !m_tokens[i].isSymbol(m_query, ";"))
                continue;
            if (i > first)
                statements.emplace_back(first, i);
            first = i + 1;
        }
        return statements;
    }

    // WITH RECURSIVE, parameters and malformed frame references.
    void checkTokens(std::span<const SqlToken> statement, std::vector<CEditorDiagnostic>& findings)
    {
        for (size_t i = 0; i < statement.size(); ++i) {
            const SqlToken& token = statement[i];
            if (token.kind == SqlTokenKind::parameter) {
                findings.push_back(error(token.begin, token.end, Code::preparedStatementParametersNotAllowedError,
                    "A query cannot hold the parameter " + std::string(token.text(m_query)) + "; write the value itself"));
            } else if (token.kind == SqlTokenKind::word && sqlWordIs(token.text(m_query), "recursive") && i > 0
                && statement[i - 1].kind == SqlTokenKind::word && sqlWordIs(statement[i - 1].text(m_query), "with")) {
                // RECURSIVE counts only directly after WITH, so a column of that name is not
                // reported.
                findings.push_back(error(token.begin, token.end, Code::recursiveCTEsNotAllowedError,
                    "Recursive common table expressions are not allowed"));
            } else {
                const FrameReferenceCall call = matchFrameReference(statement, i, m_query);
                if (call.outcome != FrameReferenceCall::Outcome::notAReference && call.outcome != FrameReferenceCall::Outcome::matched) {
                    m_malformedReference = true;
                    findings.push_back(error(token.begin, token.end, Code::none, std::string(frameReferenceProblem(call.outcome))));
                }
            }
        }
    }

    // Calls of functions DuckDB does not have, from its parse tree.
    void checkFunctionNames(const Json& node, std::vector<CEditorDiagnostic>& findings) const
    {
        // Descends into every array and object of the tree, so calls nested in arguments or
        // subqueries are reached too.
        if (node.is_array()) {
            for (const Json& element : node)
                checkFunctionNames(element, findings);
            return;
        }
        if (!node.is_object())
            return;
        if (node.value("class", "") == "FUNCTION" && !node.value("is_operator", false)) {
            const std::string name = node.value("function_name", "");
            // A node without a location gets the largest value, which fails the size test below: a
            // call that cannot be placed in the text is not reported.
            const uint64_t location = node.value("query_location", std::numeric_limits<uint64_t>::max());
            if (!name.empty() && location < m_query.size() && !language::LanguageDatabase::shared().isFunction(name))
                findings.push_back(atToken(location, Code::functionNameInvalidError, "There is no function named \"" + name + "\""));
        }
        for (const auto& [key, value] : node.items())
            checkFunctionNames(value, findings);
    }

    // Binding needs every frame the query reads.
    bool canBind(const std::unordered_map<std::string, CSchema>& frames)
    {
        if (m_malformedReference)
            return false;
        // One referenced frame without a known schema is enough to give up the binding, since its
        // columns could not be resolved.
        for (const CFrameReferenceLocation& reference : VornExpressionParser::ReferencedFrameIdsInQuery(m_query)) {
            const auto frame = findFrame(frames, reference.frameId);
            if (frame == frames.end())
                return false;
            // Stored under the spelling the caller used for the frame, not the one in the query. A
            // query may name a frame twice, and both references reach this same entry; without the
            // clear, a frame with columns a and b would end up as a, b, a, b.
            std::vector<QueryColumn>& columns = m_readFrames[frame->first];
            columns.clear();
            for (const CSchemaItem& item : frame->second.items())
                columns.push_back({item.column, item.type});
        }
        return true;
    }

    // The frame of `id`, whose letters may differ in case, as frame_reference
    // compares them.
    static std::unordered_map<std::string, CSchema>::const_iterator findFrame(
        const std::unordered_map<std::string, CSchema>& frames, const std::string& id)
    {
        // Both sides go through frameTableName, so a lookup by the map's own key would miss ids
        // that differ only in spelling; hence the scan over all frames.
        const std::string wanted = language::frameTableName(id);
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            if (language::frameTableName(it->first) == wanted)
                return it;
        }
        return frames.end();
    }

    void bind(std::vector<CEditorDiagnostic>& findings) const
    {
        // The gate passed above: the binding need not ask it again.
        const QueryBinding binding = language::bindPassedQuery(m_query, m_readFrames);
        if (!binding.error)
            return;
        const QueryBindingError& failure = *binding.error;
        // Searching for the word "Function" inside the entry type covers the different kinds of
        // function the engine may name there. Another missing entry, such as a table, keeps the
        // engine's message but gets no code.
        const bool missingFunction = failure.subtype == "MISSING_ENTRY" && failure.entryType.find("Function") != std::string::npos;
        findings.push_back(atToken(failure.position.value_or(0), missingFunction ? Code::functionNameInvalidError : Code::none, failure.message));
    }

    std::string_view m_query;
    std::vector<SqlToken> m_tokens;
    bool m_malformedReference = false;
    std::map<std::string, std::vector<QueryColumn>> m_readFrames;
};

} // namespace

VornDiagnoser::VornDiagnoser(std::string query)
    : m_query(std::move(query))
{
}

// Exceptions from the parse, the gate or the binding do not leave this method: the result carries
// them instead of a list of findings.
CDiagnosticsResult VornDiagnoser::GetDiagnosticsForVornQuery(std::unordered_map<std::string, CSchema> frameSchemas) const
{
    try {
        return CDiagnosticsResult(QueryCheck(m_query).run(frameSchemas));
    } catch (...) {
        return CDiagnosticsResult(std::current_exception());
    }
}

} // namespace cvorn

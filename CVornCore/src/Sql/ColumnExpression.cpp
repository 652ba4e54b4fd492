#include "ColumnExpression.h"

#include "CompileSupport.h"
#include "RefusedFunctions.h"

#include "Support/AsciiCase.h"

#include "CVornCore/Sql/AggregateCalls.h"
#include "CVornCore/Sql/SingleExpression.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

namespace cvorn::sqlcompile {

namespace {

[[noreturn]] void invalidExpression(std::string message, const std::string& expression)
{
    throw EngineFailure(errorcode::queryInvalidExpression, std::move(message), {{"expression", expression}});
}

// Names DuckDB reads as a value when no column has them.
bool isValueFunctionName(const std::string& name)
{
    static const std::set<std::string> names = {"current_catalog", "current_date", "current_role", "current_schema",
        "current_time", "current_timestamp", "current_user", "localtime", "localtimestamp", "session_user", "user"};
    return names.contains(ascii::lowered(name));
}

struct ParsedReference {
    uint64_t location = 0;
    std::string name;
};

// False where the tree holds something a name in it could mean otherwise.
bool collectPlainReferences(const nlohmann::json& node, std::vector<ParsedReference>& out)
{
    if (node.is_array()) {
        for (const nlohmann::json& element : node)
            if (!collectPlainReferences(element, out))
                return false;
        return true;
    }
    if (!node.is_object())
        return true;
    const std::string kind = node.value("class", "");
    if (kind == "SUBQUERY" || kind == "LAMBDA" || kind == "STAR" || kind == "POSITIONAL_REFERENCE")
        return false;
    if (kind == "COLUMN_REF") {
        const nlohmann::json& parts = node.value("column_names", nlohmann::json::array());
        const auto location = node.find("query_location");
        if (parts.size() != 1 || !parts[0].is_string() || location == node.end() || !location->is_number_unsigned())
            return false;
        const std::string name = parts[0].get<std::string>();
        if (isValueFunctionName(name))
            return false;
        out.push_back({location->get<uint64_t>(), name});
        return true;
    }
    for (const auto& [key, value] : node.items())
        if (!collectPlainReferences(value, out))
            return false;
    return true;
}

// The plain column references of `sql`, parsed as "SELECT <sql>" in `parsed`.
std::optional<std::vector<ColumnReference>> plainColumnReferences(const std::string& sql, const nlohmann::json& parsed)
{
    constexpr std::string_view statement = "SELECT ";
    const nlohmann::json& statements = parsed.value("statements", nlohmann::json::array());
    if (parsed.value("error", true) || statements.size() != 1)
        return std::nullopt;
    std::vector<ParsedReference> found;
    const nlohmann::json& selectList
        = statements[0].value("node", nlohmann::json::object()).value("select_list", nlohmann::json::array());
    if (!collectPlainReferences(selectList, found))
        return std::nullopt;
    // Each location must start the very name the parser read there.
    const SqlScan scan = scanSql(sql);
    std::vector<ColumnReference> references;
    references.reserve(found.size());
    for (const ParsedReference& reference : found) {
        if (reference.location < statement.size())
            return std::nullopt;
        const size_t offset = reference.location - statement.size();
        const auto token = std::find_if(scan.tokens.begin(), scan.tokens.end(),
            [&](const SqlToken& candidate) { return candidate.begin == offset; });
        if (token == scan.tokens.end())
            return std::nullopt;
        const std::string_view text = token->text(sql);
        std::string spelled;
        if (token->kind == SqlTokenKind::word)
            spelled = std::string(text);
        else if (token->kind == SqlTokenKind::quotedIdentifier)
            spelled = unquotedIdentifier(text);
        else
            return std::nullopt;
        if (!ascii::equalIgnoringCase(spelled, reference.name))
            return std::nullopt;
        references.push_back({offset, text.size(), reference.name});
    }
    std::sort(references.begin(), references.end(),
        [](const ColumnReference& a, const ColumnReference& b) { return a.offset < b.offset; });
    for (size_t i = 1; i < references.size(); ++i)
        if (references[i].offset < references[i - 1].offset + references[i - 1].length)
            return std::nullopt;
    return references;
}

// What DuckDB's parser found in an expression's text that passed every
// check: long frames repeat one custom column in every cycle, and each check
// is a parse of its own (a thousand steps spent most of their compile here).
// Only texts that passed are kept, so a failing expression fails every time;
// the text holds the step's input, so an expression over another input is
// checked again. Shared by the compiles of every thread; cleared whole when
// it holds more than a few megabytes of text.
class CheckedExpressions {
public:
    [[nodiscard]] std::optional<std::optional<std::vector<ColumnReference>>> find(const std::string& select)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_checked.find(select);
        if (it == m_checked.end())
            return std::nullopt;
        return it->second;
    }

    void store(const std::string& select, std::optional<std::vector<ColumnReference>> references)
    {
        const std::lock_guard lock(m_mutex);
        if (m_bytes + select.size() > maxBytes) {
            m_checked.clear();
            m_bytes = 0;
        }
        if (m_checked.emplace(select, std::move(references)).second)
            m_bytes += select.size();
    }

private:
    static constexpr size_t maxBytes = 4 << 20;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::optional<std::vector<ColumnReference>>> m_checked;
    size_t m_bytes = 0;
};

CheckedExpressions& checkedExpressions()
{
    static CheckedExpressions checked;
    return checked;
}

} // namespace

std::string columnExpressionSql(const std::string& expression, const std::vector<std::string>& inputColumns,
    const std::string& input, const DuckConnection& connection, std::optional<std::vector<ColumnReference>>* references,
    std::optional<size_t>* refusedAt)
{
    if (const auto column = bareColumnIndex(expression, inputColumns)) {
        std::string sql = quoteIdentifier(inputColumns[*column]);
        if (references)
            *references = std::vector<ColumnReference>{{0, sql.size(), inputColumns[*column]}};
        return sql;
    }

    if (const auto problem = singleExpressionProblem(expression))
        invalidExpression(problem->message, expression);
    // Before DuckDB parses it: its parser's time grows as its planner's does.
    requirePreparableQuery(expression);

    // The line break ends a trailing line comment before the parenthesis;
    // block comments go (DuckDB's parser reads them in time that grows with
    // their square).
    const std::string uncommented = withoutBlockComments(expression, scanSql(expression));
    const AllRowsExpression overAllRows = aggregatesOverAllRows(uncommented, input);
    std::string sql = "(" + overAllRows.text + "\n)";
    const std::string select = "SELECT " + sql;
    if (auto known = checkedExpressions().find(select)) {
        if (references)
            *references = std::move(*known);
        return sql;
    }
    try {
        const DuckExtractedStatements statements(connection, select);
        if (statements.count() != 1)
            invalidExpression("The expression must be a single expression", expression);
    } catch (const EngineError& error) {
        invalidExpression(error.what(), expression);
    }
    // A subquery in the expression reaches the table functions too.
    std::optional<size_t> inSelect;
    const nlohmann::json parsed = [&] {
        try {
            return refuseSideEffectCalls(select, connection, &inSelect);
        } catch (const EngineFailure& failure) {
            // Where the expression holds the call: "SELECT (" comes first,
            // and the text has the offsets of the expression's own.
            constexpr size_t before = std::string_view("SELECT (").size();
            if (refusedAt && failure.code() == errorcode::queryRefusedFunction && inSelect && *inSelect >= before)
                *refusedAt = std::min(overAllRows.originalOffset(*inSelect - before), expression.size());
            throw;
        }
    }();
    std::optional<std::vector<ColumnReference>> found = plainColumnReferences(sql, parsed);
    checkedExpressions().store(select, found);
    if (references)
        *references = std::move(found);
    return sql;
}

} // namespace cvorn::sqlcompile

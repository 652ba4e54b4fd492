#include "CVornCore/Language/VornExpressionParser.h"

#include "Sql/LanguageDatabase.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace cvorn {

namespace {

using Json = nlohmann::json;

// Names DuckDB reads as a value when no column has them (current_date, …).
// Without the frame's columns they count as those values, not as columns.
bool isValueFunctionName(const std::string& name)
{
    static const std::set<std::string> names = {"current_catalog", "current_date", "current_role", "current_schema",
        "current_time", "current_timestamp", "current_user", "localtime", "localtimestamp", "session_user", "user"};
    std::string lower = name;
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return names.contains(lower);
}

struct Reference {
    uint64_t location = 0;
    std::string column;
};

// The names a lambda binds: x in "x -> …", a and b in "(a, b) -> …".
std::set<std::string> lambdaParameters(const Json& lhs)
{
    std::set<std::string> names;
    if (lhs.value("class", "") == "COLUMN_REF") {
        const Json& parts = lhs.value("column_names", Json::array());
        if (parts.size() == 1 && parts[0].is_string())
            names.insert(parts[0].get<std::string>());
    } else if (const auto children = lhs.find("children"); children != lhs.end() && children->is_array()) {
        for (const Json& child : *children) {
            const std::set<std::string> more = lambdaParameters(child);
            names.insert(more.begin(), more.end());
        }
    }
    return names;
}

// Collects the column references of a parsed expression tree.
void collect(const Json& node, const std::set<std::string>& bound, std::vector<Reference>& out)
{
    if (node.is_array()) {
        for (const Json& element : node)
            collect(element, bound, out);
        return;
    }
    if (!node.is_object())
        return;
    const std::string kind = node.value("class", "");
    if (kind == "SUBQUERY")
        return; // what a subquery reads is its own
    if (kind == "LAMBDA") {
        std::set<std::string> inner = bound;
        const std::set<std::string> parameters = lambdaParameters(node.value("lhs", Json::object()));
        inner.insert(parameters.begin(), parameters.end());
        collect(node.value("expr", Json::object()), inner, out);
        return;
    }
    if (kind == "COLUMN_REF") {
        const Json& parts = node.value("column_names", Json::array());
        if (parts.empty() || !parts[0].is_string())
            return;
        const std::string column = parts[0].get<std::string>();
        if (!bound.contains(column) && !(parts.size() == 1 && isValueFunctionName(column)))
            out.push_back({node.value("query_location", uint64_t {0}), column});
        return;
    }
    for (const auto& [key, value] : node.items())
        collect(value, bound, out);
}

// The expression is parsed inside this: its references' locations count
// from the start of the statement.
constexpr std::string_view statementStart = "SELECT (";

// The column references of `expression` in text order; none when it does not parse.
std::optional<std::vector<Reference>> referencesOf(std::string_view expression)
{
    Json parsed;
    try {
        const DuckConnection connection = language::LanguageDatabase::shared().connect();
        parsed = language::serializedParse(connection, std::string(statementStart) + std::string(expression) + "\n)");
    } catch (const EngineFailure&) {
        return std::nullopt;
    } catch (const EngineError&) {
        return std::nullopt;
    }
    const Json& statements = parsed.value("statements", Json::array());
    if (parsed.value("error", true) || statements.size() != 1)
        return std::nullopt;
    std::vector<Reference> references;
    collect(statements[0].value("node", Json::object()).value("select_list", Json::array()), {}, references);
    std::stable_sort(references.begin(), references.end(),
        [](const Reference& a, const Reference& b) { return a.location < b.location; });
    return references;
}

bool equalWithoutAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The identifier that starts at `at`: a quoted one through its closing
// quote ("" inside is one quote), or a bare one through its last name
// character. Its length, and the name it spells.
std::pair<size_t, std::string> identifierAt(std::string_view text, size_t at)
{
    if (at < text.size() && text[at] == '"') {
        std::string name;
        for (size_t i = at + 1; i < text.size(); ++i) {
            if (text[i] != '"') {
                name += text[i];
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                name += '"';
                ++i;
            } else {
                return {i + 1 - at, name};
            }
        }
        return {0, {}};
    }
    size_t end = at;
    while (end < text.size()) {
        const auto c = static_cast<unsigned char>(text[end]);
        if (!(c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            break;
        ++end;
    }
    return {end - at, std::string(text.substr(at, end - at))};
}

} // namespace

std::optional<std::string> VornExpressionParser::ReplacingColumnReference(
    std::string_view expression, std::string_view oldName, std::string_view newName)
{
    const std::optional<std::vector<Reference>> references = referencesOf(expression);
    if (!references)
        return std::nullopt;
    std::string quoted = "\"";
    for (const char c : newName)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    std::string out(expression);
    // From the last to the first, so the earlier locations still hold.
    for (auto reference = references->rbegin(); reference != references->rend(); ++reference) {
        if (!equalWithoutAsciiCase(reference->column, oldName) || reference->location < statementStart.size())
            continue;
        const size_t at = reference->location - statementStart.size();
        const auto [length, spelled] = identifierAt(expression, at);
        if (length == 0 || !equalWithoutAsciiCase(spelled, oldName))
            continue;
        out.replace(at, length, quoted);
    }
    return out;
}

std::vector<std::string> VornExpressionParser::ReferencedColumnsInColumnExpression(std::string_view expression)
{
    std::optional<std::vector<Reference>> references = referencesOf(expression);
    if (!references)
        return {};
    std::vector<std::string> columns;
    columns.reserve(references->size());
    for (auto& reference : *references)
        columns.push_back(std::move(reference.column));
    return columns;
}

} // namespace cvorn

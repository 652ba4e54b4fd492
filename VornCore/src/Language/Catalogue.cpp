/*
 * Supplies an editor with the vocabulary of two languages, full SQL and column expressions:
 * keywords, data types, built-in variables and functions. The two differ only in their id and
 * keyword list; the rest comes from the same getters. Texts live in constexpr tables of string
 * views and are copied into owned strings on every call, so callers may change or keep what they
 * receive. The functions come from group getters that GetBuiltInFunctions joins into one list.
 */
#include "VornCore/Language/Catalogue.h"

#include <array>
#include <utility>

namespace vornsql {

namespace {

// The size is spelled out and must follow the list: one word too many does not compile, while one
// too few leaves an empty view at the end that would become an empty keyword. A word that should
// also be offered in expressions has to be added to expressionKeywords as well.
constexpr std::array<std::string_view, 47> sqlKeywords = {"SELECT", "FROM", "WHERE", "VALUES", "AND", "OR", "NOT",
    "NULL", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "ON", "GROUP", "BY", "ORDER", "LIMIT", "DISTINCT", "AS", "CASE",
    "WHEN", "THEN", "ELSE", "END", "PIVOT", "UNPIVOT", "HAVING", "QUALIFY", "UNION", "ALL", "WITH", "BETWEEN", "LIKE",
    "ILIKE", "ESCAPE", "OVER", "PARTITION", "TOP", "IS", "EXISTS", "CAST", "ASC", "DESC", "IN", "FALSE", "TRUE"};

// Every one is also an SQL keyword, in the same relative order.
constexpr std::array<std::string_view, 20> expressionKeywords = {"AND", "OR", "NOT", "NULL", "DISTINCT", "AS", "CASE",
    "WHEN", "THEN", "ELSE", "END", "BETWEEN", "LIKE", "ILIKE", "ESCAPE", "IS", "CAST", "IN", "FALSE", "TRUE"};

// Pairs of type name and description, in the order GetBuiltInDataTypes returns them. The doubled
// braces are needed because std::array wraps a plain array: the outer pair belongs to the former
// and the inner pair to the latter.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> dataTypes = {{
    {"TINYINT", "A signed one-byte integer"},
    {"SMALLINT", "A signed two-byte integer"},
    {"INTEGER", "A signed four-byte integer"},
    {"BIGINT", "A signed eight-byte integer"},
    {"UTINYINT", "An unsigned one-byte integer"},
    {"USMALLINT", "An unsigned two-byte integer"},
    {"UINTEGER", "An unsigned four-byte integer"},
    {"UBIGINT", "An unsigned eight-byte integer"},
    {"FLOAT", "A single precision floating-point number (4 bytes)"},
    {"DOUBLE", "A double precision floating-point number (8 bytes)"},
    {"DECIMAL", "A fixed-precision number with the given width (precision) and scale. Defaults to a precision of 18 and a scale of 3"},
    {"BOOLEAN", "A logical Boolean (true or false)"},
    {"STRING", "A variable-length character string"},
    {"DATE", "Calendar date (year, month, day)"},
    {"TIME", "A time of day (no time zone)"},
    {"TIMESTAMP", "A combination of time and date. Microsecond accuracy"},
    {"TIMESTAMP_S", "A combination of time and date, with second-level accuracy"},
    {"TIMESTAMP_MS", "A combination of time and date, with millisecond-level accuracy"},
    {"TIMESTAMP_NS", "A combination of time and date, with nanosecond-level accuracy"},
    {"TIMESTAMP_TZ", "A combination of time and date, using the current time zone"},
    {"TIMESTAMP WITH TIME ZONE", "A combination of time and date that uses the current time zone"},
    {"INTERVAL", "A span of time (e.g. 3 days, 2 hours), used for date and timestamp arithmetic"},
    {"ARRAY", "An ordered, fixed-length sequence of data values of the same type"},
    {"LIST", "An ordered sequence of data values of the same type"},
}};

// Pairs of name and description; the declared size of 3 has to change along with the rows.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> variables = {{
    {"CURRENT_DATE", "Current date (at start of query) in UTC."},
    {"CURRENT_TIME", "Current time (at start of query) in UTC."},
    {"CURRENT_TIMESTAMP", "Current datetime (at start of query) in current time-zone."},
}};

// N is deduced from the argument, so one helper serves both the 47-word and the 20-word table. The
// iterator-pair constructor of vector builds a string from each view.
template <size_t N>
std::vector<std::string> texts(const std::array<std::string_view, N>& table)
{
    return {table.begin(), table.end()};
}

// Shared by both languages, so a new type, variable or function shows up in each of them without
// further work.
VornEditorLanguage language(std::string_view id, std::vector<std::string> keywords)
{
    VornEditorLanguage result;
    result.keywords = std::move(keywords);
    result.types = GetBuiltInDataTypes();
    result.variables = GetBuiltInVariables();
    result.functions = GetBuiltInFunctions();
    result.id = std::string(id);
    return result;
}

void append(std::vector<LanguageFunction>& to, std::vector<LanguageFunction> group)
{
    // The group is taken by value and is about to be destroyed, so its entries are moved out
    // instead of copying their strings and parameter lists.
    to.insert(to.end(), std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
}

} // namespace

// Rebuilds the whole language on each call; a caller that needs it often may want to keep the
// result.
VornEditorLanguage GetVornSQLLanguage() { return language("vorn-sql", texts(sqlKeywords)); }

VornEditorLanguage GetVornExpressionsLanguage() { return language("vorn-expressions", texts(expressionKeywords)); }

std::vector<LanguageType> GetBuiltInDataTypes()
{
    std::vector<LanguageType> result;
    result.reserve(dataTypes.size());
    for (const auto& [name, description] : dataTypes)
        result.push_back({std::string(name), std::string(description), {}, {}});
    return result;
}

std::vector<LanguageBuiltIn> GetBuiltInVariables()
{
    std::vector<LanguageBuiltIn> result;
    result.reserve(variables.size());
    for (const auto& [name, description] : variables)
        result.push_back({std::string(name), std::string(description)});
    return result;
}

// The order of the calls is the order of the entries in the result. A new group getter has to be
// appended here to reach either language.
std::vector<LanguageFunction> GetBuiltInFunctions()
{
    std::vector<LanguageFunction> result;
    append(result, GetStringFunctions());
    append(result, GetNumericFunctions());
    append(result, GetStatisticalFunctions());
    append(result, GetValueFunctions());
    append(result, GetDatePartFunctions());
    append(result, GetRowFunctions());
    return result;
}

} // namespace vornsql

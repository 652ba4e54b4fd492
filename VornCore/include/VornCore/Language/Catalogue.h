#pragma once
// The built-in catalogue of the two editor languages: the SQL dialect of user
// queries ("vorn-sql") and the column-expression language of computed columns
// ("vorn-expressions"). For each it gives the keywords, the built-in
// functions with their signatures and one-line help, the built-in variables
// and the data types. Both languages share one set of functions, variables
// and data types; they differ only in identifier and keywords.
//
// Plain records built from fixed tables: every factory returns new lists that
// the caller owns, in the catalogue's fixed order, and keeps no state, so the
// factories may run on any thread at once. The texts are ASCII (so also UTF-8).
//
// The catalogue describes; it does not execute. The names that are not
// DuckDB's own are made to run by the engine (CVornCore/Language/
// CatalogueFunctions.h), and a test runs every catalogue function there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornsql {

// The type texts of function signatures: a text ending in "[]" is a list of
// the element type before it; "STRING?" marks a parameter that may be left
// out; "ANY" takes a value of any type; "ROWS" is the result of a function
// that produces rows. A last parameter named "..." stands for any number of
// further arguments of its type.
inline constexpr std::string_view DTYPE_STRING = "STRING";
inline constexpr std::string_view DTYPE_STRING_OPTIONAL = "STRING?";
inline constexpr std::string_view DTYPE_STRING_ARRAY = "STRING[]";
inline constexpr std::string_view DTYPE_BOOLEAN = "BOOLEAN";
inline constexpr std::string_view DTYPE_INTEGER = "INTEGER";
inline constexpr std::string_view DTYPE_BIGINT = "BIGINT";
inline constexpr std::string_view DTYPE_DOUBLE = "DOUBLE";
inline constexpr std::string_view DTYPE_DECIMAL = "DECIMAL";
inline constexpr std::string_view DTYPE_DATE = "DATE";
inline constexpr std::string_view DTYPE_ANY = "ANY";
inline constexpr std::string_view DTYPE_ANY_ARRAY = "ANY[]";
inline constexpr std::string_view DTYPE_ROWS = "ROWS";

// The kind of a function; the numbers are part of the record.
enum class LanguageFunctionType : int32_t {
    scalar = 0,    // one value per row
    aggregate = 1, // one value from many rows
    expand = 2,    // produces new rows
};

struct LanguageFunctionParameter {
    std::string name; // as shown in signatures: "separator", "..."
    std::string type; // one of the DTYPE_ texts

    friend bool operator==(const LanguageFunctionParameter&, const LanguageFunctionParameter&) = default;
};

struct LanguageFunction {
    std::string name; // lower case, words joined by underscores
    std::vector<LanguageFunctionParameter> parameters;
    std::string returnType; // one of the DTYPE_ texts
    std::string description;
    std::string documentation; // empty in every catalogue entry
    LanguageFunctionType type = LanguageFunctionType::scalar;

    friend bool operator==(const LanguageFunction&, const LanguageFunction&) = default;
};

// A variable used without arguments ("CURRENT_DATE").
struct LanguageBuiltIn {
    std::string name;
    std::string description;

    friend bool operator==(const LanguageBuiltIn&, const LanguageBuiltIn&) = default;
};

// A data type that may be named in casts and signatures.
struct LanguageType {
    std::string name;
    std::string description;
    std::string documentation; // empty in every catalogue entry
    std::string example;       // empty in every catalogue entry

    friend bool operator==(const LanguageType&, const LanguageType&) = default;
};

struct VornEditorLanguage {
    std::string id; // "vorn-sql" or "vorn-expressions"
    std::vector<std::string> keywords; // upper case
    std::vector<LanguageFunction> functions;
    std::vector<LanguageBuiltIn> variables;
    std::vector<LanguageType> types;

    friend bool operator==(const VornEditorLanguage&, const VornEditorLanguage&) = default;
};

// "vorn-sql": the 47 SQL keywords and the shared lists.
[[nodiscard]] VornEditorLanguage GetVornSQLLanguage();
// "vorn-expressions": the 20 expression keywords and the shared lists.
[[nodiscard]] VornEditorLanguage GetVornExpressionsLanguage();

// The 24 data types.
[[nodiscard]] std::vector<LanguageType> GetBuiltInDataTypes();
// CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP.
[[nodiscard]] std::vector<LanguageBuiltIn> GetBuiltInVariables();
// The 88 functions: the six groups below, in this order.
[[nodiscard]] std::vector<LanguageFunction> GetBuiltInFunctions();

[[nodiscard]] std::vector<LanguageFunction> GetStringFunctions();      // 21, scalar
[[nodiscard]] std::vector<LanguageFunction> GetNumericFunctions();     // 32, scalar
[[nodiscard]] std::vector<LanguageFunction> GetStatisticalFunctions(); // 16
[[nodiscard]] std::vector<LanguageFunction> GetValueFunctions();       // 4, aggregate
[[nodiscard]] std::vector<LanguageFunction> GetDatePartFunctions();    // 14, scalar
[[nodiscard]] std::vector<LanguageFunction> GetRowFunctions();         // unnest, expand

} // namespace vornsql

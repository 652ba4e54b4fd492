#pragma once
// One editor language as a value: the SQL of frame and chart queries
// (LanguageType::VornSQL) or the expressions of computed columns
// (LanguageType::VornExpressions), with its keywords, callable functions,
// built-in variables and data types, copied field by field from the built-in
// catalogue (Language/Catalogue.h).
//
// This is the core's definition that every editor host builds when it makes
// an editor and converts, field by field, into the editor framework's own
// language type. Its fields and their order are that contract: they are
// listed in declaration order, which is also the order of the JSON keys.
//
// Plain values: copies are independent, every field is mutable, none is
// optional and every text may be empty. Texts are UTF-8. No shared state:
// VornEditorLanguage(type) may run on any thread.

#include "VornCore/Foundation/JsonFwd.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// JSON: its raw text.
enum class LanguageType {
    VornSQL,         // "VornSQL"
    VornExpressions, // "VornExpressions"
};

[[nodiscard]] std::string_view rawValue(LanguageType type) noexcept;
// Nothing for a text other than the two raw values.
[[nodiscard]] std::optional<LanguageType> languageTypeFromRawValue(std::string_view text) noexcept;

// The kind of a function. JSON: {"scalar":{}}, {"aggregate":{}} or {"expand":{}}.
enum class LanguageFunctionType {
    scalar,    // one value per row
    aggregate, // one value from many rows
    expand,    // produces rows, such as "unnest"
};

inline constexpr std::array<LanguageFunctionType, 3> allLanguageFunctionTypes = {
    LanguageFunctionType::scalar, LanguageFunctionType::aggregate, LanguageFunctionType::expand};

[[nodiscard]] std::string_view caseName(LanguageFunctionType type) noexcept;

struct LanguageFunctionParameter {
    std::string name; // as shown in signatures: "separator", "..."
    std::string type; // the data-type name as text: "STRING", "STRING?", "ANY[]"

    friend bool operator==(const LanguageFunctionParameter&, const LanguageFunctionParameter&) = default;
};

struct LanguageFunction {
    std::string name; // what is typed: "concat"
    std::vector<LanguageFunctionParameter> parameters; // in call order
    std::string returnType;
    std::string description;   // one line of help
    std::string documentation; // longer help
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
struct LanguageDataType {
    std::string name; // "TIMESTAMP WITH TIME ZONE"
    std::string description;
    std::string documentation;
    std::string example;

    friend bool operator==(const LanguageDataType&, const LanguageDataType&) = default;
};

struct VornEditorLanguage {
    std::string id; // "vorn-sql" or "vorn-expressions"
    LanguageType type = LanguageType::VornSQL;
    std::vector<std::string> keywords;           // upper case, catalogue order
    std::vector<LanguageFunction> functions;     // catalogue order
    std::vector<LanguageBuiltIn> variables;      // catalogue order
    std::vector<LanguageDataType> dataTypes;     // catalogue order

    VornEditorLanguage() = default;
    VornEditorLanguage(std::string id, LanguageType type, std::vector<std::string> keywords,
        std::vector<LanguageFunction> functions, std::vector<LanguageBuiltIn> variables,
        std::vector<LanguageDataType> dataTypes);
    // The complete language of `type`, built afresh from the catalogue: every
    // list in the catalogue's order and count, nothing filtered or added;
    // texts decoded as UTF-8 (an invalid sequence becomes U+FFFD). Cannot fail.
    explicit VornEditorLanguage(LanguageType type);

    friend bool operator==(const VornEditorLanguage&, const VornEditorLanguage&) = default;
};

// JSON forms. Writing puts the keys in declaration order. Reading requires
// every key (DecodingError keyNotFound), of the right JSON type
// (typeMismatch), ignores other keys and applies no default: a function
// without "type" fails although the initialiser has one. A language "type"
// other than the two raw values is dataCorrupted; a function kind object
// with no or several of the three case keys is typeMismatch "Invalid number
// of keys found, expected one.", and the one case key must hold an object
// (whose content is ignored).
[[nodiscard]] Json toJson(LanguageType type);
[[nodiscard]] Json toJson(LanguageFunctionType type);
[[nodiscard]] Json toJson(const LanguageFunctionParameter& parameter);
[[nodiscard]] Json toJson(const LanguageFunction& function);
[[nodiscard]] Json toJson(const LanguageBuiltIn& variable);
[[nodiscard]] Json toJson(const LanguageDataType& dataType);
[[nodiscard]] Json toJson(const VornEditorLanguage& language);

[[nodiscard]] LanguageType languageTypeFromJson(const Json& value);
[[nodiscard]] LanguageFunctionType languageFunctionTypeFromJson(const Json& value);
[[nodiscard]] LanguageFunctionParameter languageFunctionParameterFromJson(const Json& value);
[[nodiscard]] LanguageFunction languageFunctionFromJson(const Json& value);
[[nodiscard]] LanguageBuiltIn languageBuiltInFromJson(const Json& value);
[[nodiscard]] LanguageDataType languageDataTypeFromJson(const Json& value);
[[nodiscard]] VornEditorLanguage vornEditorLanguageFromJson(const Json& value);

} // namespace vorn

/*
 * Copies vornsql's language records into the editor's own description of a language and carries
 * that description to and from JSON. A language built from a LanguageType passes each record text
 * through UTF-8 validation; one decoded from JSON is filled member by member instead. The toJson
 * functions and the FromJson functions mirror each other key for key, so a key renamed on one side
 * must be renamed on the other. Both directions work bottom up: the language functions hand their
 * list elements to the functions for the smaller types.
 */
#include "VornCore/Language/VornEditorLanguage.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Language/Catalogue.h"

#include "Support/Utf8.h"

#include <utility>

namespace vorn {

namespace {

// Record texts are UTF-8 byte strings; the value's texts must be valid UTF-8.
std::string text(const std::string& bytes) { return detail::validUtf8(bytes); }

// Maps case by case instead of casting, so the two enums need not agree on their numeric values. A
// case added to the record's enum needs a line here, or it reads as scalar.
LanguageFunctionType functionType(vornsql::LanguageFunctionType kind)
{
    switch (kind) {
    case vornsql::LanguageFunctionType::scalar: return LanguageFunctionType::scalar;
    case vornsql::LanguageFunctionType::aggregate: return LanguageFunctionType::aggregate;
    case vornsql::LanguageFunctionType::expand: return LanguageFunctionType::expand;
    }
    return LanguageFunctionType::scalar;
}

// Copies the strings into a value of its own, so the result stays usable after the record is gone.
// Parameters keep the record's order.
LanguageFunction function(const vornsql::LanguageFunction& record)
{
    LanguageFunction result;
    result.name = text(record.name);
    result.parameters.reserve(record.parameters.size());
    for (const auto& parameter : record.parameters)
        result.parameters.push_back({text(parameter.name), text(parameter.type)});
    result.returnType = text(record.returnType);
    result.description = text(record.description);
    result.documentation = text(record.documentation);
    result.type = functionType(record.type);
    return result;
}

// Decodes the array under `key` by calling `read` on each element in order. An exception from
// `read` leaves the function, so one malformed element fails the whole list and no shortened list
// comes back.
template <typename T, typename Read>
std::vector<T> list(const Json& object, std::string_view key, Read read)
{
    std::vector<T> result;
    for (const auto& element : json::array(object, key))
        result.push_back(read(element));
    return result;
}

} // namespace

// The spelling used in JSON. languageTypeFromRawValue holds the same two texts for the way back,
// so both must change together.
std::string_view rawValue(LanguageType type) noexcept
{
    return type == LanguageType::VornSQL ? "VornSQL" : "VornExpressions";
}

// The comparison is exact and case-sensitive: "VornSQL" is found, "vornsql" gives nullopt. Whether
// that is an error is left to the caller; languageTypeFromJson makes it one.
std::optional<LanguageType> languageTypeFromRawValue(std::string_view text) noexcept
{
    if (text == "VornSQL")
        return LanguageType::VornSQL;
    if (text == "VornExpressions")
        return LanguageType::VornExpressions;
    return std::nullopt;
}

// Used for writing and for reading: toJson stores the name, and languageFunctionTypeFromJson
// compares the JSON against it. Changing a name here makes JSON saved with the old one unreadable.
std::string_view caseName(LanguageFunctionType type) noexcept
{
    switch (type) {
    case LanguageFunctionType::scalar: return "scalar";
    case LanguageFunctionType::aggregate: return "aggregate";
    case LanguageFunctionType::expand: return "expand";
    }
    return "scalar";
}

// Stores the texts as passed, without the UTF-8 validation that the constructor from a
// LanguageType applies.
VornEditorLanguage::VornEditorLanguage(std::string id, LanguageType type, std::vector<std::string> keywords,
    std::vector<LanguageFunction> functions, std::vector<LanguageBuiltIn> variables, std::vector<LanguageDataType> dataTypes)
    : id(std::move(id))
    , type(type)
    , keywords(std::move(keywords))
    , functions(std::move(functions))
    , variables(std::move(variables))
    , dataTypes(std::move(dataTypes))
{
}

VornEditorLanguage::VornEditorLanguage(LanguageType languageType)
    : type(languageType)
{
    // The record lives only for this constructor. Each text below is copied out of it, so the
    // members own their strings afterwards.
    const vornsql::VornEditorLanguage record = languageType == LanguageType::VornExpressions
        ? vornsql::GetVornExpressionsLanguage()
        : vornsql::GetVornSQLLanguage();
    id = text(record.id);
    keywords.reserve(record.keywords.size());
    for (const auto& keyword : record.keywords)
        keywords.push_back(text(keyword));
    functions.reserve(record.functions.size());
    for (const auto& entry : record.functions)
        functions.push_back(function(entry));
    variables.reserve(record.variables.size());
    for (const auto& variable : record.variables)
        variables.push_back({text(variable.name), text(variable.description)});
    // The record calls this list `types`. The entries are filled by position as name, description,
    // documentation, example; since all four are strings, a swapped pair would still compile.
    dataTypes.reserve(record.types.size());
    for (const auto& dataType : record.types)
        dataTypes.push_back({text(dataType.name), text(dataType.description), text(dataType.documentation), text(dataType.example)});
}

Json toJson(LanguageType type) { return std::string(rawValue(type)); }

// Goes through caseObject, unlike LanguageType, which is a plain string such as "VornSQL".
// languageFunctionTypeFromJson reads this form back.
Json toJson(LanguageFunctionType type) { return json::caseObject(caseName(type)); }

Json toJson(const LanguageFunctionParameter& parameter)
{
    return Json{{"name", parameter.name}, {"type", parameter.type}};
}

Json toJson(const LanguageFunction& function)
{
    Json parameters = Json::array();
    for (const auto& parameter : function.parameters)
        parameters.push_back(toJson(parameter));
    Json out = Json::object();
    out["name"] = function.name;
    out["parameters"] = std::move(parameters);
    out["returnType"] = function.returnType;
    out["description"] = function.description;
    out["documentation"] = function.documentation;
    out["type"] = toJson(function.type);
    return out;
}

Json toJson(const LanguageBuiltIn& variable)
{
    return Json{{"name", variable.name}, {"description", variable.description}};
}

Json toJson(const LanguageDataType& dataType)
{
    Json out = Json::object();
    out["name"] = dataType.name;
    out["description"] = dataType.description;
    out["documentation"] = dataType.documentation;
    out["example"] = dataType.example;
    return out;
}

Json toJson(const VornEditorLanguage& language)
{
    Json out = Json::object();
    out["id"] = language.id;
    out["type"] = toJson(language.type);
    out["keywords"] = language.keywords;
    // Each list is filled completely before the next key is added to `out`. Keep that order when
    // adding keys, so that no loop writes through a reference taken before a later insertion.
    Json& functions = out["functions"] = Json::array();
    for (const auto& function : language.functions)
        functions.push_back(toJson(function));
    Json& variables = out["variables"] = Json::array();
    for (const auto& variable : language.variables)
        variables.push_back(toJson(variable));
    Json& dataTypes = out["dataTypes"] = Json::array();
    for (const auto& dataType : language.dataTypes)
        dataTypes.push_back(toJson(dataType));
    return out;
}

// Throws a dataCorrupted DecodingError that quotes the text when it names no known language, so an
// unknown type never falls back to a default.
LanguageType languageTypeFromJson(const Json& value)
{
    const std::string text = json::asString(value, "LanguageType");
    if (const auto type = languageTypeFromRawValue(text))
        return *type;
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Cannot initialize LanguageType from invalid String value " + text);
}

LanguageFunctionType languageFunctionTypeFromJson(const Json& value)
{
    // onlyCase finds the case by comparing names from caseName, and `.first` is the enum value.
    // The json::object call after it is made for its check alone: the cases carry no values, so
    // its result is dropped.
    const LanguageFunctionType found = json::onlyCase(value, "LanguageFunctionType", allLanguageFunctionTypes,
        [](LanguageFunctionType type) { return caseName(type); }).first;
    (void)json::object(value, caseName(found));
    return found;
}

LanguageFunctionParameter languageFunctionParameterFromJson(const Json& value)
{
    return {json::string(value, "name"), json::string(value, "type")};
}

// The parameters and the type have decoders of their own, and an exception from either ends the
// decoding of this function.
LanguageFunction languageFunctionFromJson(const Json& value)
{
    LanguageFunction function;
    function.name = json::string(value, "name");
    function.parameters = list<LanguageFunctionParameter>(value, "parameters", languageFunctionParameterFromJson);
    function.returnType = json::string(value, "returnType");
    function.description = json::string(value, "description");
    function.documentation = json::string(value, "documentation");
    function.type = languageFunctionTypeFromJson(json::member(value, "type"));
    return function;
}

LanguageBuiltIn languageBuiltInFromJson(const Json& value)
{
    return {json::string(value, "name"), json::string(value, "description")};
}

LanguageDataType languageDataTypeFromJson(const Json& value)
{
    return {json::string(value, "name"), json::string(value, "description"), json::string(value, "documentation"),
        json::string(value, "example")};
}

// Decodes into a local value, so a failure in any member throws before the caller receives
// anything. The id and the type are read independently and not compared with each other.
VornEditorLanguage vornEditorLanguageFromJson(const Json& value)
{
    VornEditorLanguage language;
    language.id = json::string(value, "id");
    language.type = languageTypeFromJson(json::member(value, "type"));
    // Keywords are bare strings in the array, not objects, so the element itself is read rather
    // than a member of it.
    language.keywords = list<std::string>(value, "keywords", [](const Json& keyword) { return json::asString(keyword, "keyword"); });
    language.functions = list<LanguageFunction>(value, "functions", languageFunctionFromJson);
    language.variables = list<LanguageBuiltIn>(value, "variables", languageBuiltInFromJson);
    language.dataTypes = list<LanguageDataType>(value, "dataTypes", languageDataTypeFromJson);
    return language;
}

} // namespace vorn

/*
 * Converts a language definition to JSON and back. Encoding starts at toJson for the whole
 * language and goes down through the overloads for functions, parameters and the other entries;
 * languageFromJson takes the same path in reverse with one reader per type. The two directions
 * share key names that are written out separately, so a key changed on one side must be changed on
 * the other. Strings are UTF-8 in the JSON and QString in the model.
 */
#include "VornEditor/Language/VornEditorLanguage.h"

#include "VornCore/Foundation/Json.h"
#include "Support/QtUtf8.h"

#include <array>
#include <string_view>

namespace vorn::editor {

namespace {

// The cases the decoder may accept. A new function type has to be added both here and in caseName,
// or it cannot be read back.
constexpr std::array<LanguageFunctionType, 3> kFunctionTypes = {
    LanguageFunctionType::scalar, LanguageFunctionType::aggregate, LanguageFunctionType::expand};

std::string_view caseName(LanguageFunctionType type)
{
    switch (type) {
    case LanguageFunctionType::scalar:
        return "scalar";
    case LanguageFunctionType::aggregate:
        return "aggregate";
    case LanguageFunctionType::expand:
        return "expand";
    }
    // Reached only by a value outside the enumerators; it gives every path a result.
    return "scalar";
}

QString string(const Json& json, std::string_view key)
{
    // The json:: qualifier matters: it picks the library helper rather than this wrapper, which
    // adds the conversion from UTF-8.
    return fromUtf8(json::string(json, key));
}

// T appears only in the result and cannot be deduced, so callers name it. Elements keep the order
// of the array.
template <typename T, typename Read>
std::vector<T> list(const Json& json, std::string_view key, Read read)
{
    std::vector<T> result;
    const Json& array = json::array(json, key);
    result.reserve(array.size());
    for (const Json& element : array)
        result.push_back(read(element));
    return result;
}

template <typename T>
Json jsonArray(const std::vector<T>& values)
{
    // Starting from an explicit array makes an empty vector come out as an empty array, not as
    // null.
    Json array = Json::array();
    for (const T& value : values)
        array.push_back(toJson(value));
    return array;
}

} // namespace

QString rawValue(LanguageType type)
{
    // Anything but VornSQL is written as VornExpressions, so a further language type needs its own
    // branch here and in languageType.
    return type == LanguageType::VornSQL ? QStringLiteral("VornSQL") : QStringLiteral("VornExpressions");
}

std::optional<LanguageType> languageType(const QString& raw)
{
    // The match is exact and case-sensitive: "vornsql" gives no value.
    if (raw == u"VornSQL")
        return LanguageType::VornSQL;
    if (raw == u"VornExpressions")
        return LanguageType::VornExpressions;
    return std::nullopt;
}

Json toJson(LanguageFunctionType type)
{
    // Unlike the language type, which is a plain string, a function type is written in a form that
    // names its case and is read back by functionTypeFromJson.
    return json::caseObject(caseName(type));
}

Json toJson(const LanguageKeyword& keyword)
{
    return Json {{"name", toUtf8(keyword.name)}};
}

Json toJson(const LanguageBuiltIn& builtIn)
{
    return Json {{"name", toUtf8(builtIn.name)}, {"description", toUtf8(builtIn.description)}};
}

Json toJson(const LanguageDataType& dataType)
{
    return Json {{"name", toUtf8(dataType.name)},
        {"description", toUtf8(dataType.description)},
        {"documentation", toUtf8(dataType.documentation)}};
}

Json toJson(const LanguageFunctionParameter& parameter)
{
    return Json {{"name", toUtf8(parameter.name)},
        {"dataType", toUtf8(parameter.dataType)},
        {"description", toUtf8(parameter.description)}};
}

Json toJson(const LanguageFunction& function)
{
    Json json = Json::object();
    json["name"] = toUtf8(function.name);
    json["parameters"] = jsonArray(function.parameters);
    // A function without a return type has no such key at all, and functionFromJson turns the
    // missing key back into an empty optional.
    if (function.returnType)
        json["returnType"] = toUtf8(*function.returnType);
    json["description"] = toUtf8(function.description);
    json["documentation"] = toUtf8(function.documentation);
    json["type"] = toJson(function.type);
    return json;
}

Json toJson(const VornEditorLanguage& language)
{
    Json json = Json::object();
    json["id"] = toUtf8(language.id);
    json["type"] = toUtf8(rawValue(language.type));
    json["keywords"] = jsonArray(language.keywords);
    json["functions"] = jsonArray(language.functions);
    json["variables"] = jsonArray(language.variables);
    json["dataTypes"] = jsonArray(language.dataTypes);
    return json;
}

LanguageFunctionType functionTypeFromJson(const Json& json)
{
    const auto [type, payload] = json::onlyCase(json, "a function type", kFunctionTypes, caseName);
    // The payload's contents are not used, but it must still be an object.
    json::requireObject(*payload, "the payload of a function type");
    return type;
}

LanguageKeyword keywordFromJson(const Json& json)
{
    return LanguageKeyword(string(json, "name"));
}

LanguageBuiltIn builtInFromJson(const Json& json)
{
    return LanguageBuiltIn(string(json, "name"), string(json, "description"));
}

LanguageDataType dataTypeFromJson(const Json& json)
{
    return LanguageDataType(string(json, "name"), string(json, "description"), string(json, "documentation"));
}

LanguageFunctionParameter parameterFromJson(const Json& json)
{
    return {string(json, "name"), string(json, "dataType"), string(json, "description")};
}

LanguageFunction functionFromJson(const Json& json)
{
    std::optional<QString> returnType;
    if (const auto text = json::optionalString(json, "returnType"))
        returnType = fromUtf8(*text);
    // C++ does not fix the order in which these arguments are evaluated, so none of them may
    // depend on another having been read first.
    return LanguageFunction(string(json, "name"),
        list<LanguageFunctionParameter>(json, "parameters", parameterFromJson),
        std::move(returnType),
        string(json, "description"),
        string(json, "documentation"),
        functionTypeFromJson(json::member(json, "type")));
}

VornEditorLanguage languageFromJson(const Json& json)
{
    VornEditorLanguage language;
    language.id = string(json, "id");
    const QString type = string(json, "type");
    const auto known = languageType(type);
    // An unknown type throws before any list is read, so the caller gets no half-filled language.
    if (!known)
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "Cannot initialize LanguageType from invalid String value " + toUtf8(type) + ".");
    language.type = *known;
    language.keywords = list<LanguageKeyword>(json, "keywords", keywordFromJson);
    language.functions = list<LanguageFunction>(json, "functions", functionFromJson);
    language.variables = list<LanguageBuiltIn>(json, "variables", builtInFromJson);
    language.dataTypes = list<LanguageDataType>(json, "dataTypes", dataTypeFromJson);
    return language;
}

} // namespace vorn::editor

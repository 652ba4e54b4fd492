/*
 * Reads typed values out of the JSON object a tool call carries. The accessors share one pattern:
 * member looks up the key, an absent key and a JSON null both count as missing, and a value of the
 * wrong type throws. Optional accessors return nullopt for a missing value, while required ones
 * throw.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceArguments.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

namespace {

// Builds messages such as: Expected an integer for key "step". Being noreturn, it lets
// optionalInteger end on a call to it without a return value.
[[noreturn]] void mismatch(const char* key, const char* expected)
{
    throw IntelligenceToolCallError::invalidArguments(std::string("Expected ") + expected + " for key \"" + key + "\".");
}

} // namespace

// Refusing arrays and scalars here means the accessors can treat m_json as an object.
IntelligenceArguments::IntelligenceArguments(const Json& json)
    : m_json(json)
{
    if (!json.is_object())
        throw IntelligenceToolCallError::invalidArguments("Expected a JSON object of arguments.");
}

// The pointer refers into m_json and is null just for an absent key; a present JSON null comes
// back as a non-null pointer, so callers test for both.
const Json* IntelligenceArguments::member(const char* key) const
{
    const auto found = m_json.find(key);
    return found == m_json.end() ? nullptr : &*found;
}

std::string IntelligenceArguments::requiredString(const char* key) const
{
    const Json* value = member(key);
    if (!value || value->is_null())
        throw IntelligenceToolCallError::invalidArguments(std::string("No value associated with key \"") + key + "\".");
    if (!value->is_string())
        mismatch(key, "a string");
    return value->get<std::string>();
}

std::optional<std::string> IntelligenceArguments::optionalString(const char* key) const
{
    const Json* value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        mismatch(key, "a string");
    return value->get<std::string>();
}

std::optional<int64_t> IntelligenceArguments::optionalInteger(const char* key) const
{
    const Json* value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<int64_t>();
    if (value->is_number_unsigned())
        mismatch(key, "an integer that fits in 64 bits");
    mismatch(key, "an integer");
}

std::optional<double> IntelligenceArguments::optionalNumber(const char* key) const
{
    const Json* value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    // Integers pass this test too, so 3 is read as 3.0.
    if (!value->is_number())
        mismatch(key, "a number");
    return value->get<double>();
}

std::optional<bool> IntelligenceArguments::optionalBoolean(const char* key) const
{
    const Json* value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    // There is no conversion: 1 or "true" is a mismatch.
    if (!value->is_boolean())
        mismatch(key, "a boolean");
    return value->get<bool>();
}

// One element that isn't a string, null included, rejects the whole list. An empty array gives an
// empty list, which differs from nullopt.
std::optional<std::vector<std::string>> IntelligenceArguments::optionalStringList(const char* key) const
{
    const Json* value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_array())
        mismatch(key, "an array of strings");
    std::vector<std::string> list;
    for (const Json& item : *value) {
        if (!item.is_string())
            mismatch(key, "an array of strings");
        list.push_back(item.get<std::string>());
    }
    return list;
}

// Rejects a missing list but accepts an empty one, because the test is on the optional and not on
// its size.
std::vector<std::string> IntelligenceArguments::requiredStringList(const char* key) const
{
    auto list = optionalStringList(key);
    if (!list)
        throw IntelligenceToolCallError::invalidArguments(std::string("No value associated with key \"") + key + "\".");
    return *list;
}

} // namespace vorn

/*
 * Holds one JSON value of a known kind and converts it from and to Json. The factories choose the
 * stored alternative, decode picks a factory by testing the input's type, and toJson reverses this
 * by switching on the kind. Objects and arrays sit behind shared pointers to const data, so copies
 * of a value share their contents and nobody can change them through a copy.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceJSONValue.h"

#include "VornTrevani/IntelligenceTools/IntelligenceToolErrors.h"

#include <cstdint>

namespace vorn {

IntelligenceJSONValue IntelligenceJSONValue::string(std::string value)
{
    IntelligenceJSONValue result;
    result.m_value = std::move(value);
    return result;
}

// Kept apart from number: 1 and 1.0 are stored as different types and compare unequal.
IntelligenceJSONValue IntelligenceJSONValue::integer(int64_t value)
{
    IntelligenceJSONValue result;
    result.m_value = value;
    return result;
}

IntelligenceJSONValue IntelligenceJSONValue::number(double value)
{
    IntelligenceJSONValue result;
    result.m_value = value;
    return result;
}

IntelligenceJSONValue IntelligenceJSONValue::boolean(bool value)
{
    IntelligenceJSONValue result;
    result.m_value = value;
    return result;
}

// The box also lets a value contain values of its own type, which a direct member could not do.
IntelligenceJSONValue IntelligenceJSONValue::object(Object value)
{
    IntelligenceJSONValue result;
    result.m_value = std::make_shared<const Object>(std::move(value));
    return result;
}

IntelligenceJSONValue IntelligenceJSONValue::array(Array value)
{
    IntelligenceJSONValue result;
    result.m_value = std::make_shared<const Array>(std::move(value));
    return result;
}

// Gives null for any other kind. The pointer is borrowed and lasts as long as some value still
// shares the box.
const IntelligenceJSONValue::Object* IntelligenceJSONValue::asObject() const
{
    const auto* boxed = std::get_if<std::shared_ptr<const Object>>(&m_value);
    return boxed ? boxed->get() : nullptr;
}

const IntelligenceJSONValue::Array* IntelligenceJSONValue::asArray() const
{
    const auto* boxed = std::get_if<std::shared_ptr<const Array>>(&m_value);
    return boxed ? boxed->get() : nullptr;
}

// Recurses into members and elements, so a bad value at any depth throws for the whole input.
IntelligenceJSONValue IntelligenceJSONValue::decode(const Json& json)
{
    if (json.is_null())
        return null();
    if (json.is_boolean())
        return boolean(json.get<bool>());
    // An unsigned number past the signed range is no 64-bit signed integer.
    if (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(INT64_MAX))
        return number(json.get<double>());
    // Has to follow the range test above, since an unsigned number also counts as an integer.
    // 9223372036854775807 is kept exactly, while 9223372036854775808 has already become a double.
    if (json.is_number_integer())
        return integer(json.get<int64_t>());
    if (json.is_number())
        return number(json.get<double>());
    if (json.is_string())
        return string(json.get<std::string>());
    if (json.is_object()) {
        Object members;
        for (auto it = json.begin(); it != json.end(); ++it)
            members[it.key()] = decode(it.value());
        return object(std::move(members));
    }
    if (json.is_array()) {
        Array elements;
        for (const Json& element : json)
            elements.push_back(decode(element));
        return array(std::move(elements));
    }
    throw IntelligenceToolCallError::invalidArguments("Expected a JSON value.");
}

Json IntelligenceJSONValue::toJson() const
{
    switch (kind()) {
    case Kind::string:
        return *asString();
    case Kind::integer:
        return *asInteger();
    case Kind::number:
        return *asNumber();
    case Kind::boolean:
        return *asBoolean();
    case Kind::object: {
        // Starting from an explicit object keeps an empty one as {}; a default Json would stay
        // null when the loop adds nothing. The array case does the same for [].
        Json json = Json::object();
        for (const auto& [key, value] : *asObject())
            json[key] = value.toJson();
        return json;
    }
    case Kind::array: {
        Json json = Json::array();
        for (const auto& value : *asArray())
            json.push_back(value.toJson());
        return json;
    }
    case Kind::null:
        break;
    }
    return nullptr;
}

// Compares contents at every depth. Comparing the boxes directly would compare addresses, so two
// equal objects built separately would differ. The kind test comes first so that the second
// pointer can't be null.
bool operator==(const IntelligenceJSONValue& a, const IntelligenceJSONValue& b)
{
    if (a.kind() != b.kind())
        return false;
    if (const auto* object = a.asObject())
        return *object == *b.asObject();
    if (const auto* array = a.asArray())
        return *array == *b.asArray();
    return a.m_value == b.m_value;
}

} // namespace vorn

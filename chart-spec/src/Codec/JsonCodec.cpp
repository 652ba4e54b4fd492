#include "ChartSpec/Codec/JsonCodec.h"

#include <cmath>

namespace vorn::chart {

std::string quotedKey(std::string_view key)
{
    std::string out;
    out.reserve(key.size() + 2);
    out += '"';
    out += key;
    out += '"';
    return out;
}

void dataCorrupted(std::string description)
{
    throw DecodingError(DecodingError::Kind::dataCorrupted, std::move(description));
}

void invalidRawValue(std::string_view typeName, std::string_view text)
{
    dataCorrupted("Cannot initialize " + std::string(typeName) + " from invalid String value " + std::string(text));
}

KeyedReader::KeyedReader(const Json& value, std::string_view what)
    : m_object(&value)
{
    json::requireObject(value, what);
}

bool KeyedReader::contains(std::string_view key) const { return m_object->find(key) != m_object->end(); }

const Json* KeyedReader::valueOf(std::string_view key) const
{
    const auto it = m_object->find(key);
    if (it == m_object->end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json& KeyedReader::requiredValue(std::string_view key) const
{
    try {
        return json::member(*m_object, key);
    } catch (DecodingError& error) {
        // A null member is reported at the member itself; a missing one at
        // its container, with the key named in the message.
        if (error.kind() == DecodingError::Kind::valueNotFound)
            error.prependToCodingPath(key);
        throw;
    }
}

void KeyedReader::failAt(std::string_view key, DecodingError::Kind kind, std::string description) const
{
    throw DecodingError(kind, std::move(description), {key});
}

void KeyedReader::keyNotFound(std::string_view, std::string description) const
{
    throw DecodingError(DecodingError::Kind::keyNotFound, std::move(description));
}

Json Codec<double>::encode(double value)
{
    if (!std::isfinite(value))
        throw EncodingError("Unable to encode the number " + std::string(std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf")
            + " directly in JSON.");
    // A whole number is written without a fraction ("7", not "7.0"), as the
    // chart page and stored documents have it. Readers of doubles take any
    // JSON number, so nothing is lost; -0 keeps its sign as "-0.0".
    constexpr double exactIntegers = 9007199254740992.0; // 2^53
    if (std::floor(value) == value && std::fabs(value) <= exactIntegers && !(value == 0 && std::signbit(value)))
        return static_cast<int64_t>(value);
    return value;
}

std::map<std::string, std::string> Codec<std::map<std::string, std::string>>::decode(const Json& value, std::string_view what)
{
    json::requireObject(value, what);
    std::map<std::string, std::string> out;
    for (auto it = value.begin(); it != value.end(); ++it)
        out[it.key()] = atKey(it.key(), [&] { return json::asString(it.value(), quotedKey(it.key())); });
    return out;
}

Json Codec<std::map<std::string, std::string>>::encode(const std::map<std::string, std::string>& value)
{
    Json out = Json::object();
    for (const auto& [key, text] : value)
        out.emplace(key, text);
    return out;
}

} // namespace vorn::chart

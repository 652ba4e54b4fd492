#pragma once
// The codec layer of the chart specification: every value type reads and
// writes its JSON form through these few pieces.
//
// - Codec<T> is specialised once per type: `static T decode(const Json&,
//   std::string_view what)` and `static Json encode(const T&)`. `what` names
//   the value in type-mismatch messages (a quoted key, an element).
// - KeyedReader reads the members of one object in the order the caller asks
//   for them, so the first bad member is the one reported. An absent member
//   and a null one mean the same to the optional readers.
// - KeyedWriter writes members in call order (ordered_json keeps it).
// - Errors are vorn::DecodingError / vorn::EncodingError. Each reader or
//   writer that steps into a member or an element puts that key on the error
//   as it leaves, so an error carries its whole coding path from the value
//   where reading started ("items[2].style.fill"). As in the usual keyed
//   decoders, a missing key is reported at the path of its container (the
//   key is named in the message); every other error includes the key.
//
// Numbers: integer members are read with vorn::json::asInt64 (2.0 reads as 2,
// 2.5 is data corrupted, so a fraction never slips into an integer field);
// double members accept any JSON number. Whole doubles are written without a
// fraction ("7"), others in their shortest round-trip form ("0.35"). A double
// that is not finite cannot be written: encoding fails with an EncodingError
// at its path.

#include "ChartSpec/Codec/CodecFwd.h"

#include <VornCore/Foundation/Json.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::chart {

template <class T>
T decodeValue(const Json& value, std::string_view what = "the value")
{
    return Codec<T>::decode(value, what);
}

template <class T>
Json encodeValue(const T& value)
{
    return Codec<T>::encode(value);
}

class KeyedReader {
public:
    // `value` must be an object: anything else is a type mismatch about `what`.
    KeyedReader(const Json& value, std::string_view what);

    [[nodiscard]] const Json& object() const noexcept { return *m_object; }
    // Present, null included.
    [[nodiscard]] bool contains(std::string_view key) const;
    // Present and not null; nullptr otherwise.
    [[nodiscard]] const Json* valueOf(std::string_view key) const;

    // Required: absent is keyNotFound, null is valueNotFound.
    template <class T>
    T read(std::string_view key) const
    {
        const Json& value = requiredValue(key);
        return atKey(key, [&] { return Codec<T>::decode(value, quotedKey(key)); });
    }

    // Optional: absent or null gives nothing; a present value must read.
    template <class T>
    std::optional<T> readIfPresent(std::string_view key) const
    {
        const Json* value = valueOf(key);
        if (!value)
            return std::nullopt;
        return atKey(key, [&] { return Codec<T>::decode(*value, quotedKey(key)); });
    }

    // Optional with a default for absent or null.
    template <class T>
    T read(std::string_view key, T fallback) const
    {
        std::optional<T> value = readIfPresent<T>(key);
        return value ? std::move(*value) : std::move(fallback);
    }

    // Errors of this object's own rules, about the member `key`.
    [[noreturn]] void failAt(std::string_view key, DecodingError::Kind kind, std::string description) const;
    // A missing member reported with the reader's own description.
    [[noreturn]] void keyNotFound(std::string_view key, std::string description) const;

private:
    const Json& requiredValue(std::string_view key) const;

    const Json* m_object;
};

class KeyedWriter {
public:
    template <class T>
    KeyedWriter& write(std::string_view key, const T& value)
    {
        Json encoded = atKey(key, [&] { return Codec<T>::encode(value); });
        m_object.emplace(std::string(key), std::move(encoded));
        return *this;
    }

    // An absent value is written as null.
    template <class T>
    KeyedWriter& writeOrNull(std::string_view key, const std::optional<T>& value)
    {
        if (value)
            return write(key, *value);
        m_object.emplace(std::string(key), nullptr);
        return *this;
    }

    // An absent value leaves the key out.
    template <class T>
    KeyedWriter& writeIfPresent(std::string_view key, const std::optional<T>& value)
    {
        if (value)
            write(key, *value);
        return *this;
    }

    KeyedWriter& writeJson(std::string_view key, Json value)
    {
        m_object.emplace(std::string(key), std::move(value));
        return *this;
    }

    [[nodiscard]] Json take() { return std::move(m_object); }

private:
    Json m_object = Json::object();
};

// Enumerations with raw texts (EnumText, CodecFwd.h) are written as their text.
template <TextEnum E>
struct Codec<E> {
    static E decode(const Json& value, std::string_view what)
    {
        const std::string text = json::asString(value, what);
        if (const auto found = fromRawValue<E>(text))
            return *found;
        invalidRawValue(EnumText<E>::typeName, text);
    }
    static Json encode(E value) { return std::string(rawValue(value)); }
};

// ---- Primitives and containers.

template <>
struct Codec<std::string> {
    static std::string decode(const Json& value, std::string_view what) { return json::asString(value, what); }
    static Json encode(const std::string& value) { return value; }
};

template <>
struct Codec<bool> {
    static bool decode(const Json& value, std::string_view what) { return json::asBoolean(value, what); }
    static Json encode(bool value) { return value; }
};

template <>
struct Codec<int64_t> {
    static int64_t decode(const Json& value, std::string_view what) { return json::asInt64(value, what); }
    static Json encode(int64_t value) { return value; }
};

template <>
struct Codec<double> {
    static double decode(const Json& value, std::string_view what) { return json::asNumber(value, what); }
    // Fails with an EncodingError for NaN and the infinities.
    static Json encode(double value);
};

// A JSON value carried as it is (for example a property patch's value).
template <>
struct Codec<Json> {
    static Json decode(const Json& value, std::string_view) { return value; }
    static Json encode(const Json& value) { return value; }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::vector<T> decode(const Json& value, std::string_view what)
    {
        json::requireArray(value, what);
        std::vector<T> out;
        out.reserve(value.size());
        // The element's index is on the error's coding path; the message
        // need not build a name for every element of a long column.
        for (size_t i = 0; i < value.size(); ++i)
            out.push_back(atIndex(i, [&] { return Codec<T>::decode(value[i], "an element"); }));
        return out;
    }
    static Json encode(const std::vector<T>& values)
    {
        Json out = Json::array();
        for (size_t i = 0; i < values.size(); ++i)
            out.push_back(atIndex(i, [&] { return Codec<T>::encode(values[i]); }));
        return out;
    }
};

// Elements that may be null (the cells of a data column).
template <class T>
struct Codec<std::optional<T>> {
    static std::optional<T> decode(const Json& value, std::string_view what)
    {
        if (value.is_null())
            return std::nullopt;
        return Codec<T>::decode(value, what);
    }
    static Json encode(const std::optional<T>& value) { return value ? Codec<T>::encode(*value) : Json(nullptr); }
};

// A JSON object of text values; written in key order, so equal maps write
// the same text.
template <>
struct Codec<std::map<std::string, std::string>> {
    static std::map<std::string, std::string> decode(const Json& value, std::string_view what);
    static Json encode(const std::map<std::string, std::string>& value);
};

} // namespace vorn::chart

#pragma once
// What a header of the chart specification needs to declare its values' codecs:
// Codec<T> declared, the enumerations' raw texts, and the coding-path helpers.
// Json is declared, not defined (see VornCore/Foundation/JsonFwd.h); the codecs
// themselves and their readers and writers are in JsonCodec.h.

#include <VornCore/Foundation/JsonFwd.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::chart {

using vorn::CodingKey;
using vorn::CodingPath;
using vorn::DecodingError;
using vorn::EncodingError;
using vorn::Json;

template <class T>
struct Codec;

class KeyedReader;
class KeyedWriter;

// "\"key\"": how messages name a member.
std::string quotedKey(std::string_view key);

// Runs `work` for the value under `key` (or at `index`); a decoding or
// encoding error leaving it gets the key in front of its coding path.
template <class Work>
decltype(auto) atKey(std::string_view key, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (DecodingError& error) {
        error.prependToCodingPath(key);
        throw;
    } catch (EncodingError& error) {
        error.prependToCodingPath(key);
        throw;
    }
}

template <class Work>
decltype(auto) atIndex(size_t index, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (DecodingError& error) {
        error.prependToCodingPath(index);
        throw;
    } catch (EncodingError& error) {
        error.prependToCodingPath(index);
        throw;
    }
}

// A data-corrupted error at the current position (no key of its own).
[[noreturn]] void dataCorrupted(std::string description);

// ---- Enumerations written as their raw text.
//
// EnumText<E> gives `typeName` (for messages) and `cases`, the (case, text)
// pairs in declaration order; reading matches the text exactly.
template <class E>
struct EnumText;

template <class E>
concept TextEnum = requires { EnumText<E>::cases; EnumText<E>::typeName; };

template <TextEnum E>
constexpr std::string_view rawValue(E value)
{
    for (const auto& [candidate, text] : EnumText<E>::cases) {
        if (candidate == value)
            return text;
    }
    return {};
}

template <TextEnum E>
constexpr std::optional<E> fromRawValue(std::string_view text)
{
    for (const auto& [candidate, candidateText] : EnumText<E>::cases) {
        if (candidateText == text)
            return candidate;
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <TextEnum E>
constexpr auto allCases()
{
    std::array<E, EnumText<E>::cases.size()> out {};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = EnumText<E>::cases[i].first;
    return out;
}

[[noreturn]] void invalidRawValue(std::string_view typeName, std::string_view text);

} // namespace vorn::chart

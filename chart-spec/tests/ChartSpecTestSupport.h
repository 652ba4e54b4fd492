#pragma once
// Helpers shared by the chart specification tests: reading a value from JSON
// text, writing one to compact text, and catching the error a read throws.

#include "ChartSpec/Codec/JsonCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::chart::testing {

inline Json parsed(std::string_view text) { return Json::parse(text); }

template <class T>
T decoded(std::string_view text)
{
    return decodeValue<T>(Json::parse(text));
}

template <class T>
std::string encoded(const T& value)
{
    return encodeValue(value).dump();
}

// The DecodingError that `read` throws; fails the test when it throws none.
inline DecodingError decodingErrorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a DecodingError";
    return DecodingError(DecodingError::Kind::dataCorrupted, "none");
}

template <class T>
DecodingError decodingErrorOf(std::string_view text)
{
    return decodingErrorOf([&] { (void)decoded<T>(text); });
}

inline std::string pathOf(const DecodingError& error) { return describeCodingPath(error.codingPath()); }

inline std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The text of a file in tests/fixtures, without the final newline the
// files end with for the editors' sake.
std::string fixture(const std::string& name);

// The message of the error a read fails with, with its kind and path:
// "dataCorrupted at items[0].type: ...".
std::string describe(const DecodingError& error);

} // namespace vorn::chart::testing

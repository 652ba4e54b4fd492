#include "PreviewText.h"

#include <unicode/utf8.h>

#include <charconv>
#include <cmath>

namespace vorn::preview {

bool isValidUtf8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    if (bytes.size() > size_t(INT32_MAX))
        return false;
    int32_t index = 0;
    while (index < length) {
        UChar32 scalar = 0;
        U8_NEXT(data, index, length, scalar);
        if (scalar < 0)
            return false;
    }
    return true;
}

namespace {

template <class Float>
std::string text(Float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const Float magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= Float(1e-4) && magnitude < Float(1e16));
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
        plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string out(buffer, result.ptr);
    if (plain && out.find('.') == std::string::npos)
        out += ".0";
    return out;
}

} // namespace

std::string floatText(double value) { return text(value); }
std::string floatText(float value) { return text(value); }

} // namespace vorn::preview

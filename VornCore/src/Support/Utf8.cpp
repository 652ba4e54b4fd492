#include "Support/Utf8.h"

namespace vorn::detail {

std::string validUtf8(std::string_view bytes)
{
    // Most texts (names in a listing of tens of thousands) are valid: one copy.
    const auto* units = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t index = 0;
    while (index < length && units[index] < 0x80)
        ++index;
    bool valid = true;
    while (valid && index < length) {
        UChar32 scalar = 0;
        U8_NEXT(units, index, length, scalar);
        valid = scalar >= 0;
    }
    if (valid)
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    // A valid U+FFFD keeps its own bytes, which are the replacement's bytes.
    forEachScalar(bytes, [&](UChar32 scalar, size_t begin, size_t end) {
        if (scalar == 0xFFFD)
            out += "\xEF\xBF\xBD";
        else
            out.append(bytes.substr(begin, end - begin));
    });
    return out;
}

std::optional<std::string> validUtf8Optional(const std::optional<std::string>& bytes)
{
    return bytes ? std::optional<std::string>(validUtf8(*bytes)) : std::nullopt;
}

} // namespace vorn::detail

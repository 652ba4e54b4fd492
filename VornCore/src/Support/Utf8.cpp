#include "Support/Utf8.h"

namespace vorn::detail {

std::string validUtf8(std::string_view bytes)
{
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

} // namespace vorn::detail

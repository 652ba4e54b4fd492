/*
 * Tries the surest evidence first and returns at the first match; an empty sample matches nothing
 * and ends as latin-1.
 */
#include "EncodingDetection.h"

#include "Support/Utf8.h"

namespace cvorn {

std::string detectEncoding(std::string_view sample)
{
    if (sample.starts_with("\xEF\xBB\xBF"))
        return "utf-8";
    if (sample.starts_with("\xFF\xFE") || sample.starts_with("\xFE\xFF"))
        return "utf-16";
    size_t evenZeros = 0;
    size_t oddZeros = 0;
    const size_t pairs = std::min<size_t>(sample.size(), 4096) / 2;
    for (size_t i = 0; i < pairs; ++i) {
        evenZeros += sample[2 * i] == '\0';
        oddZeros += sample[2 * i + 1] == '\0';
    }
    // Mostly ASCII text stored low byte first has its zeros at odd places: of 10 pairs, 3 odd
    // zeros and no even one are enough.
    if (pairs >= 2 && oddZeros * 10 >= pairs * 3 && evenZeros * 10 < pairs)
        return "utf-16le";
    if (pairs >= 2 && evenZeros * 10 >= pairs * 3 && oddZeros * 10 < pairs)
        return "utf-16be";
    // A sample cut inside a character is still UTF-8: drop up to three bytes at its end.
    std::string_view body = sample;
    for (int cut = 0; cut < 4 && !body.empty(); ++cut) {
        if (utf8::isValid(body))
            return "utf-8";
        // A sample below the limit was not cut, so a broken end already rules out UTF-8.
        if (sample.size() < encodingSampleBytes)
            break;
        body.remove_suffix(1);
    }
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            return "windows-1252";
    }
    return "latin-1";
}

} // namespace cvorn

/*
 * Brings text to Unicode form NFC so that strings differing only in how characters are composed
 * compare equal, such as "é" as one code point or as "e" plus an accent. If ICU reports an error,
 * the input comes back unchanged.
 */
#include "ChartSpec/Support/CanonicalText.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace vorn::chart {

std::string canonicalText(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return std::string(text);
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    if (nfc->isNormalized(source, status) && U_SUCCESS(status))
        return std::string(text);
    // ICU calls do nothing when handed a failed status, so a failure in isNormalized must be
    // cleared first.
    status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = nfc->normalize(source, status);
    if (U_FAILURE(status))
        return std::string(text);
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // Plain ASCII has one form only.
    const auto ascii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(a) && ascii(b))
        return false;
    return canonicalText(a) == canonicalText(b);
}

} // namespace vorn::chart

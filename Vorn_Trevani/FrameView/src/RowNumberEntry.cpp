/*
 * Parses typed text as a row number with ICU's decimal format for the given locale, or the default
 * locale if none is named, so "1,234" in en_US is row 1234. Text that does not parse gives
 * nullopt.
 */
#include "VornTrevani/FrameView/RowNumberEntry.h"

#include <unicode/locid.h>
#include <unicode/unum.h>

#include <memory>

namespace vorn {

std::optional<int64_t> parseRowNumber(const QString& text, const std::string& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = locale.empty() ? icu::Locale::getDefault().getName() : locale;
    std::unique_ptr<UNumberFormat, void (*)(UNumberFormat*)> format(
        unum_open(UNUM_DECIMAL, nullptr, 0, name.c_str(), nullptr, &status), unum_close);
    if (U_FAILURE(status))
        return std::nullopt;
    // Fractions are parsed so that "3.0" can pass as 3, while "1.5" fails the whole-number test
    // below.
    unum_setAttribute(format.get(), UNUM_PARSE_INT_ONLY, 0);
    int32_t position = 0;
    const auto* characters = reinterpret_cast<const UChar*>(trimmed.utf16());
    const double value = unum_parseDouble(format.get(), characters, int32_t(trimmed.size()), &position, &status);
    // The whole text must be the number: "12abc" is no row.
    if (U_FAILURE(status) || position != trimmed.size())
        return std::nullopt;
    if (value < 1 || value != double(int64_t(value)) || value > 9.0e15)
        return std::nullopt;
    // Values up to 9.0e15 lie below 2^53, where a double holds whole numbers exactly.
    return int64_t(value);
}

} // namespace vorn

/*
 * Turns numbers into display text through ICU, with locale grouping and a limited number of
 * fraction digits. The public functions choose the scale, the suffix and the precision, then hand
 * over to formatted or, for integers, to decimalFormat directly. Each call opens its own
 * formatter, so nothing is shared between calls. If ICU can't supply a result, Qt's plain number
 * text is used instead.
 */
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/unum.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vorn {

namespace {

// Lets unique_ptr release the C handle with unum_close, so every return path frees it.
struct FormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};
using NumberFormat = std::unique_ptr<UNumberFormat, FormatCloser>;

// Returns null when ICU can't open the formatter, and callers must check for that. An empty locale
// name means ICU's default locale.
NumberFormat decimalFormat(const std::string& locale, int maximumFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = locale.empty() ? icu::Locale::getDefault().getName() : locale;
    NumberFormat format(unum_open(UNUM_DECIMAL, nullptr, 0, name.c_str(), nullptr, &status));
    if (U_FAILURE(status))
        return nullptr;
    // Counts are grouped in every locale: the POSIX one ("C", what a bare
    // session or a service runs in) has no grouping, and a count would read
    // "1000000" there beside "1,000,000" where another formatter groups.
    if (unum_getAttribute(format.get(), UNUM_GROUPING_SIZE) <= 0) {
        unum_setAttribute(format.get(), UNUM_GROUPING_USED, 1);
        unum_setAttribute(format.get(), UNUM_GROUPING_SIZE, 3);
    }
    // With a minimum of zero, trailing zeros are dropped: at two digits, 1.5 stays "1.5" in
    // English. Half-even rounding sends ties to the even digit, so 0.125 becomes "0.12".
    unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS, 0);
    unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, maximumFractionDigits);
    unum_setAttribute(format.get(), UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);
    return format;
}

QString formatted(double value, const std::string& locale, int maximumFractionDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    NumberFormat format = decimalFormat(locale, maximumFractionDigits);
    if (format) {
        // A value near the top of the double range has about 309 digits and doesn't fit. ICU then
        // reports an overflow, which counts as a failure, and the code falls through to the plain
        // text at the end.
        std::array<UChar, 128> buffer {};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = unum_formatDouble(format.get(), value, buffer.data(), int32_t(buffer.size()), nullptr, &status);
        if (U_SUCCESS(status) && length > 0)
            return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
    }
    // Without a formatter the plain description still says the number.
    return QString::number(value, 'g', 15);
}

} // namespace

QString formatDecimal(double value, const std::string& locale)
{
    return formatted(value, locale, 3);
}

QString formatSignificant(double value, int digits, const std::string& locale)
{
    if (!std::isfinite(value) || digits < 1)
        return formatted(value, locale, 0);
    const auto integerDigits = [](double magnitude) {
        return magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    };
    // Digits not used before the decimal point go after it, up to three. With digits at 3, 12.345
    // has two integer digits and leaves one, giving "12.3" in English, while 1234567 is scaled to
    // 1.234567 and gives "1.23M".
    const auto fractionDigits = [&](double magnitude) { return std::clamp(digits - integerDigits(magnitude), 0, 3); };
    const double magnitude = std::abs(value);
    if (magnitude < std::pow(10.0, digits))
        return formatted(value, locale, fractionDigits(magnitude));
    const bool billions = magnitude >= 1e9;
    const double scaled = value / (billions ? 1e9 : 1e6);
    return formatted(scaled, locale, fractionDigits(std::abs(scaled))) + QLatin1Char(billions ? 'B' : 'M');
}

QString formatAbbreviatedCount(double value, const std::string& locale)
{
    // NaN and the infinities are caught first so that they never receive a suffix.
    if (!std::isfinite(value))
        return formatted(value, locale, 1);
    if (value >= 1e9)
        return formatted(value / 1e9, locale, 1) + QLatin1Char('B');
    if (value >= 1e6)
        return formatted(value / 1e6, locale, 1) + QLatin1Char('M');
    if (value >= 1e3)
        return formatted(value / 1e3, locale, 1) + QLatin1Char('K');
    return formatted(value, locale, 1);
}

std::string applicationLocaleName()
{
    return QLocale().name().toStdString();
}

QString formatGroupedInteger(int64_t value, const std::string& locale)
{
    NumberFormat format = decimalFormat(locale, 0);
    if (format) {
        std::array<UChar, 64> buffer {};
        UErrorCode status = U_ZERO_ERROR;
        // The integer call avoids a detour through double, which would lose exact digits above
        // 2^53.
        const int32_t length = unum_formatInt64(format.get(), value, buffer.data(), int32_t(buffer.size()), nullptr, &status);
        if (U_SUCCESS(status) && length > 0)
            return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
    }
    return QString::number(value);
}

QString formatGroupedInteger(uint64_t value, const std::string& locale)
{
    // Row counts never come near 2^63; past it the plain digits still read right.
    if (value > uint64_t(INT64_MAX))
        return QString::number(value);
    // The cast can't change the value, since anything above INT64_MAX has already returned.
    return formatGroupedInteger(int64_t(value), locale);
}

} // namespace vorn

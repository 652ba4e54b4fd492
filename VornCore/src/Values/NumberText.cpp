#include "NumberText.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <memory>

namespace vorn::detail {

namespace {

template <class Float>
std::string shortest(Float value)
{
    // One text for every NaN, whatever its sign bit.
    if (std::isnan(value))
        return "nan";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// One formatter for the locale it was made for. ICU's localized number
// formatter is immutable and its const formatting is thread-safe, so one
// instance serves every thread; it is replaced only when the default locale
// changes (tests switch it; the application sets it once at start).
struct LocaleFormatter {
    std::string localeName;
    icu::number::LocalizedNumberFormatter formatter;
};

std::atomic<std::shared_ptr<const LocaleFormatter>> g_formatter;

std::shared_ptr<const LocaleFormatter> currentFormatter()
{
    const icu::Locale& locale = icu::Locale::getDefault();
    auto cached = g_formatter.load(std::memory_order_acquire);
    if (cached && cached->localeName == locale.getName())
        return cached;
    auto made = std::make_shared<const LocaleFormatter>(LocaleFormatter {
        locale.getName(),
        icu::number::NumberFormatter::with()
            .precision(icu::number::Precision::minMaxFraction(0, 15))
            .grouping(UNUM_GROUPING_OFF)
            .locale(locale),
    });
    g_formatter.store(made, std::memory_order_release);
    return made;
}

} // namespace

std::string shortestText(double value) { return shortest(value); }
std::string shortestText(float value) { return shortest(value); }

std::string wholeNumberText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    if (result.ec != std::errc())
        return shortest(value);
    return std::string(buffer, result.ptr);
}

std::string fixedDecimalText(double value)
{
    if (!std::isfinite(value))
        return shortest(value);
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return shortest(value);
    std::string text(buffer, result.ptr);
    return text == "-0" ? "0" : text;
}

std::string localizedDecimalText(double value)
{
    const auto formatter = currentFormatter();
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = formatter->formatter.formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return shortest(value);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace vorn::detail

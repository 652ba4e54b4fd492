// Native formatting of tick formats with ICU: Unicode number and date
// patterns, measure units and the locale's symbols. Formatters are made per
// call for the locale given; formatting never fails (see the fallbacks).

#include "ChartSpec/Values/TickFormat.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace vorn::chart {

namespace {

// Gives the fewest characters that read back as the same double, whatever the locale: 0.1 gives
// "0.1", but 100000 gives "1e+05". The buffer exceeds the longest such text, so the result needs
// no error check.
std::string shortestText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Passes the length along because a string_view need not end in a zero byte. ICU puts U+FFFD in
// place of malformed UTF-8.
icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

icu::Locale localeNamed(std::string_view name) { return icu::Locale::createCanonical(std::string(name).c_str()); }

// The text of a number formatter's output, or the shortest round-trip text
// when it has none.
std::string formattedOrShortest(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU calls do nothing when handed a status that has already failed, so the single check below
    // covers both formatting and conversion to text.
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return shortestText(value);
    return utf8(text);
}

// A pattern-driven format (number, currency, percent): positive pattern,
// "-" and the same pattern for negatives, rounding halves away from zero.
std::string formatWithPattern(const std::string& pattern, double value, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
    if (U_FAILURE(status))
        return shortestText(value);
    // The formatter takes ownership of the symbols, hence the release. The pattern is given twice
    // to spell out the negative form: "#,##0.00" becomes "#,##0.00;-#,##0.00".
    icu::DecimalFormat formatter(unicode(pattern + ";-" + pattern), symbols.release(), status);
    if (U_FAILURE(status))
        return shortestText(value);
    // ICU rounds halves to even by default, which would turn 2.5 into 2 with no decimals. This
    // mode gives 3, and -3 for -2.5.
    formatter.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    icu::UnicodeString text;
    formatter.format(value, text);
    return text.isEmpty() ? shortestText(value) : utf8(text);
}

// Keeps at most two decimals and sends exact halves to the even digit: 0.125 becomes 0.12, where
// formatWithPattern would give 0.13.
std::string formatAutomatic(double value, const icu::Locale& locale)
{
    const auto formatter = icu::number::NumberFormatter::with()
                               .precision(icu::number::Precision::maxFraction(2))
                               .roundingMode(UNUM_ROUND_HALFEVEN)
                               .locale(locale);
    return formattedOrShortest(formatter, value);
}

// Divides by the largest step the magnitude reaches, then keeps up to three significant digits:
// 1234567 becomes 1.234567 and prints as "1.23M" in English. The step is chosen by absolute value,
// so -1500 gives "-1.5k". Below 1000 no suffix is added, and uppercase affects the thousands
// letter alone.
std::string formatSICompact(double value, bool uppercase, const icu::Locale& locale)
{
    const double magnitude = std::fabs(value);
    double divisor = 1;
    const char* suffix = "";
    if (magnitude >= 1e12) {
        divisor = 1e12;
        suffix = "T";
    } else if (magnitude >= 1e9) {
        divisor = 1e9;
        suffix = "B";
    } else if (magnitude >= 1e6) {
        divisor = 1e6;
        suffix = "M";
    } else if (magnitude >= 1000) {
        divisor = 1000;
        suffix = uppercase ? "K" : "k";
    }
    const auto formatter = icu::number::NumberFormatter::with()
                               .precision(icu::number::Precision::maxSignificantDigits(3))
                               .grouping(UNUM_GROUPING_OFF)
                               .locale(locale);
    return formattedOrShortest(formatter, value / divisor) + suffix;
}

// An id not listed ends as terabyte. That serves "TB" and relies on ids coming from the units
// tables, so a unit added there needs a branch here, or its values would be labelled as terabytes.
icu::MeasureUnit measureUnit(std::string_view id)
{
    if (id == "mg")
        return icu::MeasureUnit::getMilligram();
    if (id == "g")
        return icu::MeasureUnit::getGram();
    if (id == "kg")
        return icu::MeasureUnit::getKilogram();
    if (id == "mm")
        return icu::MeasureUnit::getMillimeter();
    if (id == "cm")
        return icu::MeasureUnit::getCentimeter();
    if (id == "m")
        return icu::MeasureUnit::getMeter();
    if (id == "km")
        return icu::MeasureUnit::getKilometer();
    if (id == "ms")
        return icu::MeasureUnit::getMillisecond();
    if (id == "s")
        return icu::MeasureUnit::getSecond();
    if (id == "min")
        return icu::MeasureUnit::getMinute();
    if (id == "hr")
        return icu::MeasureUnit::getHour();
    if (id == "B")
        return icu::MeasureUnit::getByte();
    if (id == "KB")
        return icu::MeasureUnit::getKilobyte();
    if (id == "MB")
        return icu::MeasureUnit::getMegabyte();
    if (id == "GB")
        return icu::MeasureUnit::getGigabyte();
    return icu::MeasureUnit::getTerabyte();
}

// Returns null when the dimension has no such id. Otherwise the pointer leads into a static table,
// so the caller doesn't own it.
const UnitEntry* findUnit(UnitDimension dimension, std::string_view id)
{
    for (const UnitEntry& entry : units(dimension)) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Converts through the base unit of the dimension. 90 in "min" is 5400 seconds; with no display
// unit bestUnit picks "hr", and 5400 / 3600 shows as 1.5. An unknown stored unit has no factor, so
// the bare number is printed; an unknown display unit counts as none set.
std::string formatMeasurement(const TickFormat::Measurement& format, double value, const icu::Locale& locale)
{
    const UnitEntry* stored = findUnit(format.dimension, format.storedUnit);
    if (!stored)
        return TickFormat::formatPlain(value);
    const double base = value * stored->factor;
    const UnitEntry* display = format.displayUnit ? findUnit(format.dimension, *format.displayUnit) : nullptr;
    if (!display)
        display = &bestUnit(format.dimension, base);
    // Clamped before the cast, so a huge count can't wrap in int. It's an upper limit: with 2
    // decimals, 1.5 stays 1.5.
    const int maximumDigits = int(std::clamp<int64_t>(format.decimals, 0, 15));
    // The unit as given: no usage is set, so ICU converts nothing.
    const auto formatter = icu::number::NumberFormatter::with()
                               .unit(measureUnit(display->id))
                               .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                               .precision(icu::number::Precision::minMaxFraction(0, maximumDigits))
                               .locale(locale);
    return formattedOrShortest(formatter, base / display->factor);
}

// Clamps a decimals count into what a pattern can hold.
std::string digitsPattern(int64_t decimals)
{
    if (decimals < 1)
        return "#,##0";
    // 2 gives "#,##0.00", whose zeros are printed even when the digits are zero, so 1.5 shows as
    // 1.50.
    return "#,##0." + std::string(size_t(std::min<int64_t>(decimals, 15)), '0');
}

} // namespace

std::string_view datePattern(DatePresetStyle style)
{
    switch (style) {
    case DatePresetStyle::shortDate:
        return "M/d/yy";
    case DatePresetStyle::medium:
        return "MMM d, y";
    case DatePresetStyle::longDate:
        return "MMMM d, y";
    case DatePresetStyle::yearMonth:
        return "MMM y";
    case DatePresetStyle::monthDay:
        return "MMM d";
    case DatePresetStyle::time:
        return "h:mm a";
    }
    return "MMM d, y";
}

// A factor turns one unit into the base of its dimension: gram, metre, second or byte. Entries
// must stay in ascending order, because bestUnit walks them from the back and takes the first that
// fits. The tables are static, which lets bestUnit and findUnit hand out references and pointers
// into them.
const std::vector<UnitEntry>& units(UnitDimension dimension)
{
    static const std::vector<UnitEntry> mass {{"mg", 0.001}, {"g", 1}, {"kg", 1000}};
    static const std::vector<UnitEntry> length {{"mm", 0.001}, {"cm", 0.01}, {"m", 1}, {"km", 1000}};
    static const std::vector<UnitEntry> duration {{"ms", 0.001}, {"s", 1}, {"min", 60}, {"hr", 3600}};
    static const std::vector<UnitEntry> dataSize {{"B", 1}, {"KB", 1e3}, {"MB", 1e6}, {"GB", 1e9}, {"TB", 1e12}};
    switch (dimension) {
    case UnitDimension::mass:
        return mass;
    case UnitDimension::length:
        return length;
    case UnitDimension::duration:
        return duration;
    case UnitDimension::dataSize:
        return dataSize;
    }
    return mass;
}

// Picks the largest unit the value fills at least once: 90 seconds gives "min", 59 gives "s".
// Zero, NaN and values below the smallest factor match nothing and get the first entry.
const UnitEntry& bestUnit(UnitDimension dimension, double baseValue)
{
    const auto& list = units(dimension);
    const double magnitude = std::fabs(baseValue);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->factor <= magnitude)
            return *it;
    }
    return list.front();
}

std::optional<std::string> TickFormat::numberPattern() const
{
    if (const auto* number = std::get_if<Number>(&value))
        return digitsPattern(number->decimals);
    // In an ICU pattern "%" also multiplies by 100, so the value is a fraction: 0.256 with one
    // decimal shows as 25.6%.
    if (const auto* percent = std::get_if<Percent>(&value))
        return digitsPattern(percent->decimals) + "%";
    if (const auto* currency = std::get_if<Currency>(&value)) {
        // An empty prefix between quotes would be two quotes in a row, which a pattern reads as a
        // literal apostrophe.
        if (currency->prefix.empty())
            return digitsPattern(currency->decimals);
        // Quoting keeps characters such as # or ; in the prefix from being read as pattern syntax.
        // An apostrophe inside is doubled: the prefix a'b gives 'a''b'#,##0.
        std::string quoted = "'";
        for (const char c : currency->prefix) {
            quoted += c;
            if (c == '\'')
                quoted += '\'';
        }
        return quoted + "'" + digitsPattern(currency->decimals);
    }
    return std::nullopt;
}

std::optional<std::string> TickFormat::datePattern() const
{
    // The chart:: is needed because this method hides the free function of the same name.
    if (const auto* style = std::get_if<DateStyle>(&value))
        return std::string(chart::datePattern(style->style));
    if (std::holds_alternative<DateAuto>(value))
        return std::string("MMM d, y");
    return std::nullopt;
}

std::string TickFormat::formatPlain(double value)
{
    // Whole numbers take the integer path, so 100000 prints as "100000" and not "1e+05". The 1e15
    // limit keeps the cast well within int64_t; infinity and NaN go to shortestText.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
        return std::string(buffer, result.ptr);
    }
    return shortestText(value);
}

// Date formats take the number as milliseconds since 1970, so 86400000 is 86400 seconds, or one
// day. Templates recurse with the same number and locale and wrap the result from the inside out:
// prefix "a" around prefix "b" around a plain 5 gives "ab5".
std::string TickFormat::format(double number, std::string_view localeName) const
{
    const icu::Locale locale = localeNamed(localeName);
    return std::visit(
        [&](const auto& format) -> std::string {
            using Case = std::decay_t<decltype(format)>;
            // The pattern is dereferenced unchecked, so this list must match the cases for which
            // numberPattern returns one.
            if constexpr (std::is_same_v<Case, Number> || std::is_same_v<Case, Currency> || std::is_same_v<Case, Percent>)
                return formatWithPattern(*numberPattern(), number, locale);
            else if constexpr (std::is_same_v<Case, Automatic>)
                return formatAutomatic(number, locale);
            else if constexpr (std::is_same_v<Case, None> || std::is_same_v<Case, Custom>)
                return formatPlain(number);
            else if constexpr (std::is_same_v<Case, Date> || std::is_same_v<Case, DateStyle> || std::is_same_v<Case, DateAuto>)
                return formatDate(vorn::Date::fromSecondsSince1970(number / 1000.0), localeName);
            else if constexpr (std::is_same_v<Case, SICompact>)
                return formatSICompact(number, format.uppercase, locale);
            else if constexpr (std::is_same_v<Case, Measurement>)
                return formatMeasurement(format, number, locale);
            else
                return format->prefix + format->inner->format(number, localeName) + format->suffix;
        },
        value);
}

std::string TickFormat::formatDate(vorn::Date date, std::string_view localeName) const
{
    // Handled first, as datePattern has nothing for a template itself; the inner format supplies
    // the pattern.
    if (const Template* wrapped = templateFormat())
        return wrapped->prefix + wrapped->inner->formatDate(date, localeName) + wrapped->suffix;
    const std::string pattern = datePattern().value_or("MMM d, y");
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(unicode(pattern), localeNamed(localeName), status);
    if (U_FAILURE(status))
        return shortestText(date.secondsSince1970());
    // The formatter takes ownership of the zone. Since it's the default zone, the same instant can
    // show as a different day elsewhere.
    formatter.adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString text;
    formatter.format(date.secondsSince1970() * 1000.0, text);
    return utf8(text);
}

} // namespace vorn::chart

/*
 * Turns a text into a date or timestamp value of a requested type. The text is trimmed, its
 * fraction of a second is split off, the rest is matched against a fixed list of patterns to give
 * whole seconds since 1970, and the fraction is put back at the precision of the type. The
 * fraction bypasses ICU because ICU's instants count milliseconds, too coarse for microseconds and
 * nanoseconds. A text that no pattern reads yields nothing.
 */
#include "VornCore/Values/TemporalStringParser.h"

#include "Support/Utf8.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vorn {

namespace {

// Scalars of a UTF-8 text with their byte ranges; invalid bytes count as
// U+FFFD.
struct Scalar {
    UChar32 value;
    size_t begin;
    size_t end;
};

std::vector<Scalar> scalars(std::string_view text)
{
    std::vector<Scalar> out;
    detail::forEachScalar(text, [&](UChar32 scalar, size_t begin, size_t end) { out.push_back({scalar, begin, end}); });
    return out;
}

// The result is a view into `text` and lives only as long as that does. Working on scalars lets it
// drop white space of several bytes, such as U+00A0, without cutting a sequence in two.
std::string_view trimmed(std::string_view text)
{
    const std::vector<Scalar> all = scalars(text);
    size_t first = 0;
    size_t last = all.size();
    while (first < last && u_isUWhiteSpace(all[first].value))
        ++first;
    while (last > first && u_isUWhiteSpace(all[last - 1].value))
        --last;
    if (first == last)
        return {};
    return text.substr(all[first].begin, all[last - 1].end - all[first].begin);
}

// Takes in more than 0 to 9: other scripts' digits and signs such as ½ are numeric too.
// nanoseconds() deals with those.
bool isNumeric(UChar32 scalar)
{
    return u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// The five strict parsers, made once. ICU's date formats parse through const
// members that work on a private copy of the calendar, so one instance may
// parse on several threads at once.
const std::vector<std::unique_ptr<const icu::SimpleDateFormat>>& parsers()
{
    static const auto list = [] {
        std::vector<std::unique_ptr<const icu::SimpleDateFormat>> made;
        const icu::Locale posix("en_US_POSIX");
        for (const std::string_view pattern : TemporalStringParser::formats) {
            UErrorCode status = U_ZERO_ERROR;
            auto format = std::make_unique<icu::SimpleDateFormat>(
                icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
                posix, status);
            // The calendar takes ownership of its zone and getGMT() lends a shared one, hence the
            // clone. With GMT, a text that names no zone is read as UTC wall-clock time.
            auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), posix, status);
            if (U_FAILURE(status))
                continue;
            // Proleptic Gregorian, as the engine counts days: without this a
            // date before 1582-10-15 would be read in the Julian calendar and
            // name another day in the engine.
            calendar->setGregorianChange(U_DATE_MIN, status);
            format->adoptCalendar(calendar.release());
            // Has to follow adoptCalendar, as it also sets the flag on the calendar held at that
            // moment. Strict parsing refuses 2024-02-30 instead of rolling it over to March 1.
            format->setLenient(false);
            if (U_SUCCESS(status))
                made.push_back(std::move(format));
        }
        return made;
    }();
    return list;
}

// Seconds since 1970 of the first pattern that reads the whole text.
std::optional<int64_t> parsedSeconds(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (const auto& parser : parsers()) {
        icu::ParsePosition position(0);
        const UDate milliseconds = parser->parse(unicode, position);
        // A pattern that reads just the start of the text does not count: a date-only pattern
        // would stop before the time of day and lose it.
        if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length())
            continue;
        // Rounds down, so -1500 ms gives -2 s, not -1. The bound lies just under 2^63 (about
        // 9.22e18), which keeps the cast to int64_t defined.
        const double seconds = std::floor(milliseconds / 1000.0);
        if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18)
            return std::nullopt;
        return static_cast<int64_t>(seconds);
    }
    return std::nullopt;
}

} // namespace

// value() refuses a type outside this set before it reads the text. A type added here also needs
// its case in the switch there, or the default returns nothing.
const std::set<CastableTypeId>& TemporalStringParser::parsedTypes()
{
    static const std::set<CastableTypeId> types = {
        CastableTypeId::Date,
        CastableTypeId::Timestamp,
        CastableTypeId::TimestampS,
        CastableTypeId::TimestampMS,
        CastableTypeId::TimestampNS,
        CastableTypeId::TimestampTZ,
    };
    return types;
}

// "2024-01-02 03:04:05.25Z" splits into "2024-01-02 03:04:05" and "25". One final Z is dropped
// even when there is no fraction.
TemporalStringParser::FractionSplit TemporalStringParser::splitFraction(std::string_view text)
{
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z'))
        text.remove_suffix(1);
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot + 1 == text.size())
        return {std::string(text), {}};
    const std::string_view fraction = text.substr(dot + 1);
    // Only numeric scalars make a fraction. For "02.01.2024" the rest after the first dot is
    // "01.2024", whose second dot sends the whole text on to the patterns.
    for (const Scalar& scalar : scalars(fraction)) {
        if (!isNumeric(scalar.value))
            return {std::string(text), {}};
    }
    return {std::string(text.substr(0, dot)), std::string(fraction)};
}

int64_t TemporalStringParser::nanoseconds(std::string_view fractionDigits)
{
    if (fractionDigits.empty())
        return 0;
    const std::vector<Scalar> digits = scalars(fractionDigits);
    int64_t value = 0;
    // Runs over nine places whatever the length: "25" is padded to 250000000, and digits past the
    // ninth are cut off, not rounded. A numeric scalar other than 0 to 9 among the first nine
    // makes the whole fraction 0.
    for (size_t i = 0; i < 9; ++i) {
        int digit = 0;
        if (i < digits.size()) {
            if (digits[i].value < '0' || digits[i].value > '9')
                return 0;
            digit = static_cast<int>(digits[i].value - '0');
        }
        value = value * 10 + digit;
    }
    return value;
}

std::optional<AnyDatabaseValue> TemporalStringParser::value(std::string_view text, CastableTypeId type)
{
    if (!parsedTypes().contains(type))
        return std::nullopt;
    const FractionSplit split = splitFraction(trimmed(text));
    const std::optional<int64_t> seconds = parsedSeconds(split.textToMatch);
    if (!seconds)
        return std::nullopt;
    const int64_t nanos = nanoseconds(split.fractionDigits);
    const Date date = Date::fromSecondsSince1970(static_cast<double>(*seconds));

    std::optional<HighPrecisionDate> timestamp;
    // Integer division cuts the fraction to the type's unit: ".4125" is 412500000 ns, so 412 ms or
    // 412500 µs. Date and TimestampS take the whole-second instant and drop the fraction.
    switch (type) {
    case CastableTypeId::Date:
    case CastableTypeId::TimestampS:
        return AnyDatabaseValue(date);
    case CastableTypeId::TimestampMS:
        timestamp = HighPrecisionDate::fromDate(date, nanos / 1000000, DatePrecision::milliseconds);
        break;
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampTZ:
        timestamp = HighPrecisionDate::fromDate(date, nanos / 1000, DatePrecision::microseconds);
        break;
    case CastableTypeId::TimestampNS:
        timestamp = HighPrecisionDate::fromDate(date, nanos, DatePrecision::nanoseconds);
        break;
    default:
        return std::nullopt;
    }
    if (!timestamp)
        return std::nullopt;
    return AnyDatabaseValue(*timestamp);
}

} // namespace vorn

/*
 * Turns dates into time bucket labels through ICU and holds a time distribution as a pair of value
 * and count columns. Both formatDate overloads settle the locale and time zone and pass them to
 * label, which uses a calendar for years and quarters and a formatter for the finer buckets. A
 * column is made from ready parts or from an engine record.
 */
#include "VornCore/Preview/TimeValueCountsColumn.h"

#include "Support/Utf8.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace vorn {

namespace {

// rawValue indexes this by the enum's number and timeBucketGranularityFromRawValue pairs it by
// position with timebucket::allCases, so all three must keep one order.
constexpr std::array<std::string_view, 5> rawValues = {"Year", "Quarter", "Month", "Day", "Hour"};

std::string utf8Of(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Labels with a calendar and formatters in `locale` and `zone`, made for the
// call (ICU's formatters are not safe to share between threads).
std::string label(TimeBucketGranularity granularity, const Date& date, const icu::Locale& locale,
    std::unique_ptr<icu::TimeZone> zone)
{
    // UDate counts milliseconds, so 1.5 seconds becomes 1500.
    const UDate when = date.secondsSince1970() * 1000.0;
    UErrorCode status = U_ZERO_ERROR;
    if (granularity == TimeBucketGranularity::year || granularity == TimeBucketGranularity::quarter) {
        // The calendar adopts the zone, hence release(); get() would leave it with two owners.
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone.release(), locale, status));
        if (U_FAILURE(status))
            return {};
        calendar->setTime(when, status);
        const int32_t year = calendar->get(UCAL_YEAR, status);
        const int32_t month = calendar->get(UCAL_MONTH, status); // 0-based
        if (granularity == TimeBucketGranularity::year)
            return std::to_string(year);
        // Months count from 0, so July is 6 and 6 / 3 + 1 gives Q3.
        return "Q" + std::to_string(month / 3 + 1) + " " + std::to_string(year);
    }
    std::unique_ptr<icu::DateFormat> format;
    // This pattern fixes the order of month and year whatever the locale; day and hour labels take
    // their layout from it.
    if (granularity == TimeBucketGranularity::month)
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("MMM yyyy"), locale, status);
    else if (granularity == TimeBucketGranularity::day)
        format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    else
        format.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kShort, locale));
    // The two factory calls report failure with a null pointer, the SimpleDateFormat constructor
    // through status, so both are tested.
    if (!format || U_FAILURE(status))
        return {};
    // Without this the text would follow the default zone.
    format->adoptTimeZone(zone.release());
    icu::UnicodeString text;
    format->format(when, text);
    return utf8Of(text);
}

} // namespace

std::string_view rawValue(TimeBucketGranularity granularity) { return rawValues[size_t(granularity)]; }

std::optional<TimeBucketGranularity> timeBucketGranularityFromRawValue(std::string_view text)
{
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValues[i] == text)
            return timebucket::allCases[i];
    }
    return std::nullopt;
}

std::string formatDate(TimeBucketGranularity granularity, const Date& date)
{
    return label(granularity, date, icu::Locale::getDefault(), std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault()));
}

// ICU answers an unknown zone ID with a zone that behaves as GMT, not with null, so a mistyped
// timeZone shifts the label without an error.
std::string formatDate(TimeBucketGranularity granularity, const Date& date, const std::string& locale,
    const std::string& timeZone)
{
    return label(granularity, date, icu::Locale(locale.c_str()),
        std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone))));
}

TimeValueCountsColumn::TimeValueCountsColumn(int64_t id, std::string name, CastableType type,
    AnyMaterializedColumnPtr values, AnyMaterializedColumnPtr counts)
    : id(id)
    , name(std::move(name))
    , type(std::move(type))
    , values(std::move(values))
    , counts(std::move(counts))
{
}

TimeValueCountsColumn::TimeValueCountsColumn(const cvorn::CValueCountsColumn& record)
    : id(record.GetId())
    , name(detail::validUtf8(record.columnName))
    , type(record.values ? CastableType(record.values->type) : CastableType::TimestampTZ())
{
    if (!record.values || !record.counts)
        throw std::invalid_argument("a time distribution carries its values and counts");
    values = std::make_shared<const AnyMaterializedColumn>(*record.values);
    counts = std::make_shared<const AnyMaterializedColumn>(*record.counts);
}

std::string TimeValueCountsColumn::description() const
{
    std::string text = "ValueCountsColumn:\nID: " + std::to_string(id) + "\nName: " + name + "\nType: "
        + type.description() + "\nValues:\n";
    text += values ? values->description() + "\n" : std::string("Values cannot be described\n");
    text += "Counts:\n" + (counts ? counts->description() : std::string()) + "\n";
    return text;
}

} // namespace vorn

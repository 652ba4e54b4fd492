/*
 * Finds dates written in running text and returns them in the order they appear, placed on a given
 * calendar. The text is folded once and searched with a single pattern, and the group that took
 * part tells which of three shapes was met. ISO texts go through the core's parser, while dates
 * with a month name are completed with a year and set to the start of their day. A match that
 * gives no valid date is dropped, so the result may be empty.
 */
#include "VornEditor/Dates/DataDetectorDateParser.h"

#include "Dates/DateWords.h"
#include "Support/IcuRegex.h"

#include <VornCore/Values/TemporalStringParser.h>

#include <cmath>
#include <utility>

namespace vorn::editor {

namespace {

// Groups: 1 an ISO date with an optional time; 2 month, 3 day, 4 year of a
// month-first date; 5 day, 6 month, 7 year of a day-first date.
const IcuRegex& detector()
{
    // Built on the first call and shared afterwards. The month pattern must bring no capturing
    // groups of its own, or the group numbers used in dates() would shift.
    static const IcuRegex regex = [] {
        const QString month = u'(' + datewords::monthNamePattern() + QStringLiteral(")\\.?");
        const QString day = QStringLiteral("(\\d{1,2})(?:st|nd|rd|th)?");
        const QString iso = QStringLiteral("\\b(\\d{4}-\\d{2}-\\d{2}(?:[ t]\\d{2}:\\d{2}(?::\\d{2})?)?)\\b");
        const QString monthFirst = QStringLiteral("\\b") + month + u' ' + day + QStringLiteral("\\b(?:,? (\\d{4})\\b)?");
        const QString dayFirst = QStringLiteral("\\b") + day + QStringLiteral(" (?:of |de )?") + month
            + QStringLiteral("\\b(?:,? (?:de )?(\\d{4})\\b)?");
        return IcuRegex(iso + u'|' + monthFirst + u'|' + dayFirst);
    }();
    return regex;
}

// An ISO text as the core reads it (UTC), put on this calendar's wall clock.
std::optional<QDateTime> isoDate(const QString& text, const GregorianCalendar& calendar)
{
    // Upper case turns the folded "t" between date and time back into the ISO "T".
    const auto value = TemporalStringParser::value(text.toUpper().toStdString(), CastableTypeId::Date);
    const Date* date = value ? value->as<Date>() : nullptr;
    // An infinite or NaN value must be refused before the cast to an integer below, which is
    // undefined for it.
    if (!date || !std::isfinite(date->secondsSince1970()))
        return std::nullopt;
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(std::floor(date->secondsSince1970())), QTimeZone::utc());
    // The UTC fields are reused as wall-clock fields, not converted: 14:30 in the text stays 14:30
    // in the calendar's zone.
    const QDateTime local = calendar.instant(utc.date(), utc.time());
    return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
}

// A month and day, in the year given or else the next occurrence on or
// after the reference day.
std::optional<QDateTime> namedDate(int month, const QString& dayText, const QString& yearText,
    const GregorianCalendar& calendar, const QDate& today)
{
    const int day = dayText.toInt();
    QDate date;
    if (!yearText.isEmpty()) {
        date = QDate(yearText.toInt(), month, day);
    } else {
        // With 10 June 2024 as today, "march 5" becomes 5 March 2025, while "june 10" stays in
        // 2024.
        date = QDate(today.year(), month, day);
        if (date.isValid() && date < today)
            date = QDate(today.year() + 1, month, day);
    }
    if (!date.isValid())
        return std::nullopt;
    return calendar.startOfDay(date);
}

} // namespace

DataDetectorDateParser::DataDetectorDateParser()
    : DataDetectorDateParser(GregorianCalendar::current(), [] { return QDateTime::currentDateTime(); })
{
}

DataDetectorDateParser::DataDetectorDateParser(GregorianCalendar calendar, std::function<QDateTime()> now)
    : m_calendar(std::move(calendar))
    , m_now(std::move(now))
{
}

std::vector<QDateTime> DataDetectorDateParser::dates(const QString& text) const
{
    const QString folded = datewords::foldCaseAndDiacritics(text);
    // Read once per call, so all matches in a text are measured against the same day.
    const QDate today = m_calendar.day(m_now());
    const auto& months = datewords::monthNames();
    std::vector<QDateTime> found;
    for (const IcuRegex::Match& match : detector().allMatches(folded)) {
        std::optional<QDateTime> date;
        // This list counts from zero while group() counts from one, so groups[0] is group 1. Match
        // positions belong to the folded text, which is why group() gets that and not the
        // original.
        if (match.groups[0])
            date = isoDate(match.group(folded, 1), m_calendar);
        else if (match.groups[1])
            date = namedDate(months.value(match.group(folded, 2)), match.group(folded, 3), match.group(folded, 4),
                m_calendar, today);
        else
            date = namedDate(months.value(match.group(folded, 6)), match.group(folded, 5), match.group(folded, 7),
                m_calendar, today);
        if (date && date->isValid())
            found.push_back(*date);
    }
    return found;
}

} // namespace vorn::editor

/*
 * Reads a date phrase by normalising it and then trying holidays, simple phrases, relative phrases
 * and the fallback parser, in that order. The first step that succeeds decides the result. The
 * first three steps yield the start of a single day and share one reading of the clock.
 * parseSimplePhrase is also what resolves the anchor of a relative phrase.
 */
#include "VornEditor/Dates/VornDateParser.h"

#include "Dates/DateWords.h"
#include "Support/IcuRegex.h"

#include <QStringList>

#include <utility>

namespace vorn::editor {

namespace {

// «jan5» → «jan 5», so the fallback sees the month and the day apart.
const IcuRegex& letterBeforeDigit()
{
    // Both groups only look around, so the match is empty and replacing it inserts a blank without
    // losing a character.
    static const IcuRegex regex(QStringLiteral("(?<=[a-z])(?=\\d)"));
    return regex;
}

QString withoutPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

} // namespace

VornDateParser::VornDateParser()
    : VornDateParser(GregorianCalendar::current(), [] { return QDateTime::currentDateTime(); })
{
}

// The holiday calendar and the fallback are built from m_calendar and m_now, not from the
// moved-from parameters, so those two members have to be declared before them.
VornDateParser::VornDateParser(GregorianCalendar calendar, std::function<QDateTime()> now)
    : m_calendar(std::move(calendar))
    , m_now(std::move(now))
    , m_holidays(m_calendar)
    , m_fallback(m_calendar, m_now)
{
}

QString VornDateParser::normalize(const QString& text)
{
    QString folded = datewords::foldCaseAndDiacritics(text);
    // Apostrophes are removed, not turned into blanks, so «Mother's Day» becomes «mothers day» as
    // the holiday table spells it.
    folded.remove(u'\'');
    folded.remove(u'\u2019');
    folded.remove(u'.');
    QString collapsed = folded.trimmed().split(u' ', Qt::SkipEmptyParts).join(u' ');
    // Needs the trimmed text with single blanks, or the article would not be found at the start.
    collapsed = withoutPrefix(collapsed, QStringLiteral("the "));
    collapsed = withoutPrefix(collapsed, QStringLiteral("el "));
    collapsed = withoutPrefix(collapsed, QStringLiteral("la "));
    return datewords::abbreviations().value(collapsed, collapsed);
}

std::vector<QDateTime> VornDateParser::dates(const QString& text) const
{
    const QDateTime now = m_now();
    const QString phrase = normalize(text);
    if (phrase.isEmpty())
        return {};
    if (const auto holiday = m_holidays.dateForHoliday(phrase, now))
        return {*holiday};
    auto day = parseSimplePhrase(phrase, now);
    if (!day)
        day = parseRelativePhrase(phrase, now);
    if (day) {
        const QDateTime start = m_calendar.startOfDay(*day);
        if (start.isValid())
            return {start};
    }
    return m_fallback.dates(letterBeforeDigit().replaceAll(phrase, QStringLiteral(" ")));
}

std::optional<QDate> VornDateParser::parseSimplePhrase(const QString& phrase, const QDateTime& now) const
{
    const QDate today = m_calendar.day(now);
    if (phrase == u"today" || phrase == u"hoy")
        return today;
    if (phrase == u"tomorrow" || phrase == u"manana")
        return today.addDays(1);
    if (phrase == u"yesterday" || phrase == u"ayer")
        return today.addDays(-1);
    // Today's own weekday gives today, not a week ahead. On a Friday, «monday» gives (2 - 6 + 7) %
    // 7 = 3 days ahead.
    if (const auto weekday = datewords::weekdayNames().constFind(phrase); weekday != datewords::weekdayNames().constEnd())
        return today.addDays((*weekday - GregorianCalendar::weekday(today) + 7) % 7);
    if (const auto month = datewords::monthNames().constFind(phrase); month != datewords::monthNames().constEnd()) {
        // The current month gives its own first day, though it has begun.
        const int year = *month < today.month() ? today.year() + 1 : today.year();
        return QDate(year, *month, 1);
    }
    // dates() has already tried the holidays, so this serves anchors, as in «2 days after
    // christmas».
    if (const auto holiday = m_holidays.dateForHoliday(phrase, now))
        return m_calendar.day(*holiday);
    return std::nullopt;
}

} // namespace vorn::editor

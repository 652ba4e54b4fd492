/*
 * Turns a holiday name, with or without a year after it, into the start of that day in the
 * calendar's time zone. The name is looked up in a fixed table, and dayFor works its rule out for
 * a given year as a fixed date, a counted weekday or an offset from Easter. Without a year in the
 * phrase, the next occurrence counted from the reference day is taken. Names are compared exactly,
 * so phrases have to arrive in lower case, without accents or apostrophes.
 */
#include "VornEditor/Dates/HolidayCalendar.h"

#include "Support/IcuRegex.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace vorn::editor {

namespace {

using Rule = HolidayCalendar::Rule;

struct HolidayRow {
    std::initializer_list<std::u16string_view> names;
    Rule rule;
};

// In lookup order: the first row with an equal name wins.
const std::array<HolidayRow, 20>& holidayRules()
{
    static const std::array<HolidayRow, 20> rows = {{
        {{u"new years day", u"new years", u"new year"}, Rule::fixedDay(1, 1)},
        {{u"ano nuevo"}, Rule::fixedDay(1, 1)},
        {{u"mlk day", u"martin luther king day", u"martin luther king jr day"}, Rule::nthWeekdayOf(1, 2, 3)},
        {{u"valentines day", u"valentines", u"san valentin", u"dia de san valentin"}, Rule::fixedDay(2, 14)},
        {{u"presidents day", u"washingtons birthday"}, Rule::nthWeekdayOf(2, 2, 3)},
        {{u"st patricks day", u"san patricio"}, Rule::fixedDay(3, 17)},
        {{u"good friday", u"viernes santo"}, Rule::easterPlus(-2)},
        {{u"easter", u"easter sunday", u"pascua", u"domingo de pascua"}, Rule::easterPlus(0)},
        {{u"cinco de mayo"}, Rule::fixedDay(5, 5)},
        {{u"mothers day", u"dia de la madre", u"dia de las madres"}, Rule::nthWeekdayOf(5, 1, 2)},
        {{u"memorial day"}, Rule::nthWeekdayOf(5, 2, -1)},
        {{u"fathers day", u"dia del padre"}, Rule::nthWeekdayOf(6, 1, 3)},
        {{u"juneteenth"}, Rule::fixedDay(6, 19)},
        {{u"independence day", u"4th of july", u"fourth of july", u"july 4th"}, Rule::fixedDay(7, 4)},
        {{u"labor day"}, Rule::nthWeekdayOf(9, 2, 1)},
        {{u"halloween"}, Rule::fixedDay(10, 31)},
        {{u"thanksgiving", u"thanksgiving day", u"accion de gracias", u"dia de accion de gracias"},
            Rule::nthWeekdayOf(11, 5, 4)},
        {{u"christmas eve", u"nochebuena"}, Rule::fixedDay(12, 24)},
        {{u"christmas", u"christmas day", u"navidad"}, Rule::fixedDay(12, 25)},
        {{u"new years eve", u"nochevieja", u"fin de ano"}, Rule::fixedDay(12, 31)},
    }};
    return rows;
}

const IcuRegex& yearSuffixRegex()
{
    // The blank before the digits is required, so a phrase that is only «2025» does not match.
    static const IcuRegex regex(QStringLiteral("\\s(\\d{4})$"));
    return regex;
}

std::optional<Rule> ruleNamed(const QString& name)
{
    // The view points into the buffer of name without copying it, so it must not outlive name.
    const std::u16string_view key(reinterpret_cast<const char16_t*>(name.utf16()), size_t(name.size()));
    for (const HolidayRow& row : holidayRules()) {
        for (const std::u16string_view candidate : row.names) {
            if (candidate == key)
                return row.rule;
        }
    }
    return std::nullopt;
}

std::optional<QDate> validDay(const QDate& day)
{
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

} // namespace

HolidayCalendar::HolidayCalendar(GregorianCalendar calendar)
    : m_calendar(std::move(calendar))
{
}

std::optional<QDateTime> HolidayCalendar::dateForHoliday(const QString& phrase, const QDateTime& reference) const
{
    QString name = phrase;
    std::optional<int> year;
    const auto matches = yearSuffixRegex().allMatches(phrase);
    if (!matches.empty()) {
        bool isNumber = false;
        const int value = matches.front().group(phrase, 1).toInt(&isNumber);
        if (isNumber) {
            year = value;
            // The match starts at the blank before the year, so «christmas 2025» leaves
            // «christmas».
            name = phrase.left(matches.front().range.location).trimmed();
        }
    }
    const auto rule = ruleNamed(name);
    if (!rule)
        return std::nullopt;
    // A year given in the phrase is used as it stands, even if the day has long passed.
    if (year)
        return dateFor(*rule, *year);

    const QDate today = m_calendar.day(reference);
    // A holiday that falls today still counts as this year's. On 26 December 2025 «christmas» has
    // passed and gives 25 December 2026.
    if (const auto day = dayFor(*rule, today.year()); day && *day >= today)
        return m_calendar.startOfDay(*day);
    return dateFor(*rule, today.year() + 1);
}

std::optional<QDateTime> HolidayCalendar::dateFor(const Rule& rule, int year) const
{
    const auto day = dayFor(rule, year);
    if (!day)
        return std::nullopt;
    const QDateTime start = m_calendar.startOfDay(*day);
    return start.isValid() ? std::optional<QDateTime>(start) : std::nullopt;
}

std::optional<QDateTime> HolidayCalendar::easterSunday(int year) const
{
    return dateFor(Rule::easterPlus(0), year);
}

std::optional<QDate> HolidayCalendar::dayFor(const Rule& rule, int year) const
{
    switch (rule.kind) {
    case Rule::Kind::fixed:
        return validDay(QDate(year, rule.month, rule.day));
    case Rule::Kind::nthWeekday: {
        // An ordinal of -1 means the last such weekday: start from the month's last day and step
        // back. For Memorial Day 2025 that day is Saturday 31 May, (7 - 2 + 7) % 7 = 5, and five
        // days back is Monday 26 May.
        if (rule.ordinal == -1) {
            const QDate nextMonth = rule.month == 12 ? QDate(year + 1, 1, 1) : QDate(year, rule.month + 1, 1);
            if (!nextMonth.isValid())
                return std::nullopt;
            const QDate last = nextMonth.addDays(-1);
            return validDay(last.addDays(-((GregorianCalendar::weekday(last) - rule.weekday + 7) % 7)));
        }
        const QDate first(year, rule.month, 1);
        if (!first.isValid())
            return std::nullopt;
        // Days from the first of the month to the first wanted weekday, 0 to 6. For Thanksgiving
        // 2025, 1 November is a Saturday, so (5 - 7 + 7) % 7 = 5; three more weeks make 26 days,
        // which is 27 November.
        const int toWeekday = (rule.weekday - GregorianCalendar::weekday(first) + 7) % 7;
        return validDay(first.addDays(toWeekday + (rule.ordinal - 1) * 7));
    }
    case Rule::Kind::easterOffset: {
        // The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
        const int a = year % 19;
        const int b = year / 100;
        const int c = year % 100;
        const int d = b / 4;
        const int e = b % 4;
        const int f = (b + 8) / 25;
        const int g = (b - f + 1) / 3;
        const int h = (19 * a + b - d - g + 15) % 30;
        const int i = c / 4;
        const int k = c % 4;
        // With h at most 29 and k at most 3, the 32 keeps the sum from going below zero, where %
        // would give a negative remainder.
        const int l = (32 + 2 * e + 2 * i - h - k) % 7;
        const int m = (a + 11 * h + 22 * l) / 451;
        // 114 is 3 * 31 + 21, so a sum of zero from the other terms means 22 March. For 2025, h is
        // 23, l is 6 and m is 0: 143 / 31 gives month 4 and 143 % 31 + 1 gives day 20. Good
        // Friday, with its offset of -2, is then 18 April.
        const int month = (h + l - 7 * m + 114) / 31;
        const int day = (h + l - 7 * m + 114) % 31 + 1;
        const QDate easter(year, month, day);
        if (!easter.isValid())
            return std::nullopt;
        return validDay(easter.addDays(rule.days));
    }
    }
    return std::nullopt;
}

} // namespace vorn::editor

// The relative phrases of the natural-language date parser, tried in order;
// a rule whose pattern does not match the whole phrase, or whose words are
// not in the tables, passes on to the next:
//
//   1  in|en COUNT UNIT                      today + COUNT UNIT
//   2  hace COUNT UNIT                       today − COUNT UNIT
//   3  COUNT UNIT ago|atras                  today − COUNT UNIT
//   4  COUNT UNIT after|before|… ANCHOR      ANCHOR ± COUNT UNIT
//   5  WEEKDAY after|before|… ANCHOR         that weekday strictly after/before
//   6  MONTH YYYY                            the first of that month
//   7  next|last|this|… WORD                 a weekday of that week, a month,
//                                            or today ± a week/month/year
//
// An ANCHOR is a simple phrase (day word, weekday, month, holiday); one that
// is not ends the relative parse at once.

#include "VornEditor/Dates/VornDateParser.h"

#include "Dates/DateWords.h"
#include "Support/IcuRegex.h"

namespace vorn::editor {

namespace {

enum class Unit {
    day,
    week,
    month,
    year,
    businessDay,
};

const QString kCount = QStringLiteral(
    "(\\d{1,3}|one|two|three|four|five|six|seven|eight|nine|ten|uno|dos|tres|cuatro|cinco|seis|siete|ocho|nueve|diez|an?|una?)");
const QString kUnit = QStringLiteral(
    "(business days?|dias? habiles?|days?|dias?|weeks?|semanas?|months?|mes(?:es)?|years?|anos?)");

struct RelativePatterns {
    IcuRegex inCount {QStringLiteral("^(?:in|en) ") + kCount + u' ' + kUnit + u'$'};
    IcuRegex haceCount {QStringLiteral("^hace ") + kCount + u' ' + kUnit + u'$'};
    IcuRegex countAgo {u'^' + kCount + u' ' + kUnit + QStringLiteral(" (?:ago|atras)$")};
    IcuRegex countFromAnchor {u'^' + kCount + u' ' + kUnit
        + QStringLiteral(" (from|after|before|desde|despues de|antes de) (.+)$")};
    IcuRegex weekdayAroundAnchor {QStringLiteral("^([a-z]+) (before|after|antes de|despues de) (.+)$")};
    IcuRegex monthOfYear {QStringLiteral("^([a-z]+) (\\d{4})$")};
    IcuRegex nextLastThis {QStringLiteral("^(next|last|this|proximo|proxima|pasado|pasada) ([a-z]+)$")};
};

const RelativePatterns& patterns()
{
    static const RelativePatterns compiled;
    return compiled;
}

// A decimal integer in ASCII digits, else a number word.
std::optional<int> parseCount(const QString& word)
{
    bool isNumber = false;
    const int value = word.toInt(&isNumber, 10);
    if (isNumber)
        return value;
    const auto it = datewords::numberWords().constFind(word);
    if (it != datewords::numberWords().constEnd())
        return *it;
    return std::nullopt;
}

std::optional<Unit> parseUnit(const QString& word)
{
    if (word.startsWith(u"business") || word.startsWith(u"dias habil") || word.startsWith(u"dia habil"))
        return Unit::businessDay;
    if (word.startsWith(u"day") || word.startsWith(u"dia"))
        return Unit::day;
    if (word.startsWith(u"week") || word.startsWith(u"semana"))
        return Unit::week;
    if (word.startsWith(u"month") || word.startsWith(u"mes"))
        return Unit::month;
    if (word.startsWith(u"year") || word.startsWith(u"ano"))
        return Unit::year;
    return std::nullopt;
}

// Steps one calendar day at a time; only Saturdays and Sundays are skipped,
// holidays count as business days.
std::optional<QDate> addBusinessDays(int count, const QDate& start)
{
    const int step = count < 0 ? -1 : 1;
    int remaining = count < 0 ? -count : count;
    QDate day = start;
    while (remaining > 0) {
        day = day.addDays(step);
        if (!day.isValid())
            return std::nullopt;
        const int weekday = GregorianCalendar::weekday(day);
        if (weekday != 7 && weekday != 1)
            --remaining;
    }
    return day;
}

std::optional<QDate> apply(int count, Unit unit, const QDate& start)
{
    QDate result;
    switch (unit) {
    case Unit::day:
        result = start.addDays(count);
        break;
    case Unit::week:
        result = start.addDays(qint64(7) * count);
        break;
    case Unit::month:
        result = start.addMonths(count);
        break;
    case Unit::year:
        result = start.addYears(count);
        break;
    case Unit::businessDay:
        return addBusinessDays(count, start);
    }
    return result.isValid() ? std::optional<QDate>(result) : std::nullopt;
}

// Rules 1–3: a count of units from today, forwards or backwards.
std::optional<QDate> countFromToday(const IcuRegex& regex, const QString& phrase, const QDate& today, int sign)
{
    const auto match = regex.wholeMatch(phrase);
    if (!match)
        return std::nullopt;
    const auto count = parseCount(match->group(phrase, 1));
    const auto unit = parseUnit(match->group(phrase, 2));
    if (!count || !unit)
        return std::nullopt;
    return apply(sign * *count, *unit, today);
}

bool isBackwards(const QString& direction)
{
    return direction == u"before" || direction == u"antes de";
}

std::optional<QDate> resolveNextLastThis(const QString& which, const QString& word, const QDate& today)
{
    int direction = 0;
    if (which == u"next" || which == u"proximo" || which == u"proxima")
        direction = 1;
    else if (which == u"last" || which == u"pasado" || which == u"pasada")
        direction = -1;

    if (const auto weekday = datewords::weekdayNames().constFind(word); weekday != datewords::weekdayNames().constEnd()) {
        // Weeks run Monday to Sunday here, whatever the calendar's first day.
        const QDate monday = today.addDays(-((GregorianCalendar::weekday(today) + 5) % 7));
        return monday.addDays(7 * direction + (*weekday + 5) % 7);
    }
    if (const auto month = datewords::monthNames().constFind(word); month != datewords::monthNames().constEnd()) {
        int year = today.year();
        if (direction == -1 && *month >= today.month())
            year -= 1;
        else if (direction == 1 && today.month() >= *month)
            year += 1;
        return QDate(year, *month, 1);
    }
    if (word == u"week" || word == u"semana")
        return today.addDays(7 * direction);
    if (word == u"month" || word == u"mes")
        return today.addMonths(direction);
    if (word == u"year" || word == u"ano")
        return today.addYears(direction);
    return std::nullopt;
}

} // namespace

std::optional<QDate> VornDateParser::parseRelativePhrase(const QString& phrase, const QDateTime& now) const
{
    const RelativePatterns& rules = patterns();
    const QDate today = m_calendar.day(now);

    if (auto day = countFromToday(rules.inCount, phrase, today, 1))
        return day;
    if (auto day = countFromToday(rules.haceCount, phrase, today, -1))
        return day;
    if (auto day = countFromToday(rules.countAgo, phrase, today, -1))
        return day;

    if (const auto match = rules.countFromAnchor.wholeMatch(phrase)) {
        const auto count = parseCount(match->group(phrase, 1));
        const auto unit = parseUnit(match->group(phrase, 2));
        if (count && unit) {
            const auto anchor = parseSimplePhrase(match->group(phrase, 4), now);
            if (!anchor)
                return std::nullopt;
            return apply(isBackwards(match->group(phrase, 3)) ? -*count : *count, *unit, *anchor);
        }
    }

    if (const auto match = rules.weekdayAroundAnchor.wholeMatch(phrase)) {
        const auto weekday = datewords::weekdayNames().constFind(match->group(phrase, 1));
        if (weekday != datewords::weekdayNames().constEnd()) {
            const auto anchor = parseSimplePhrase(match->group(phrase, 3), now);
            if (!anchor)
                return std::nullopt;
            const int anchorWeekday = GregorianCalendar::weekday(*anchor);
            if (isBackwards(match->group(phrase, 2))) {
                const int back = (anchorWeekday - *weekday + 7) % 7;
                return anchor->addDays(-(back == 0 ? 7 : back));
            }
            const int forward = (*weekday - anchorWeekday + 7) % 7;
            return anchor->addDays(forward == 0 ? 7 : forward);
        }
    }

    if (const auto match = rules.monthOfYear.wholeMatch(phrase)) {
        const auto month = datewords::monthNames().constFind(match->group(phrase, 1));
        bool isYear = false;
        const int year = match->group(phrase, 2).toInt(&isYear, 10);
        if (month != datewords::monthNames().constEnd() && isYear) {
            const QDate first(year, *month, 1);
            if (first.isValid())
                return first;
        }
    }

    if (const auto match = rules.nextLastThis.wholeMatch(phrase))
        return resolveNextLastThis(match->group(phrase, 1), match->group(phrase, 2), today);
    return std::nullopt;
}

} // namespace vorn::editor

/*
 * Turns typed text into suggestions, each made of an instant, a canonical string and a display
 * text in the user's locale. The time modes have a path of their own that gives at most one
 * suggestion. The other modes first read the text as a numeric date with an optional time, and ask
 * the phrase parser only if that yields nothing. Both readings produce candidates, which are then
 * placed in a time zone, formatted and freed of duplicates. The current moment is passed in by the
 * caller, so missing years, months and days are filled in from that value.
 */
#include "VornEditor/Dates/DateInputParser.h"

#include "Dates/DateWords.h"
#include "Support/IcuRegex.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace vorn::editor {

// One reading of the text before it is placed in a zone. A typed midnight is a valid 00:00, while
// an untyped time is a null QTime, so the two stay distinct. The fraction holds the digits without
// the point, and the offset is in seconds east of GMT, empty when no zone was typed.
struct DateInputParser::Candidate {
    QDate day;
    QTime time; // valid when a time of day was given
    QString fraction;
    std::optional<int> offset;
};

namespace {

// Groups: 1 hour, 2 minutes, 3 seconds, 4 fraction, 5 meridiem, 6 z,
// 7 offset, 8 abbreviation, 9 offset after the abbreviation.
const IcuRegex& timeRegex()
{
    // Everything after the hour is optional, so a plain "5" matches too and is turned away later
    // by parseTime. A fraction needs seconds, and seconds need minutes. In "14:30 utc+2" the
    // letters land in group 8 and "+2" in group 9.
    static const IcuRegex regex(QStringLiteral(
        "(?i)^(\\d{1,2})(?::(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?\\s*([ap]\\.?m\\.?)?\\s*"
        "(?:(z)|([+-]\\d{1,2}(?::?\\d{2})?)|([a-z]{2,5})(?:\\s*([+-]\\d{1,2}(?::?\\d{2})?))?)?$"));
    return regex;
}

const IcuRegex& meridiemRegex()
{
    // Not anchored, so it finds a time word anywhere in a phrase. The lookbehind is for "5pm",
    // where no word boundary lies between the digit and the letter.
    static const IcuRegex regex(QStringLiteral(
        "(?i)(?:(?:\\b|(?<=\\d))[ap]\\.?m\\.?\\b|\\b(?:noon|midnight|mediod[ií]a|medianoche)\\b)"));
    return regex;
}

const IcuRegex& isoSeparatorRegex()
{
    // Only a T between two digits counts, so "2024-03-05T14:30" is split while the T in "EST" is
    // left alone.
    static const IcuRegex regex(QStringLiteral("(?<=\\d)[Tt](?=\\d)"));
    return regex;
}

// Seconds east of GMT of the zone abbreviations a time may carry.
const std::map<QString, int>& timeZoneAbbreviations()
{
    static const std::map<QString, int> table = [] {
        std::map<QString, int> entries;
        // The keys are upper case, and parseTime raises the typed name before it looks here. Each
        // name stands for one fixed offset, whatever the date: CST is six hours behind GMT and IST
        // five and a half ahead.
        const std::pair<int, const char*> rows[] = {{-36000, "HST"}, {-32400, "AKST"}, {-28800, "PST"},
            {-28800, "AKDT"}, {-25200, "MST"}, {-25200, "PDT"}, {-21600, "CST"}, {-21600, "MDT"}, {-18000, "EST"},
            {-18000, "CDT"}, {-14400, "EDT"}, {0, "UTC"}, {0, "GMT"}, {0, "WET"}, {3600, "WEST"}, {3600, "BST"},
            {3600, "CET"}, {7200, "CEST"}, {7200, "EET"}, {10800, "EEST"}, {19800, "IST"}, {32400, "JST"},
            {32400, "KST"}, {34200, "ACST"}, {36000, "AEST"}, {39600, "AEDT"}, {43200, "NZST"}, {46800, "NZDT"}};
        for (const auto& [seconds, name] : rows)
            entries.emplace(QString::fromLatin1(name), seconds);
        return entries;
    }();
    return table;
}

// "+05:30" for 19800 seconds.
QString offsetText(int seconds)
{
    // The sign is taken from the whole value and the parts from its magnitude, so -1800 gives
    // "-00:30" although its hour part is zero. Zero gives "+00:00".
    const int magnitude = std::abs(seconds);
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
}

bool isAsciiDigits(const QString& text)
{
    // The test for empty text is needed because all_of is true for an empty range.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A medium date, short or medium time of the user's locale (ICU's styles),
// in `zone`.
QString displayText(const QDateTime& instant, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle,
    const QTimeZone& zone)
{
    const icu::Locale locale(QLocale().name().toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    // If ICU can make no format for the locale, the ISO form in the same zone is shown instead.
    if (!format)
        return instant.toTimeZone(zone).toString(Qt::ISODate);
    const QByteArray id = zone.id();
    std::unique_ptr<icu::TimeZone> icuZone;
    // A fixed offset ("UTC+05:30") as ICU names one; a named zone by its id.
    if (id.startsWith("UTC")) {
        // Uses the offset at this very instant and writes it in ICU's custom form, such as
        // "GMT+05:30".
        const int offset = zone.offsetFromUtc(instant);
        icuZone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
            QStringLiteral("GMT%1").arg(offsetText(offset)).toStdString())));
    } else {
        icuZone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString())));
    }
    // The format takes ownership of the zone, hence release(); keeping it in the unique_ptr as
    // well would delete it twice.
    format->adoptTimeZone(icuZone.release());
    icu::UnicodeString text;
    format->format(UDate(instant.toMSecsSinceEpoch()), text);
    // ICU's buffer need not end in a null, so the length is passed along. Both sides use 16-bit
    // UTF-16 units, and QString copies them before the ICU string goes away.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

struct DatePieces {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The readings of a numeric date part, in order (`year` and `month` of the
// reference day supply what is missing).
std::vector<DatePieces> dateComponentCandidates(const QString& part, const QDate& reference)
{
    // The readings are not checked against the calendar here; structuredCandidates drops
    // impossible days such as month 13.
    QStringList pieces;
    QString piece;
    for (const QChar character : part) {
        if (character == u'-' || character == u'/' || character == u'.') {
            pieces.append(piece);
            piece.clear();
        } else {
            piece += character;
        }
    }
    pieces.append(piece);
    // A separator just typed at the end is forgiven, so "2024-" reads like "2024". Only one is
    // removed: "2024--" still holds an empty piece and is refused below.
    if (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.removeLast();
    if (pieces.isEmpty() || pieces.size() > 3)
        return {};
    std::vector<int> values;
    for (const QString& text : pieces) {
        // One bad piece refuses the whole part. The limit of four characters also keeps toInt far
        // from overflow.
        if (text.isEmpty() || text.size() > 4 || !isAsciiDigits(text))
            return {};
        values.push_back(text.toInt());
    }
    // Four digits in front mean the year comes first, which leaves a single reading.
    const bool fourDigits = pieces.front().size() == 4;
    const int year = reference.year();
    switch (pieces.size()) {
    // With 10 June 2024 as the reference, "2025" gives 1 January 2025 and "15" gives 15 June 2024.
    case 1:
        return fourDigits ? std::vector<DatePieces> {{values[0], 1, 1}}
                          : std::vector<DatePieces> {{year, reference.month(), values[0]}};
    case 2:
        if (fourDigits)
            return {{values[0], values[1], 1}};
        // Month first, then day first: "3/4" gives 4 March and then 3 April, and this order
        // carries through to the suggestions.
        return {{year, values[0], values[1]}, {year, values[1], values[0]}};
    default: {
        if (fourDigits)
            return {{values[0], values[1], values[2]}};
        // A year of one or two digits is counted from 2000, so "3/4/25" falls in 2025, while
        // "3/4/1999" keeps its year.
        const int third = pieces[2].size() > 2 ? values[2] : 2000 + values[2];
        return {{third, values[0], values[1]}, {third, values[1], values[0]}};
    }
    }
}

// "noon" → 12:00, "midnight" → 00:00 (and the Spanish words), any case and accents.
std::optional<QTime> parseTimeKeyword(const QString& text)
{
    // The whole text must be the keyword, as the comparisons are for equality. Only the time modes
    // come through here.
    const QString folded = datewords::foldCaseAndDiacritics(text);
    if (folded == u"noon" || folded == u"midday" || folded == u"mediodia")
        return QTime(12, 0);
    if (folded == u"midnight" || folded == u"medianoche")
        return QTime(0, 0);
    return std::nullopt;
}

} // namespace

DateInputParser::DateInputParser(
    Mode mode, GregorianCalendar calendar, std::shared_ptr<const NaturalLanguageDateParsing> naturalLanguageParser)
    : m_mode(mode)
    , m_calendar(std::move(calendar))
    , m_naturalLanguageParser(std::move(naturalLanguageParser))
{
}

// Gives seconds east of GMT. With the colon removed, "+5:30", "+530" and "+0530" all come to
// 19800. Text without a sign, with other characters or with more than four digits gives nothing.
std::optional<int> DateInputParser::parseOffset(const QString& text)
{
    if (text.size() < 2 || (text[0] != u'+' && text[0] != u'-'))
        return std::nullopt;
    const bool negative = text[0] == u'-';
    QString digits = text.mid(1);
    digits.remove(u':');
    if (!isAsciiDigits(digits))
        return std::nullopt;
    int hours = 0;
    int minutes = 0;
    switch (digits.size()) {
    case 1:
    case 2: hours = digits.toInt(); break;
    // With three digits the first is the hour and the other two the minutes.
    case 3: hours = digits.left(1).toInt(); minutes = digits.mid(1).toInt(); break;
    case 4: hours = digits.left(2).toInt(); minutes = digits.mid(2).toInt(); break;
    default: return std::nullopt;
    }
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    // The sign is applied to the full sum, so "-5:30" gives -19800 and the minutes count in the
    // same direction as the hours.
    const int seconds = hours * 3600 + minutes * 60;
    return negative ? -seconds : seconds;
}

std::optional<DateInputParser::ParsedTime> DateInputParser::parseTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const std::optional<IcuRegex::Match> match = timeRegex().wholeMatch(trimmed);
    if (!match)
        return std::nullopt;
    // Group numbers start at one and the list at zero. A group that took no part in the match
    // gives nothing, which the code below uses to tell which parts were typed.
    const auto group = [&](int number) -> std::optional<QString> {
        if (size_t(number) > match->groups.size() || !match->groups[size_t(number) - 1])
            return std::nullopt;
        return match->group(trimmed, number);
    };
    const std::optional<QString> meridiemText = group(5);
    const QChar meridiem = meridiemText ? meridiemText->at(0).toLower() : QChar();
    // Minutes or a meridiem are required even when a zone follows, so "14 UTC" is refused while
    // "5pm" and "5:00" pass.
    if (!group(2) && meridiem.isNull())
        return std::nullopt; // a bare number is no time
    ParsedTime time;
    time.hour = group(1)->toInt();
    time.minute = group(2).value_or(QStringLiteral("0")).toInt();
    time.second = group(3).value_or(QStringLiteral("0")).toInt();
    if (!meridiem.isNull()) {
        // On the 12-hour clock 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13. Hours 0 and 13
        // are refused when a meridiem is present.
        if (time.hour < 1 || time.hour > 12)
            return std::nullopt;
        if (meridiem == u'p')
            time.hour = time.hour == 12 ? 12 : time.hour + 12;
        else if (time.hour == 12)
            time.hour = 0;
    } else if (time.hour > 23) {
        return std::nullopt;
    }
    if (time.minute > 59 || time.second > 59)
        return std::nullopt;
    // Kept as text so that the digits survive exactly as typed, with their zeros and beyond the
    // milliseconds a QTime can hold.
    time.fraction = group(4).value_or(QString());
    if (group(6)) {
        time.offset = 0;
    } else if (const auto offset = group(7)) {
        time.offset = parseOffset(*offset);
        // An unreadable zone refuses the whole time; falling back to the calendar's zone would
        // silently move the instant.
        if (!time.offset)
            return std::nullopt;
    } else if (const auto abbreviation = group(8)) {
        const QString name = abbreviation->toUpper();
        const std::optional<QString> after = group(9);
        if (name == u"UTC" || name == u"GMT") {
            // "UTC" alone is 0 and "UTC+2" is 7200. Only UTC and GMT may carry an offset; "EST+1"
            // is refused in the other branch.
            time.offset = after ? parseOffset(*after) : std::optional<int>(0);
            if (!time.offset)
                return std::nullopt;
        } else {
            const auto found = timeZoneAbbreviations().find(name);
            if (after || found == timeZoneAbbreviations().end())
                return std::nullopt;
            time.offset = found->second;
        }
    }
    return time;
}

std::vector<DateInputSuggestion> DateInputParser::suggestions(const QString& text, const QDateTime& now) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (m_mode == Mode::time || m_mode == Mode::timeWithOffset)
        return timeSuggestions(trimmed, now);
    std::vector<Candidate> candidates = structuredCandidates(trimmed, now);
    // Any valid numeric reading, such as "5/6", keeps the text away from the phrase parser.
    if (candidates.empty())
        candidates = naturalLanguageCandidates(trimmed);
    std::vector<DateInputSuggestion> list;
    for (const Candidate& candidate : candidates) {
        std::optional<DateInputSuggestion> made = suggestion(candidate);
        if (!made)
            continue;
        // Two readings can name the same day, as "4/4" does. The canonical string decides, and the
        // earlier reading stays.
        const bool taken = std::any_of(list.begin(), list.end(),
            [&](const DateInputSuggestion& existing) { return existing.canonicalValue == made->canonicalValue; });
        if (!taken)
            list.push_back(std::move(*made));
        if (list.size() >= maximumSuggestions)
            break;
    }
    return list;
}

std::vector<DateInputParser::Candidate> DateInputParser::structuredCandidates(const QString& text, const QDateTime& now) const
{
    // The first piece is the date and all the others together are the time, so "2024-03-05 2:30
    // pm" leaves "2:30 pm" to parseTime. If that part is no time the text is given up here, which
    // is how "5 march" gets to the phrase parser.
    const QString spaced = isoSeparatorRegex().replaceAll(text, QStringLiteral(" "));
    const QStringList pieces = spaced.split(u' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    std::optional<ParsedTime> time;
    if (pieces.size() > 1) {
        time = parseTime(pieces.mid(1).join(u' '));
        if (!time)
            return {};
    }
    std::vector<Candidate> candidates;
    for (const DatePieces& reading : dateComponentCandidates(pieces.front(), m_calendar.day(now))) {
        const QDate day(reading.year, reading.month, reading.day);
        // Drops readings that are not on the calendar: "13/4/2024" loses its month-first reading
        // and keeps 13 April.
        if (!QDate::isValid(reading.year, reading.month, reading.day))
            continue;
        Candidate candidate{day, {}, {}, {}};
        if (time) {
            candidate.time = QTime(time->hour, time->minute, time->second);
            candidate.fraction = time->fraction;
            candidate.offset = time->offset;
        }
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

std::vector<DateInputParser::Candidate> DateInputParser::naturalLanguageCandidates(const QString& text) const
{
    if (!m_naturalLanguageParser)
        return {};
    // Every instant has some time of day, so the typed text has to tell whether one was meant. The
    // answer holds for all dates found in the text: "march 5" yields a candidate without a time.
    const bool hasTime = text.contains(u':') || !meridiemRegex().allMatches(text).empty();
    std::vector<Candidate> candidates;
    for (const QDateTime& instant : m_naturalLanguageParser->dates(text)) {
        // Broken into parts in the parser's calendar, the one the phrase
        // parser was given, so the day does not depend on the machine's zone.
        const QDateTime local = instant.toTimeZone(m_calendar.timeZone());
        Candidate candidate{local.date(), {}, {}, {}};
        if (hasTime)
            candidate.time = QTime(local.time().hour(), local.time().minute(), local.time().second());
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

std::optional<DateInputSuggestion> DateInputParser::suggestion(const Candidate& candidate) const
{
    // Date mode ignores the time of day and uses midnight, but a typed offset still counts for the
    // zone below.
    const bool withTime = candidate.time.isValid() && m_mode != Mode::date;
    const QTime time = withTime ? candidate.time : QTime(0, 0);
    // A zone typed with the time places the instant, also for a date.
    const QTimeZone zone = candidate.time.isValid() && candidate.offset ? QTimeZone(*candidate.offset)
                                                                       : m_calendar.timeZone();
    // Typed in one zone, written in another: on a calendar one hour ahead of GMT, the timestamp
    // "2024-03-05 14:00 EST" is 19:00 GMT and gets the canonical string "2024-03-05 20:00:00".
    const QDateTime instant = GregorianCalendar(zone).instant(candidate.day, time);
    if (!instant.isValid())
        return std::nullopt;
    QString canonical = canonicalString(instant);
    // The instant and canonicalString stop at whole seconds, so the typed digits are added back
    // here as text.
    if (m_mode == Mode::timestamp && candidate.time.isValid() && !candidate.fraction.isEmpty())
        canonical += u'.' + candidate.fraction;
    // A timestamp typed without a time shows only its date, although its canonical string carries
    // midnight.
    const QString display = m_mode == Mode::timestamp && candidate.time.isValid()
        ? displayText(instant, icu::DateFormat::kMedium, icu::DateFormat::kShort, m_calendar.timeZone())
        : displayText(instant, icu::DateFormat::kMedium, icu::DateFormat::kNone, m_calendar.timeZone());
    return DateInputSuggestion{instant, canonical, display};
}

QString DateInputParser::canonicalString(const QDateTime& instant) const
{
    // Always converts to the calendar's zone, whatever zone was typed. Text that must keep the
    // typed zone cannot come from here, so timeSuggestions builds it by hand for timeWithOffset.
    const QDateTime local = instant.toTimeZone(m_calendar.timeZone());
    switch (m_mode) {
    case Mode::date: return local.toString(QStringLiteral("yyyy-MM-dd"));
    case Mode::timestamp: return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Mode::time:
    case Mode::timeWithOffset: break;
    }
    return local.toString(QStringLiteral("HH:mm:ss"));
}

std::vector<DateInputSuggestion> DateInputParser::timeSuggestions(const QString& text, const QDateTime& now) const
{
    std::optional<ParsedTime> time;
    // Keywords are tried first because parseTime wants a digit at the start.
    if (const std::optional<QTime> keyword = parseTimeKeyword(text))
        time = ParsedTime{keyword->hour(), keyword->minute(), 0, {}, std::nullopt};
    else
        time = parseTime(text);
    if (!time)
        return {};
    const QString fraction = time->fraction.isEmpty() ? QString() : u'.' + time->fraction;
    const QTimeZone zone = time->offset ? QTimeZone(*time->offset) : m_calendar.timeZone();
    const GregorianCalendar calendar(zone);
    // The day is today's in the typed zone, which may differ from the calendar's: at 23:00 GMT on
    // 5 March, a time with "+09:00" falls on 6 March.
    const QDateTime instant = calendar.instant(calendar.day(now), QTime(time->hour, time->minute, time->second));
    if (!instant.isValid())
        return {};
    // Here the time is converted and the zone dropped: "14:00 UTC" on a calendar two hours ahead
    // gives "16:00:00".
    if (m_mode == Mode::time)
        return {{instant, canonicalString(instant) + fraction,
            displayText(instant, icu::DateFormat::kNone, icu::DateFormat::kMedium, m_calendar.timeZone())}};
    // Here the clock time stays as typed and the offset follows it, so "14:00 +05:30" gives
    // "14:00:00+05:30". With no zone typed, the calendar's offset at the current moment is used,
    // daylight saving included.
    const int offset = time->offset.value_or(m_calendar.timeZone().offsetFromUtc(now));
    const QString canonical = QStringLiteral("%1:%2:%3")
                                  .arg(time->hour, 2, 10, QLatin1Char('0'))
                                  .arg(time->minute, 2, 10, QLatin1Char('0'))
                                  .arg(time->second, 2, 10, QLatin1Char('0'))
        + fraction + offsetText(offset);
    return {{instant, canonical, displayText(instant, icu::DateFormat::kNone, icu::DateFormat::kMedium, zone)}};
}

} // namespace vorn::editor

#include "VornEditor/Dates/DateInputParser.h"

#include <VornCore/Values/TemporalStringParser.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vorn::editor {

namespace {

void appendUnique(std::vector<DateInputSuggestion>& list, DateInputSuggestion suggestion)
{
    if (list.size() >= DateInputParser::maximumSuggestions)
        return;
    const bool taken = std::any_of(list.begin(), list.end(),
        [&](const DateInputSuggestion& existing) { return existing.canonicalValue == suggestion.canonicalValue; });
    if (!taken)
        list.push_back(std::move(suggestion));
}

// "+05:30" for 19800 seconds.
QString offsetText(int seconds)
{
    const int magnitude = std::abs(seconds);
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// "Z", "+5", "-08", "+0530", "+05:30" as seconds east of GMT (hours up to 14).
std::optional<int> offsetSeconds(const QString& text)
{
    if (text.compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0)
        return 0;
    static const QRegularExpression pattern(QStringLiteral("^([+-])(\\d{1,2})(?::?(\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(2).toInt();
    const int minutes = match.hasCaptured(3) ? match.captured(3).toInt() : 0;
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return match.captured(1) == u"-" ? -seconds : seconds;
}

} // namespace

DateInputParser::DateInputParser(
    Mode mode, GregorianCalendar calendar, std::shared_ptr<const NaturalLanguageDateParsing> naturalLanguageParser)
    : m_mode(mode)
    , m_calendar(std::move(calendar))
    , m_naturalLanguageParser(std::move(naturalLanguageParser))
{
}

std::vector<DateInputSuggestion> DateInputParser::suggestions(const QString& text, const QDateTime& now) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (m_mode == Mode::time || m_mode == Mode::timeWithOffset)
        return timeSuggestions(trimmed, now);
    return dateSuggestions(trimmed);
}

std::vector<DateInputSuggestion> DateInputParser::dateSuggestions(const QString& text) const
{
    std::vector<DateInputSuggestion> list;
    const QLocale locale;
    const std::string utf8 = text.toStdString();
    // The engine's own reading first: what it accepts is stored exactly.
    if (const auto value = TemporalStringParser::value(utf8, CastableTypeId::TimestampS)) {
        const bool dateOnly = m_mode == Mode::date;
        QString canonical = QString::fromStdString(
            value->toString(dateOnly ? CastableTypeId::Date : CastableTypeId::Timestamp));
        const std::string fraction = TemporalStringParser::splitFraction(utf8).fractionDigits;
        if (!dateOnly && !fraction.empty())
            canonical += QLatin1Char('.') + QString::fromStdString(fraction);
        const QDateTime instant = QDateTime::fromString(canonical.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDate day = QDate::fromString(canonical.left(10), QStringLiteral("yyyy-MM-dd"));
        appendUnique(list, {dateOnly ? day.startOfDay() : instant, canonical,
            dateOnly ? locale.toString(day, QLocale::ShortFormat) : locale.toString(instant, QLocale::ShortFormat)});
        return list;
    }
    if (!m_naturalLanguageParser)
        return list;
    for (const QDateTime& instant : m_naturalLanguageParser->dates(text)) {
        const QDateTime local = instant.toTimeZone(m_calendar.timeZone());
        const bool dateOnly = m_mode == Mode::date;
        const QString canonical = local.toString(
            dateOnly ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        appendUnique(list, {instant, canonical,
            dateOnly ? locale.toString(local.date(), QLocale::ShortFormat) : locale.toString(local, QLocale::ShortFormat)});
    }
    return list;
}

std::vector<DateInputSuggestion> DateInputParser::timeSuggestions(const QString& text, const QDateTime& now) const
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?\\s*(\\S+)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    const int second = match.hasCaptured(3) ? match.captured(3).toInt() : 0;
    if (hour > 23 || minute > 59 || second > 59)
        return {};
    const QString fraction = match.hasCaptured(4) ? QLatin1Char('.') + match.captured(4) : QString();
    std::optional<int> offset;
    if (match.hasCaptured(5)) {
        if (m_mode != Mode::timeWithOffset)
            return {};
        offset = offsetSeconds(match.captured(5));
        if (!offset)
            return {};
    }
    const QTime time(hour, minute, second);
    const QTimeZone zone = offset ? QTimeZone(*offset) : m_calendar.timeZone();
    const QDateTime instant(m_calendar.day(now), time, zone);
    QString canonical = time.toString(QStringLiteral("HH:mm:ss")) + fraction;
    if (m_mode == Mode::timeWithOffset)
        canonical += offsetText(offset.value_or(zone.offsetFromUtc(now)));
    return {{instant, canonical, QLocale().toString(time, QLocale::ShortFormat)}};
}

} // namespace vorn::editor

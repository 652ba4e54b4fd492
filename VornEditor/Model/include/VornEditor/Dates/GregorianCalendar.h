#pragma once
// The calendar every date computation of the date parsers runs in: the
// proleptic Gregorian calendar in one time zone. Days are added to calendar
// days (not as 24-hour steps), so a daylight-saving change never moves a
// result off midnight. A value; any thread.

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace vorn::editor {

class GregorianCalendar {
public:
    explicit GregorianCalendar(QTimeZone timeZone);
    // The user's calendar: the system time zone, read once.
    [[nodiscard]] static GregorianCalendar current();

    [[nodiscard]] const QTimeZone& timeZone() const noexcept { return m_timeZone; }

    // The calendar day on which `instant` falls.
    [[nodiscard]] QDate day(const QDateTime& instant) const;
    // The first instant of `day` (its midnight, or the first moment after a
    // daylight-saving gap); invalid for an invalid day.
    [[nodiscard]] QDateTime startOfDay(const QDate& day) const;
    // `day` at `time` on the wall clock of this calendar.
    [[nodiscard]] QDateTime instant(const QDate& day, const QTime& time) const;

    // Weekday numbers as the date parsers count them: 1 Sunday … 7 Saturday.
    [[nodiscard]] static int weekday(const QDate& day);

private:
    QTimeZone m_timeZone;
};

} // namespace vorn::editor

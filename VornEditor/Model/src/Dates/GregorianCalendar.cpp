/*
 * Converts between instants and calendar days in the one time zone the object holds, and numbers
 * weekdays from Sunday.
 */
#include "VornEditor/Dates/GregorianCalendar.h"

#include <utility>

namespace vorn::editor {

GregorianCalendar::GregorianCalendar(QTimeZone timeZone)
    : m_timeZone(std::move(timeZone))
{
}

GregorianCalendar GregorianCalendar::current()
{
    return GregorianCalendar(QTimeZone::systemTimeZone());
}

QDate GregorianCalendar::day(const QDateTime& instant) const
{
    return instant.toTimeZone(m_timeZone).date();
}

QDateTime GregorianCalendar::startOfDay(const QDate& day) const
{
    if (!day.isValid())
        return {};
    // Where a clock change skips midnight, this is the first moment of the day that exists.
    return day.startOfDay(m_timeZone);
}

QDateTime GregorianCalendar::instant(const QDate& day, const QTime& time) const
{
    return QDateTime(day, time, m_timeZone);
}

// Sunday gives 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2.
int GregorianCalendar::weekday(const QDate& day)
{
    // QDate counts Monday 1 … Sunday 7.
    return day.dayOfWeek() % 7 + 1;
}

} // namespace vorn::editor

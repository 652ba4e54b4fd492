#pragma once
// Public holidays and observances by name, in English and Spanish: fixed
// days, n-th weekdays of a month and days relative to Easter. A name may be
// followed by a four-digit year («pascua 2026»); without one the next
// occurrence on or after the reference day is meant.
//
// Names are matched exactly against normalised phrases (lower case, no
// accents, no apostrophes): the caller normalises. A value; the name table
// is built once, on first use (thread-safe).

#include "VornEditor/Dates/GregorianCalendar.h"

#include <optional>

namespace vorn::editor {

class HolidayCalendar {
public:
    struct Rule {
        enum class Kind {
            fixed,        // month and day
            nthWeekday,   // the ordinal-th weekday of the month; ordinal -1 is the last
            easterOffset, // Easter Sunday plus days
        };
        Kind kind = Kind::fixed;
        int month = 1;
        int day = 1;
        int weekday = 1; // 1 Sunday … 7 Saturday
        int ordinal = 1;
        int days = 0;

        [[nodiscard]] static constexpr Rule fixedDay(int month, int day) { return {Kind::fixed, month, day, 1, 1, 0}; }
        [[nodiscard]] static constexpr Rule nthWeekdayOf(int month, int weekday, int ordinal)
        {
            return {Kind::nthWeekday, month, 1, weekday, ordinal, 0};
        }
        [[nodiscard]] static constexpr Rule easterPlus(int days) { return {Kind::easterOffset, 1, 1, 1, 1, days}; }
    };

    explicit HolidayCalendar(GregorianCalendar calendar);

    [[nodiscard]] const GregorianCalendar& calendar() const noexcept { return m_calendar; }

    // The start of the holiday's day: in the year given at the end of the
    // phrase, else this year's when it is not before the start of the
    // reference day (a holiday today counts), else next year's. None when
    // the phrase names no holiday.
    [[nodiscard]] std::optional<QDateTime> dateForHoliday(const QString& phrase, const QDateTime& reference) const;
    // The start of the rule's day in `year`; none when no such day exists.
    [[nodiscard]] std::optional<QDateTime> dateFor(const Rule& rule, int year) const;
    // The start of Western Easter Sunday of `year`.
    [[nodiscard]] std::optional<QDateTime> easterSunday(int year) const;

private:
    [[nodiscard]] std::optional<QDate> dayFor(const Rule& rule, int year) const;

    GregorianCalendar m_calendar;
};

} // namespace vorn::editor

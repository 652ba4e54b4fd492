#pragma once
// The default natural-language date parser: a short phrase in English or
// Spanish becomes a date — a day word (today, mañana), a weekday or month
// name, a holiday («christmas», «pascua 2026»), or a relative phrase («in 3
// business days», «hace 2 semanas», «2 weeks before christmas», «friday
// after tomorrow», «next month», «march 2027»).
//
// The phrase is normalised first (case and accents folded, apostrophes and
// periods removed, spaces collapsed, a leading «the»/«el»/«la» dropped,
// «tmrw»-style abbreviations expanded) and then read word for word by its
// own rules, which give exactly one date at the start of a day. What they do
// not understand goes to the fallback detector, with a space put between a
// letter and a following digit («jan5» → «jan 5»).
//
// The reference instant is asked of `now` once per call and every rule of
// that call uses it; the fallback is given the same calendar and `now`.
// A value; thread-safe.

#include "VornEditor/Dates/DataDetectorDateParser.h"
#include "VornEditor/Dates/GregorianCalendar.h"
#include "VornEditor/Dates/HolidayCalendar.h"
#include "VornEditor/Dates/NaturalLanguageDateParsing.h"

#include <functional>
#include <optional>

namespace vorn::editor {

class VornDateParser final : public NaturalLanguageDateParsing {
public:
    // The user's calendar and the current time.
    VornDateParser();
    VornDateParser(GregorianCalendar calendar, std::function<QDateTime()> now);

    [[nodiscard]] std::vector<QDateTime> dates(const QString& text) const override;

    // The phrase as the rules read it.
    [[nodiscard]] static QString normalize(const QString& text);

    [[nodiscard]] const GregorianCalendar& calendar() const noexcept { return m_calendar; }
    [[nodiscard]] const HolidayCalendar& holidays() const noexcept { return m_holidays; }
    [[nodiscard]] const DataDetectorDateParser& fallback() const noexcept { return m_fallback; }

private:
    // A day word, weekday, month or holiday: the whole phrase.
    [[nodiscard]] std::optional<QDate> parseSimplePhrase(const QString& phrase, const QDateTime& now) const;
    // Counts of units from today or from an anchor, weekdays around an
    // anchor, a month of a year, next/last/this (VornDateParserRelativePhrases.cpp).
    [[nodiscard]] std::optional<QDate> parseRelativePhrase(const QString& phrase, const QDateTime& now) const;

    GregorianCalendar m_calendar;
    std::function<QDateTime()> m_now;
    HolidayCalendar m_holidays;
    DataDetectorDateParser m_fallback;
};

} // namespace vorn::editor

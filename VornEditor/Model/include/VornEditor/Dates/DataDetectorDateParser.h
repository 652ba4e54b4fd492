#pragma once
// Finds dates written out in free text, the last resort of the
// natural-language parser and a parser of its own for the date input.
//
// It recognises, anywhere in the text and whatever the letter case or
// accents:
//   2027-01-05, 2027-01-05 10:30, 2027-01-05T10:30:15  (read by the core's
//       temporal parser, on this calendar's wall clock)
//   jan 5, january 5th 2027, sept. 5, 2027             (month first)
//   5 jan, 5th of january 2027, 5 de enero de 2027      (day first)
// A month and day without a year mean this year's day, or next year's when
// this year's lies before the reference day. Impossible days are skipped.
// Matches come back in text order, date-only ones at the start of the day.
//
// A value; thread-safe (the patterns are compiled once, on first use).

#include "VornEditor/Dates/GregorianCalendar.h"
#include "VornEditor/Dates/NaturalLanguageDateParsing.h"

#include <functional>

namespace vorn::editor {

class DataDetectorDateParser final : public NaturalLanguageDateParsing {
public:
    // The user's calendar; the current time as reference.
    DataDetectorDateParser();
    // `now` gives the reference instant, asked once per call.
    DataDetectorDateParser(GregorianCalendar calendar, std::function<QDateTime()> now);

    [[nodiscard]] std::vector<QDateTime> dates(const QString& text) const override;

private:
    GregorianCalendar m_calendar;
    std::function<QDateTime()> m_now;
};

} // namespace vorn::editor

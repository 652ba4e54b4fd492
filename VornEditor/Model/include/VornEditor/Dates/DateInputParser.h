#pragma once
// What a date, timestamp or time field makes of the text typed into it: a
// short ordered list of concrete values, each with its canonical text (what
// the field stores) and a display text in the user's locale.
//
// Dates and timestamps are read first as the engine reads them
// (TemporalStringParser: "2024-05-01", "2024-05-01 10:30", "…T10:30:00.25Z");
// text it does not read goes to the natural-language parser ("tomorrow",
// "next friday"), which gives days. Times are "H:mm", "H:mm:ss" or
// "H:mm:ss.fraction" on a 24-hour clock; with an offset, also followed by
// "Z" or "±HH[:MM]" (without one, the calendar zone's offset at the
// reference instant is used).
//
// Canonical texts never depend on the locale: "yyyy-MM-dd", "yyyy-MM-dd
// HH:mm:ss" (plus the fraction typed), "HH:mm:ss" and "HH:mm:ss±HH:MM".
// A value; main thread (the natural-language parser is the caller's).

#include "VornEditor/Dates/GregorianCalendar.h"
#include "VornEditor/Dates/NaturalLanguageDateParsing.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace vorn::editor {

struct DateInputSuggestion {
    QDateTime date;
    QString canonicalValue;
    QString displayString;
    friend bool operator==(const DateInputSuggestion&, const DateInputSuggestion&) = default;
};

class DateInputParser {
public:
    enum class Mode { date, timestamp, time, timeWithOffset };
    static constexpr size_t maximumSuggestions = 6;

    DateInputParser(Mode mode, GregorianCalendar calendar,
        std::shared_ptr<const NaturalLanguageDateParsing> naturalLanguageParser);

    [[nodiscard]] Mode mode() const noexcept { return m_mode; }

    // At most six suggestions, no two with the same canonical value; empty
    // when nothing can be read. `now` supplies the day of a bare time and
    // the offset of a time typed without one.
    [[nodiscard]] std::vector<DateInputSuggestion> suggestions(const QString& text, const QDateTime& now) const;

private:
    [[nodiscard]] std::vector<DateInputSuggestion> dateSuggestions(const QString& text) const;
    [[nodiscard]] std::vector<DateInputSuggestion> timeSuggestions(const QString& text, const QDateTime& now) const;

    Mode m_mode;
    GregorianCalendar m_calendar;
    std::shared_ptr<const NaturalLanguageDateParsing> m_naturalLanguageParser;
};

} // namespace vorn::editor

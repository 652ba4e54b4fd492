#pragma once
// What a date, timestamp or time field makes of the text typed into it: a
// short ordered list of concrete values, each with its canonical text (what
// the field stores or an expression receives) and a display text in the
// user's locale.
//
// Read structurally first: numeric dates year-first ("2024-03-05",
// "2024/3/5", "2024.3.5", "2024", "2024-7"), month-first and day-first
// ("3/4" gives 4 March, then 3 April; "31/12/24"; "15" is this month's day),
// "T" between a date and a time, and 12- or 24-hour times with seconds and
// their fraction ("7pm", "12am", "10:15:30.5"), a zone as "Z", a numeric
// offset ("+0530", "-8") or an abbreviation of a fixed table ("PST",
// "GMT-3"). Only when the structured reading gives nothing do dates go to
// the natural-language parser ("next friday", "thanksgiving"). The time
// modes also take the words noon and midnight (English and Spanish).
//
// Canonical texts never depend on the locale: "yyyy-MM-dd", "yyyy-MM-dd
// HH:mm:ss" (plus the fraction typed), "HH:mm:ss" (a time typed with another
// zone converted into the calendar's), and "HH:mm:ss±HH:MM" as typed. Display
// texts are the medium date and short or medium time of the user's locale.
// A value; main thread (the natural-language parser is the caller's).

#include "VornEditor/Dates/GregorianCalendar.h"
#include "VornEditor/Dates/NaturalLanguageDateParsing.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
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
    // when nothing can be read. `now` supplies the missing year, month or
    // day, the day of a bare time and the offset of a time typed without one.
    [[nodiscard]] std::vector<DateInputSuggestion> suggestions(const QString& text, const QDateTime& now) const;
    // The canonical text of an instant in the calendar's zone (a time with
    // offset without its offset).
    [[nodiscard]] QString canonicalString(const QDateTime& instant) const;

    // A time of day as typed: hour 0–23, and the zone when one was typed
    // (seconds east of GMT).
    struct ParsedTime {
        int hour = 0;
        int minute = 0;
        int second = 0;
        QString fraction; // the digits after the seconds' point, as typed
        std::optional<int> offset;
    };
    [[nodiscard]] static std::optional<ParsedTime> parseTime(const QString& text);
    // "+5", "+05", "+0530", "+05:30", "-8": seconds east of GMT (hours up to 14).
    [[nodiscard]] static std::optional<int> parseOffset(const QString& text);

private:
    struct Candidate;
    [[nodiscard]] std::vector<Candidate> structuredCandidates(const QString& text, const QDateTime& now) const;
    [[nodiscard]] std::vector<Candidate> naturalLanguageCandidates(const QString& text) const;
    [[nodiscard]] std::optional<DateInputSuggestion> suggestion(const Candidate& candidate) const;
    [[nodiscard]] std::vector<DateInputSuggestion> timeSuggestions(const QString& text, const QDateTime& now) const;

    Mode m_mode;
    GregorianCalendar m_calendar;
    std::shared_ptr<const NaturalLanguageDateParsing> m_naturalLanguageParser;
};

} // namespace vorn::editor

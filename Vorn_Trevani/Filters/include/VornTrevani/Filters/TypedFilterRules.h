#pragma once
// What the typed filter views make of their inputs: the rule (none when the
// inputs are empty, incomplete, unparsable or restrict nothing), and what
// they read from the column's values. The views hold the controls; these
// functions hold the decisions, so they are tested without widgets.
//
// Pure; main thread (the reader is its owner's).

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Types/CastableTypeId.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <string>
#include <utility>

namespace vorn {

class DistributionReader;

// The smallest and largest numeric value the reader lists (NULL, NaN and
// non-numeric values skipped); none when it lists no number. A slider
// without a range spans 0…1.
[[nodiscard]] std::optional<std::pair<double, double>> numericDataRange(const DistributionReader& reader);

// One complete C-locale floating-point number, spaces and tabs around it
// allowed; none for anything else (a thousands separator, a unit, NaN, an
// infinity).
[[nodiscard]] std::optional<double> strictDouble(const QString& text);

// BETWEEN lower, upper unless the slider spans the whole data range.
[[nodiscard]] std::optional<FilterRule> sliderRangeRule(
    const std::string& column, double lower, double upper, double dataMin, double dataMax);
// BETWEEN From, To when both read as numbers and From ≤ To.
[[nodiscard]] std::optional<FilterRule> typedRangeRule(const std::string& column, const QString& from, const QString& to);
// EQUALS the trimmed text (not parsed).
[[nodiscard]] std::optional<FilterRule> exactNumberRule(const std::string& column, const QString& text);
// The slider's pre-fill from a stored BETWEEN rule of two Doubles (either
// bound falls back to the data range when it is not a Double).
[[nodiscard]] std::pair<double, double> sliderBoundsFromRule(
    const std::optional<FilterRule>& rule, double dataMin, double dataMax);

// The string view: IS_IN the text exactly as typed (empty: none). Its count
// is of the column's values whose text contains the typed text, both
// case-folded as the column's search folds them (NULL never): the values the
// field lists for the text, one of which Return picks. Counting reads no
// value (the engine's search, and the NULL known by its row).
[[nodiscard]] std::optional<FilterRule> stringValueRule(const std::string& column, const QString& text);
[[nodiscard]] int64_t matchingValueCount(const DistributionReader& reader, const QString& text);
// "0 matching values", "1 matching value", "2 matching values"; empty text: "".
[[nodiscard]] QString matchCountText(const QString& text, int64_t count);

// The bool view: none when every choice is ticked (NULL counts only with `hasNulls`).
[[nodiscard]] std::optional<FilterRule> boolRule(
    const std::string& column, bool trueTicked, bool falseTicked, bool nullTicked, bool hasNulls);

// Dates are days of the calendar: a DATE cell holds midnight UTC of its day,
// so a day's instants run from its midnight UTC to the last microsecond
// before the next.
[[nodiscard]] Date startOfDay(const QDate& day);
[[nodiscard]] Date endOfDay(const QDate& day);
// The date range: BETWEEN the start of From and the end of To, so the whole
// To day is kept in timestamp columns too; none when From is after To or a
// day is invalid.
[[nodiscard]] std::optional<FilterRule> dateRangeRule(const std::string& column, const QDate& from, const QDate& to);
// The day a date lookup resolved to: EQUALS that day on a DATE column; on a
// timestamp column the whole day (BETWEEN its start and end), unless the
// reading names a time of day, which is then matched exactly.
[[nodiscard]] std::optional<FilterRule> dateLookupRule(
    const std::string& column, CastableTypeId type, const std::optional<QDateTime>& resolved);
// One day picked (exact date): the same rule as a lookup that named that day.
[[nodiscard]] std::optional<FilterRule> exactDateRule(const std::string& column, CastableTypeId type, const QDate& day);
// A part of the date equal to a typed whole number: part 0 year, 1 month,
// 2 day (any other: none); the text trimmed of spaces and tabs, an optional
// sign, then digits within 64 bits (anything else: none; no range check).
// The rule's column is "<column>.year" (".month", ".day"), which the engine
// reads as that part of the column.
[[nodiscard]] std::optional<FilterRule> datePartRule(const std::string& column, int part, const QString& text);
// The value field's placeholder for a part: "e.g. 2024", "1–12", "1–31";
// empty for any other index (the placeholder stays).
[[nodiscard]] QString datePartPlaceholder(int part);

// Time-of-day rules over TIME values (what a TIME column compares with).
[[nodiscard]] FilterRule exactTimeRule(const std::string& column, const QTime& time);
[[nodiscard]] FilterRule timeRangeRule(const std::string& column, const QTime& from, const QTime& to);

// The panel's buttons: Clear while the store holds a rule; Apply while the
// view yields a rule that differs from the stored one (a view that yields
// none offers no Apply: Clear is what removes a rule).
struct FilterPanelButtons {
    bool applyEnabled = false;
    bool clearEnabled = false;
    friend bool operator==(const FilterPanelButtons&, const FilterPanelButtons&) = default;
};
[[nodiscard]] FilterPanelButtons filterPanelButtons(
    bool hasView, const std::optional<FilterRule>& viewRule, const std::optional<FilterRule>& storedRule);

} // namespace vorn

#pragma once
// The choices of the value format picker: the kind of format and the date
// preset, with their raw values (the pop-up titles in English) and their
// titles in the user's language, and which rows the picker shows for a kind. The picker only
// collects a choice; a custom pattern is kept as text and is never used as
// a format string here.
//
// Pure; any thread.

#include <QString>

#include <array>
#include <optional>

namespace vorn::inspector {

enum class FormatType { none, number, percent, dateTime, custom };
enum class DatePreset { yearMonthDay, monthDayYear, dayMonthYear, yearMonth, monthYear, year, hourMinute, fullDateTime };

inline constexpr std::array<FormatType, 5> allFormatTypes {
    FormatType::none, FormatType::number, FormatType::percent, FormatType::dateTime, FormatType::custom};
inline constexpr std::array<DatePreset, 8> allDatePresets {DatePreset::yearMonthDay, DatePreset::monthDayYear,
    DatePreset::dayMonthYear, DatePreset::yearMonth, DatePreset::monthYear, DatePreset::year, DatePreset::hourMinute,
    DatePreset::fullDateTime};

// "None", "Number", "Percent", "Date & Time", "Custom".
[[nodiscard]] QString rawValue(FormatType type);
// "Year-Month-Day" … "Date & Time".
[[nodiscard]] QString rawValue(DatePreset preset);
[[nodiscard]] std::optional<FormatType> formatTypeFromRawValue(const QString& text);
[[nodiscard]] std::optional<DatePreset> datePresetFromRawValue(const QString& text);

struct FormatPickerRows {
    bool precision = false;      // number and percent
    bool compactAndGrouping = false; // number
    bool datePreset = false;     // date and time
    bool customPattern = false;  // custom
    friend bool operator==(const FormatPickerRows&, const FormatPickerRows&) = default;
};
[[nodiscard]] FormatPickerRows formatPickerRows(FormatType type);

} // namespace vorn::inspector

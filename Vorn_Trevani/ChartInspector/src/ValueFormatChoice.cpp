/*
 * Maps format types and date presets to their texts and back, and decides which option rows go
 * with a format type. Both lookups compare against the same texts that the forward conversion
 * returns, so a renamed text no longer matches its old spelling.
 */
#include "VornTrevani/ChartInspector/ValueFormatChoice.h"

namespace vorn::inspector {

namespace {

// The raw values are also the pop-up titles, shown as they stand.
const char* rawText(FormatType type)
{
    switch (type) {
    case FormatType::none: return "None";
    case FormatType::number: return "Number";
    case FormatType::percent: return "Percent";
    // DatePreset::fullDateTime has this same text, so a text alone doesn't tell which enum it
    // belongs to.
    case FormatType::dateTime: return "Date & Time";
    case FormatType::custom: return "Custom";
    }
    return "";
}

const char* rawText(DatePreset preset)
{
    switch (preset) {
    case DatePreset::yearMonthDay: return "Year-Month-Day";
    case DatePreset::monthDayYear: return "Month/Day/Year";
    case DatePreset::dayMonthYear: return "Day-Month-Year";
    case DatePreset::yearMonth: return "Year-Month";
    case DatePreset::monthYear: return "Month Year";
    case DatePreset::year: return "Year";
    case DatePreset::hourMinute: return "Hour:Minute";
    case DatePreset::fullDateTime: return "Date & Time";
    }
    return "";
}

} // namespace

QString rawValue(FormatType type)
{
    return QString::fromUtf8(rawText(type));
}

QString rawValue(DatePreset preset)
{
    return QString::fromUtf8(rawText(preset));
}

std::optional<FormatType> formatTypeFromRawValue(const QString& text)
{
    // A type has to be in allFormatTypes to be found here, even if rawText has a text for it.
    for (const FormatType type : allFormatTypes) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

std::optional<DatePreset> datePresetFromRawValue(const QString& text)
{
    // As with the format types, the match is exact and an unknown text gives no preset.
    for (const DatePreset preset : allDatePresets) {
        if (rawValue(preset) == text)
            return preset;
    }
    return std::nullopt;
}

FormatPickerRows formatPickerRows(FormatType type)
{
    FormatPickerRows rows;
    // Number and percent share the precision row, while compact and grouping go with number alone.
    // For none, all four flags are false.
    rows.precision = type == FormatType::number || type == FormatType::percent;
    rows.compactAndGrouping = type == FormatType::number;
    rows.datePreset = type == FormatType::dateTime;
    rows.customPattern = type == FormatType::custom;
    return rows;
}

} // namespace vorn::inspector

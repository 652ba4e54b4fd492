#include "VornTrevani/ChartInspector/ValueFormatChoice.h"

namespace vorn::inspector {

QString rawValue(FormatType type)
{
    switch (type) {
    case FormatType::none: return QStringLiteral("None");
    case FormatType::number: return QStringLiteral("Number");
    case FormatType::percent: return QStringLiteral("Percent");
    case FormatType::dateTime: return QStringLiteral("Date & Time");
    case FormatType::custom: return QStringLiteral("Custom");
    }
    return {};
}

QString rawValue(DatePreset preset)
{
    switch (preset) {
    case DatePreset::yearMonthDay: return QStringLiteral("Year-Month-Day");
    case DatePreset::monthDayYear: return QStringLiteral("Month/Day/Year");
    case DatePreset::dayMonthYear: return QStringLiteral("Day-Month-Year");
    case DatePreset::yearMonth: return QStringLiteral("Year-Month");
    case DatePreset::monthYear: return QStringLiteral("Month Year");
    case DatePreset::year: return QStringLiteral("Year");
    case DatePreset::hourMinute: return QStringLiteral("Hour:Minute");
    case DatePreset::fullDateTime: return QStringLiteral("Date & Time");
    }
    return {};
}

std::optional<FormatType> formatTypeFromRawValue(const QString& text)
{
    for (const FormatType type : allFormatTypes) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

std::optional<DatePreset> datePresetFromRawValue(const QString& text)
{
    for (const DatePreset preset : allDatePresets) {
        if (rawValue(preset) == text)
            return preset;
    }
    return std::nullopt;
}

FormatPickerRows formatPickerRows(FormatType type)
{
    FormatPickerRows rows;
    rows.precision = type == FormatType::number || type == FormatType::percent;
    rows.compactAndGrouping = type == FormatType::number;
    rows.datePreset = type == FormatType::dateTime;
    rows.customPattern = type == FormatType::custom;
    return rows;
}

} // namespace vorn::inspector

#include "VornTrevani/ChartInspector/ValueFormatChoice.h"

#include <QCoreApplication>

namespace vorn::inspector {

namespace {

// The raw values are the pop-up titles in English; the titles are translated.
const char* rawText(FormatType type)
{
    switch (type) {
    case FormatType::none: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "None");
    case FormatType::number: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Number");
    case FormatType::percent: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Percent");
    case FormatType::dateTime: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Date & Time");
    case FormatType::custom: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Custom");
    }
    return "";
}

const char* rawText(DatePreset preset)
{
    switch (preset) {
    case DatePreset::yearMonthDay: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Year-Month-Day");
    case DatePreset::monthDayYear: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Month/Day/Year");
    case DatePreset::dayMonthYear: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Day-Month-Year");
    case DatePreset::yearMonth: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Year-Month");
    case DatePreset::monthYear: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Month Year");
    case DatePreset::year: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Year");
    case DatePreset::hourMinute: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Hour:Minute");
    case DatePreset::fullDateTime: return QT_TRANSLATE_NOOP("vorn::inspector::ValueFormatChoice", "Date & Time");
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

QString title(FormatType type)
{
    return QCoreApplication::translate("vorn::inspector::ValueFormatChoice", rawText(type));
}

QString title(DatePreset preset)
{
    return QCoreApplication::translate("vorn::inspector::ValueFormatChoice", rawText(preset));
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

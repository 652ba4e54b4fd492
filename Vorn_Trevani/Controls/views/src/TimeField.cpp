#include "VornTrevani/ControlsViews/TimeField.h"

#include <VornEditor/Dates/DateInputParser.h>

#include <QLineEdit>

namespace vorn {

namespace {

const QString displayFormat = QStringLiteral("HH:mm:ss");

bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

TimeField::TimeField(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TimeField::textEdited);
    // Once the edit ends the text typed is the time, and the field shows it
    // as it formats it (a text that reads as no time: the time it held).
    connect(this, &QAbstractSpinBox::editingFinished, this, &TimeField::finishEditing);
    showTime();
}

std::optional<QTime> TimeField::timeFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (isDigits(trimmed)) {
        // Digits alone: hours, then minutes and seconds two digits each.
        const qsizetype hourDigits = trimmed.size() % 2 == 0 ? 2 : 1;
        if (trimmed.size() > 6)
            return std::nullopt;
        const int hour = trimmed.left(hourDigits).toInt();
        const int minute = trimmed.size() > 2 ? trimmed.mid(hourDigits, 2).toInt() : 0;
        const int second = trimmed.size() > 4 ? trimmed.mid(hourDigits + 2, 2).toInt() : 0;
        const QTime time(hour, minute, second);
        return time.isValid() ? std::optional(time) : std::nullopt;
    }
    const std::optional<editor::DateInputParser::ParsedTime> parsed = editor::DateInputParser::parseTime(trimmed);
    // A time of day has no zone.
    if (!parsed || parsed->offset)
        return std::nullopt;
    const QTime time(parsed->hour, parsed->minute, parsed->second);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

void TimeField::setTime(const QTime& time)
{
    const QTime whole = time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : QTime(0, 0, 0);
    const bool changed = whole != m_time;
    m_time = whole;
    showTime();
    if (changed)
        emit timeChanged(m_time);
}

void TimeField::textEdited(const QString& text)
{
    // A field changed in place ("12:45:00") counts at once, as in a time
    // field; a text on its way to a time ("1", "17:0") only once the edit ends.
    if (text.size() != displayFormat.size())
        return;
    if (const std::optional<QTime> typed = timeFromText(text); typed && *typed != m_time) {
        m_time = *typed;
        emit timeChanged(m_time);
    }
}

void TimeField::finishEditing()
{
    if (const std::optional<QTime> typed = timeFromText(lineEdit()->text()); typed && *typed != m_time) {
        m_time = *typed;
        emit timeChanged(m_time);
    }
    showTime();
}

void TimeField::showTime()
{
    const QString shown = m_time.toString(displayFormat);
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

void TimeField::stepBy(int steps)
{
    // The part under the caret: hours, minutes or seconds of "HH:mm:ss".
    const int position = lineEdit()->cursorPosition();
    const int unit = position <= 2 ? 3600 : position <= 5 ? 60 : 1;
    const int start = position <= 2 ? 0 : position <= 5 ? 3 : 6;
    setTime(m_time.addSecs(steps * unit));
    lineEdit()->setSelection(start, 2);
}

QValidator::State TimeField::validate(QString& input, int&) const
{
    // Anything may be typed on the way to a time; what reads as one is it.
    return timeFromText(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

void TimeField::fixup(QString& input) const
{
    input = timeFromText(input).value_or(m_time).toString(displayFormat);
}

QAbstractSpinBox::StepEnabled TimeField::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

} // namespace vorn

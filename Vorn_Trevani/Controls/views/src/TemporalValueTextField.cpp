/*
 * Wraps a date input field as a plain text field for time, date and timestamp values.
 * temporalInputMode picks the mode for a column type, and the widget passes mode and text on to
 * m_field. Its textChanged signal reports typing and chosen suggestions, not text set through
 * setText.
 */
#include "VornTrevani/ControlsViews/TemporalValueTextField.h"

#include <VornEditor/Views/DateInputField.h>

#include <QHBoxLayout>

namespace vorn {

// Gives no mode for a type that is neither a time, a date nor a timestamp, so the caller must
// check the result. The timestamp types share one mode, whatever their precision or zone.
std::optional<editor::DateInputParser::Mode> temporalInputMode(CastableTypeId type)
{
    using Mode = editor::DateInputParser::Mode;
    switch (type) {
    case CastableTypeId::Time: return Mode::time;
    case CastableTypeId::TimeTZ: return Mode::timeWithOffset;
    case CastableTypeId::Date: return Mode::date;
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ: return Mode::timestamp;
    default: return std::nullopt;
    }
}

TemporalValueTextField::TemporalValueTextField(Mode mode, const QString& placeholder, QWidget* parent)
    : QWidget(parent)
    , m_field(new editor::DateInputField(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    m_field->setMode(mode);
    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(placeholder);
    // Focus given to this wrapper lands in the inner field.
    setFocusProxy(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_field, &QLineEdit::textEdited, this, &TemporalValueTextField::textChanged);
    // Choosing a suggestion writes its text in code, which textEdited does
    // not report.
    connect(m_field, &editor::DateInputField::suggestionSelected, this,
        [this](const editor::DateInputSuggestion& suggestion) { emit textChanged(suggestion.canonicalValue); });
}

QString TemporalValueTextField::text() const
{
    return m_field->text();
}

void TemporalValueTextField::setText(const QString& text)
{
    // Setting a QLineEdit's text moves the caret to the end, so text that is already there is left
    // alone.
    if (m_field->text() != text)
        m_field->setText(text);
}

void TemporalValueTextField::setMode(Mode mode)
{
    m_field->setMode(mode);
}

} // namespace vorn

#include "VornTrevani/ControlsViews/TemporalValueTextField.h"

#include <VornEditor/Views/DateInputField.h>

#include <QHBoxLayout>

namespace vorn {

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
    if (m_field->text() != text)
        m_field->setText(text);
}

void TemporalValueTextField::setMode(Mode mode)
{
    m_field->setMode(mode);
}

} // namespace vorn

/*
 * Keeps a number and the text shown for it in step while the text is typed, ended or replaced from
 * outside. Typed text stays as it is while the value follows it within the limits; ending the edit
 * rewrites the text from the stored value.
 */
#include "VornTrevani/ChartInspector/NumberEditor.h"

#include "VornTrevani/Controls/NumberText.h"

namespace vorn::inspector {

void NumberEditor::setShowsDecimal(bool showsDecimal)
{
    m_showsDecimal = showsDecimal;
    m_text = formatted(m_value);
}

QString NumberEditor::formatted(double value) const { return numberText(value, m_showsDecimal); }

void NumberEditor::store(double value, bool keepText)
{
    m_value = value;
    if (keepText)
        return;
    // Text that already reads as the value is left alone, so "2.50" survives storing 2.5.
    const std::optional<double> shown = readNumber(m_text);
    if (!shown || *shown != m_value)
        m_text = formatted(m_value);
}

void NumberEditor::setValue(double value) { store(value, false); }

bool NumberEditor::textEdited(const QString& text)
{
    m_text = text;
    const std::optional<double> number = readNumber(text);
    if (!number)
        return false;
    // With a maximum of 10, typing "50" stores 10 but leaves "50" in view.
    store(clampNumber(*number, m_minimum, m_maximum), true);
    return true;
}

bool NumberEditor::editingEnded(const QString& text)
{
    const std::optional<double> number = readNumber(text);
    if (!number) {
        m_text = formatted(m_value);
        return false;
    }
    m_text = text;
    store(clampNumber(*number, m_minimum, m_maximum), false);
    m_text = formatted(m_value);
    return true;
}

void NumberEditor::stepTo(double value)
{
    store(clampNumber(value, m_minimum, m_maximum), false);
}

} // namespace vorn::inspector

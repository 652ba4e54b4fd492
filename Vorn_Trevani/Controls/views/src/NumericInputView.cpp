/*
 * Shows and edits an optional number, as a bare text field with hover step buttons and as a row
 * that can add a label and a slider. In the field, typing and stepping both store the value,
 * rewrite the text and then emit valueEdited, while setValue stores and rewrites silently. The row
 * relies on that difference: it listens to both controls, keeps its own copy of the value, and
 * brings the other control into line without starting a second round of signals.
 */
#include "VornTrevani/ControlsViews/NumericInputView.h"

#include "VornTrevani/Controls/NumberText.h"
#include "VornTrevani/ControlsViews/StepperButtons.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// 2^63: whole numbers from here on have no 64-bit integer text.
constexpr double integerLimit = 9223372036854775808.0;

} // namespace

NumericInputView::NumericInputView(QWidget* parent, double fontSize)
    : QLineEdit(parent)
    , m_disabledText(tr("Auto"))
    , m_stepper(new StepperButtons(this, StepperButtons::Arrows::triangles, fontSize))
{
    QFont font = this->font();
    font.setPointSizeF(fontSize);
    setFont(font);
    setFrame(false);
    // A borderless field on a rounded patch of the text background.
    setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 6px; background: palette(base); }"));
    setFixedHeight(20);
    // The text keeps clear of the buttons at the right end.
    setTextMargins(4, 0, 20, 0);
    // The right text margin of 20 above equals the width resizeEvent gives the buttons; change the
    // two together.
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAccessibleName(tr("Number"));
    m_stepper->setVisible(false);
    updateText();
    connect(this, &QLineEdit::editingFinished, this, &NumericInputView::commitText);
    connect(m_stepper, &StepperButtons::stepped, this, [this](int direction) { stepBy(direction * m_step); });
}

void NumericInputView::setValue(std::optional<double> value)
{
    m_value = value;
    updateText();
}

// The value survives being disabled: only the text is replaced, so enabling again shows the number
// as before. The buttons stay hidden until the pointer next enters.
void NumericInputView::setDisabled(bool disabled)
{
    m_disabled = disabled;
    setEnabled(!disabled);
    m_stepper->setVisible(false);
    updateText();
}

void NumericInputView::setDisabledText(const QString& text)
{
    m_disabledText = text;
    updateText();
}

QString NumericInputView::formatValue(double value)
{
    // Infinity equals its own truncation, so the finite test has to keep it away from wholeText.
    // 3.0 takes this branch; 2.5 falls through and reads "2.50".
    if (std::isfinite(value) && std::trunc(value) == value)
        return wholeText(value);
    return QString::number(value, 'f', 2);
}

// setText does not emit editingFinished, so rewriting the text never leads back into commitText.
void NumericInputView::updateText()
{
    if (m_disabled)
        setText(m_disabledText);
    else if (!m_value)
        setText(QStringLiteral("--"));
    else
        setText(formatValue(*m_value));
}

void NumericInputView::stepBy(double amount)
{
    // An empty value counts as 0: with a step of 1 and a minimum of 5, the first step up gives 5.
    double number = m_value.value_or(0) + amount;
    if (m_minimum)
        number = std::max(number, *m_minimum);
    // Applied after the minimum, so the maximum wins if the two ever cross.
    if (m_maximum)
        number = std::min(number, *m_maximum);
    m_value = number;
    updateText();
    Q_EMIT valueEdited(m_value);
}

void NumericInputView::commitText()
{
    const std::optional<double> number = readNumber(text());
    // Unreadable text, or a whole number of 2^63 or more in magnitude, is dropped: the last value
    // is shown again and nothing is emitted.
    if (!number || (std::trunc(*number) == *number && std::fabs(*number) >= integerLimit)) {
        updateText();
        return;
    }
    m_value = *number;
    updateText();
    Q_EMIT valueEdited(m_value);
}

void NumericInputView::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    m_stepper->setVisible(!m_disabled);
}

void NumericInputView::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    m_stepper->setVisible(false);
}

void NumericInputView::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_stepper->setGeometry(width() - 20, 0, 20, height());
}

NumericInputField::NumericInputField(const QString& label, bool showSlider, double minimum, double maximum,
    std::optional<double> value, QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_value(value)
    , m_input(new NumericInputView(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (!label.isEmpty()) {
        m_label = new QLabel(label, this);
        m_label->setFixedWidth(40);
        m_label->setForegroundRole(QPalette::PlaceholderText);
        QFont small = m_label->font();
        small.setPointSizeF(12);
        m_label->setFont(small);
        row->addWidget(m_label);
    }
    if (showSlider) {
        m_slider = new QSlider(Qt::Horizontal, this);
        // The slider moves in hundredths so a fractional value has a place.
        m_slider->setRange(int(std::lround(minimum * 100)), int(std::lround(maximum * 100)));
        m_slider->setMinimumWidth(50);
        m_slider->setAccessibleName(label.isEmpty() ? tr("Value") : label);
        row->addWidget(m_slider, 1);
        // Connected after setRange, which may move the slider to fit its range; that move must not
        // count as an edit.
        connect(m_slider, &QSlider::valueChanged, this, [this](int hundredths) {
            m_value = hundredths / 100.0;
            syncControls();
            Q_EMIT valueEdited(m_value);
        });
    }
    m_input->setMinValue(minimum);
    m_input->setMaxValue(maximum);
    m_input->setValue(value);
    m_input->setFixedWidth(55);
    row->addWidget(m_input, 0, Qt::AlignVCenter);
    connect(m_input, &NumericInputView::valueEdited, this, [this](std::optional<double> edited) {
        if (!edited)
            return;
        m_value = edited;
        syncControls();
        Q_EMIT valueEdited(m_value);
    });
    syncControls();
}

// Called after m_value changes. The control that caused the change already agrees with it, so only
// the other one is written.
void NumericInputField::syncControls()
{
    if (m_slider) {
        const int position = int(std::lround(m_value.value_or(0) * 100));
        if (m_slider->value() != position) {
            // Unblocked, valueChanged would store the rounded position: 1.234 sits at 123 and
            // would come back as 1.23, and an empty value would turn into a number.
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(position);
        }
    }
    if (m_input->value() != m_value)
        m_input->setValue(m_value);
}

} // namespace vorn

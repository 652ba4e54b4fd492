#pragma once
// A compact number field (20 points high) with ▲/▼ buttons at its right end
// while the pointer is over it, and a disabled state that shows a fixed text
// ("Auto") instead of the number. Whole numbers show as integers, others
// with two decimals ("2.50"); no value shows "--".
//
// Typing is read when the edit ends (Return or leaving the field) as a
// C-locale number; a text that does not read, that is no finite number, or a
// whole number beyond the 64-bit integer range is refused and the field shows
// the value again. Typed numbers are not limited; the buttons step within
// the limits. Each change the user makes is reported once by valueEdited;
// setting the value from code reports nothing.
//
// NumericInputField is a row of an optional caption, an optional slider and
// a numeric view that move together.
//
// Main thread only.

#include <QLineEdit>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QSlider;

namespace vorn {

class StepperButtons;

class NumericInputView : public QLineEdit {
    Q_OBJECT

public:
    explicit NumericInputView(QWidget* parent = nullptr, double fontSize = 12);

    [[nodiscard]] std::optional<double> value() const { return m_value; }
    void setValue(std::optional<double> value);
    [[nodiscard]] double step() const { return m_step; }
    void setStep(double step) { m_step = step; }
    void setMinValue(std::optional<double> minimum) { m_minimum = minimum; }
    void setMaxValue(std::optional<double> maximum) { m_maximum = maximum; }
    [[nodiscard]] bool isDisabled() const { return m_disabled; }
    // Disables the field and hides the buttons while true.
    void setDisabled(bool disabled);
    void setDisabledText(const QString& text);

    // disabledText while disabled, "--" without a value, else the value.
    void updateText();
    [[nodiscard]] static QString formatValue(double value);

    void incrementValue() { stepBy(m_step); }
    void decrementValue() { stepBy(-m_step); }
    [[nodiscard]] StepperButtons* stepper() const { return m_stepper; }

Q_SIGNALS:
    void valueEdited(std::optional<double> value);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void stepBy(double amount);
    void commitText();

    std::optional<double> m_value;
    double m_step = 1;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    bool m_disabled = false;
    QString m_disabledText;
    StepperButtons* m_stepper = nullptr;
};

class NumericInputField : public QWidget {
    Q_OBJECT

public:
    NumericInputField(const QString& label, bool showSlider, double minimum = 0, double maximum = 100,
        std::optional<double> value = 50, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<double> value() const { return m_value; }
    [[nodiscard]] NumericInputView* numericInput() const { return m_input; }
    [[nodiscard]] QSlider* slider() const { return m_slider; }

Q_SIGNALS:
    void valueEdited(std::optional<double> value);

private:
    void syncControls();

    double m_minimum;
    double m_maximum;
    std::optional<double> m_value;
    QLabel* m_label = nullptr;
    QSlider* m_slider = nullptr;
    NumericInputView* m_input = nullptr;
};

} // namespace vorn

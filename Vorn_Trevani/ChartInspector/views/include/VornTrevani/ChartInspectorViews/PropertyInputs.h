#pragma once
// The small inputs inspector rows are made of. Each reports a live change
// while the user types or steps and one commit when the edit ends; setting a
// value from code reports nothing.
//
// - BoolInput: a checkbox without a title (the row's label says what it is).
// - NumberInputView: a number field with a caption under it, a unit suffix at
//   its end and a stepper that replaces the suffix under the pointer. Typing a
//   number stores it clamped to the limits while the text stays as typed
//   (valueEdited); Return, Tab or leaving the field shows it rewritten
//   (valueEdited, then valueCommitted); a stepper click is both. Text that is
//   no number is ignored while typing and replaced by the value at the end.
//   Disabled, it fades to half opacity and neither field nor stepper responds.
// - TextInputView: a one-line field with an optional leading icon and a
//   caption; textEdited on every change, editingEnded with the final text at
//   the end of an edit. An end-of-edit rule may replace the text first.
// - HexInputView: a text input for six hexadecimal digits whose end-of-edit
//   rule keeps digits only, upper-cased.
//
// Main thread only.

#include "VornTrevani/ChartInspector/NumberEditor.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QGraphicsOpacityEffect;
class QLabel;
class QStackedLayout;

namespace vorn {
class StepperButtons;
}

namespace vorn::inspector {

class BoolInput : public QWidget {
    Q_OBJECT

public:
    explicit BoolInput(QWidget* parent = nullptr);
    [[nodiscard]] QCheckBox* checkbox() const { return m_checkbox; }

private:
    QCheckBox* m_checkbox = nullptr;
};

// The rounded field background of the number and text inputs, which draws
// the focus ring around its whole row while the field inside has focus.
class InputRow : public QWidget {
    Q_OBJECT

public:
    explicit InputRow(QWidget* parent = nullptr);
    void setFocusField(QWidget* field) { m_field = field; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_field = nullptr;
};

class NumberInputView : public QWidget {
    Q_OBJECT

public:
    explicit NumberInputView(QWidget* parent = nullptr);

    [[nodiscard]] double value() const { return m_editor.value(); }
    void setValue(double value);
    [[nodiscard]] double minimumValue() const { return m_editor.minimum(); }
    void setMinimumValue(double minimum) { m_editor.setMinimum(minimum); }
    [[nodiscard]] double maximumValue() const { return m_editor.maximum(); }
    void setMaximumValue(double maximum) { m_editor.setMaximum(maximum); }
    [[nodiscard]] double stepValue() const { return m_step; }
    void setStepValue(double step) { m_step = step; }
    void setFontSize(double size);
    [[nodiscard]] bool showsDecimal() const { return m_editor.showsDecimal(); }
    void setShowsDecimal(bool showsDecimal);
    // Shown under the field; hidden when empty.
    void setLabel(const QString& label);
    // Shown at the field's end; none hides it, an empty text shows it empty.
    void setSuffixText(const std::optional<QString>& suffix);

    [[nodiscard]] QLineEdit* inputTextField() const { return m_field; }
    [[nodiscard]] QLabel* labelTextField() const { return m_caption; }
    [[nodiscard]] QLabel* suffixLabel() const { return m_suffix; }
    [[nodiscard]] StepperButtons* stepper() const { return m_stepper; }
    // 1 while enabled, 0.5 while disabled.
    [[nodiscard]] double opacity() const;

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void valueEdited(double value);
    void valueCommitted(double value);
    // An edit ended on text that does not read: nothing is committed, and
    // whatever the typing previewed is to be taken back.
    void editAbandoned();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showEditorText();
    void revealStepper(bool shown);

    NumberEditor m_editor;
    double m_step = 1;
    bool m_hasSuffix = false;
    InputRow* m_row = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_suffix = nullptr;
    StepperButtons* m_stepper = nullptr;
    QLabel* m_caption = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
};

class TextInputView : public QWidget {
    Q_OBJECT

public:
    // What an end-of-edit rule makes of the final text: a replacement, or
    // none to keep the text as it is.
    using EndOfEditRule = std::function<std::optional<QString>(const QString&)>;

    explicit TextInputView(QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_field->text(); }
    void setText(const QString& text) { m_field->setText(text); }
    // Shown under the row (always present, also when empty).
    void setLabel(const QString& label);
    void setFontSize(double size);
    void setInsetIcon(const QString& symbol, int pointSize);
    void setContentInsets(QMargins insets);
    void setEndOfEditRule(EndOfEditRule rule) { m_rule = std::move(rule); }

    [[nodiscard]] QLineEdit* inputTextField() const { return m_field; }
    [[nodiscard]] QLabel* labelTextField() const { return m_caption; }
    [[nodiscard]] QLabel* iconView() const { return m_icon; }

    [[nodiscard]] QSize sizeHint() const override { return QSize(70, 30 + 14); }

Q_SIGNALS:
    void textEdited(const QString& text);
    void editingEnded(const QString& text);

private:
    void endEdit();

    InputRow* m_row = nullptr;
    QLabel* m_icon = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_caption = nullptr;
    EndOfEditRule m_rule;
};

class HexInputView : public TextInputView {
    Q_OBJECT

public:
    explicit HexInputView(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return QSize(65, 30 + 14); }
};

} // namespace vorn::inspector

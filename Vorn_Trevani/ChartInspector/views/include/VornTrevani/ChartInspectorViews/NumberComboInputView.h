#pragma once
// A compact number field with a drop-down of preset values (the font size
// of the font section): typing reports valueEdited with the clamped number
// while the text stays as typed; Return, Tab or leaving the field shows it
// rewritten and reports valueEdited then valueCommitted; picking a preset
// does the same with the preset clamped. An edit ending on text that does
// not read reports editAbandoned: its owner takes back what the typing
// previewed. The preset equal to the value is
// ticked. Without presets the chevron and its separator are hidden.
//
// Main thread only.

#include "VornTrevani/ChartInspector/NumberEditor.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QGraphicsOpacityEffect;
class QToolButton;

namespace vorn::inspector {

class InputRow;

class NumberComboInputView : public QWidget {
    Q_OBJECT

public:
    explicit NumberComboInputView(QWidget* parent = nullptr);

    [[nodiscard]] double value() const { return m_editor.value(); }
    // Shows the value (a text that already reads as it stays) and ticks its preset.
    void setValue(double value);
    void setMinimumValue(double minimum) { m_editor.setMinimum(minimum); }
    void setMaximumValue(double maximum) { m_editor.setMaximum(maximum); }
    void setShowsDecimal(bool showsDecimal);
    void setSuffixText(const std::optional<QString>& suffix);
    void setFontSize(double size);
    [[nodiscard]] const std::vector<double>& presets() const { return m_presets; }
    void setPresets(std::vector<double> presets);

    [[nodiscard]] QLineEdit* inputTextField() const { return m_field; }
    [[nodiscard]] QLabel* suffixLabel() const { return m_suffix; }
    [[nodiscard]] QToolButton* chevronButton() const { return m_chevron; }
    [[nodiscard]] QWidget* chevronSeparator() const { return m_separator; }
    [[nodiscard]] QWidget* chevronContainer() const { return m_chevronContainer; }
    [[nodiscard]] QMenu* presetMenu() const { return m_menu; }
    [[nodiscard]] double opacity() const;
    void pickPreset(double preset);

    [[nodiscard]] QSize sizeHint() const override { return QSize(90, 30); }

Q_SIGNALS:
    void valueEdited(double value);
    void valueCommitted(double value);
    // An edit ended on text that does not read: nothing is committed, and
    // whatever the typing previewed is to be taken back.
    void editAbandoned();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showEditorText();
    void rebuildMenu();
    void tickPreset();

    NumberEditor m_editor;
    std::optional<QString> m_suffixText;
    std::vector<double> m_presets;
    InputRow* m_row = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_suffix = nullptr;
    QWidget* m_separator = nullptr;
    QWidget* m_chevronContainer = nullptr;
    QToolButton* m_chevron = nullptr;
    QMenu* m_menu = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
};

} // namespace vorn::inspector

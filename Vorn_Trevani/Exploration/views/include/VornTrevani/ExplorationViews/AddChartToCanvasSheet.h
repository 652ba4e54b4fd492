#pragma once
// The sheet that names a chart before it goes on the canvas, laid out as an
// alert: the bold message "Add Chart to Canvas", the line "Enter a name for
// the new chart:", a name field 260 × 24 holding the chart's current name
// (placeholder "Chart name", focused and selected so typing replaces it),
// and "Add" (the default: Return) and "Cancel" (Escape).
//
// It only asks: `nameChosen` carries the field's text as typed when Add is
// chosen; the owner trims it and places the chart. Window-modal; open it
// with open().
//
// Main thread only.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class AddChartToCanvasSheet final : public QDialog {
    Q_OBJECT

public:
    explicit AddChartToCanvasSheet(const QString& name, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* messageLabel() const noexcept { return m_message; }
    [[nodiscard]] QLabel* informativeLabel() const noexcept { return m_informative; }
    [[nodiscard]] QLineEdit* nameField() const noexcept { return m_name; }
    [[nodiscard]] QPushButton* addButton() const noexcept { return m_add; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

    // The field is 260 × 24, as an alert's accessory field.
    static constexpr int fieldWidth = 260;
    static constexpr int fieldHeight = 24;

signals:
    void nameChosen(const QString& name);

private:
    QLabel* m_message;
    QLabel* m_informative;
    QLineEdit* m_name;
    QPushButton* m_add;
    QPushButton* m_cancel;
};

} // namespace vorn

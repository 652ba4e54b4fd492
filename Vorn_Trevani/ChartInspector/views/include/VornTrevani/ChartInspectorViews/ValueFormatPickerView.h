#pragma once
// A compact picker of how a value is formatted: no format, a number or a
// percentage with a precision (0 to 8), a date-and-time preset, or a custom
// pattern. It holds the choice in six properties and tells its owner after
// every change the user makes (formatChanged); the owner reads the
// properties. It builds no format itself: the custom pattern is kept as the
// text typed, never used as a format string.
//
// Setting a property from code changes only the property; updateVisibility
// brings the kind's pop-up and rows in line with formatType.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ValueFormatChoice.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vorn {
class StepperButtons;
}

namespace vorn::inspector {

class ValueFormatPickerView : public QWidget {
    Q_OBJECT

public:
    explicit ValueFormatPickerView(QWidget* parent = nullptr);

    FormatType formatType = FormatType::none;
    int precision = 2;
    bool compact = false;
    bool grouping = false;
    DatePreset datePreset = DatePreset::yearMonthDay;
    QString customString;

    void updateVisibility();

    [[nodiscard]] QComboBox* typePopup() const { return m_typePopup; }
    [[nodiscard]] QWidget* precisionRow() const { return m_precisionRow; }
    [[nodiscard]] QLabel* precisionValueLabel() const { return m_precisionValue; }
    [[nodiscard]] StepperButtons* precisionStepper() const { return m_stepper; }
    [[nodiscard]] QCheckBox* compactCheckbox() const { return m_compact; }
    [[nodiscard]] QCheckBox* groupingCheckbox() const { return m_grouping; }
    [[nodiscard]] QWidget* dateTimeRow() const { return m_dateRow; }
    [[nodiscard]] QComboBox* datePresetPopup() const { return m_datePopup; }
    [[nodiscard]] QLineEdit* customTextField() const { return m_custom; }

Q_SIGNALS:
    void formatChanged();

private:
    QComboBox* m_typePopup = nullptr;
    QWidget* m_precisionRow = nullptr;
    QLabel* m_precisionValue = nullptr;
    StepperButtons* m_stepper = nullptr;
    QCheckBox* m_compact = nullptr;
    QCheckBox* m_grouping = nullptr;
    QWidget* m_dateRow = nullptr;
    QComboBox* m_datePopup = nullptr;
    QLineEdit* m_custom = nullptr;
};

} // namespace vorn::inspector

#pragma once
// The typed value input: the control for one cell value of a column of a
// known type, laid out from its TypedValueInput (which holds every rule).
// Bool: a segmented True/False (/Null) choice; whole numbers: a field with − and +
// and an error line; dates and times: a field with suggestions; other
// numbers and text: a field (numbers with an error line). With NULL offered,
// a "Set value as NULL" toggle. A type with no input shows nothing.
//
// Every user change is one changed(); input() says what the entry is now.
//
// Main thread only.

#include "VornTrevani/Controls/TypedValueInput.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace vorn {

class ScopeSegmentedControl;
class TemporalValueTextField;

class DatabaseValueInput : public QWidget {
    Q_OBJECT

public:
    DatabaseValueInput(CastableType type, bool allowNulls, QWidget* parent = nullptr);

    [[nodiscard]] const TypedValueInput& input() const noexcept { return m_input; }

    // The parts, for tests and assistive technology; null where the type
    // has none.
    [[nodiscard]] QLineEdit* lineEdit() const noexcept { return m_line; }
    [[nodiscard]] TemporalValueTextField* temporalField() const noexcept { return m_temporal; }
    [[nodiscard]] ScopeSegmentedControl* choices() const noexcept { return m_choices; }
    [[nodiscard]] QCheckBox* nullToggle() const noexcept { return m_nullToggle; }
    [[nodiscard]] QLabel* errorLabel() const noexcept { return m_error; }

signals:
    void changed();

private:
    // The constructor's sections, by the value's kind.
    void buildBooleanChoices(QVBoxLayout& layout, bool allowNulls);
    void buildNullToggle(QVBoxLayout& layout);
    void buildTextField(QVBoxLayout& layout, TypedValueInputKind kind);
    void textEdited(const QString& text);
    void step(int by);
    void showState();

    TypedValueInput m_input;
    QLineEdit* m_line = nullptr;
    TemporalValueTextField* m_temporal = nullptr;
    ScopeSegmentedControl* m_choices = nullptr;
    QCheckBox* m_nullToggle = nullptr;
    QLabel* m_error = nullptr;
    QToolButton* m_minus = nullptr;
    QToolButton* m_plus = nullptr;
};

} // namespace vorn

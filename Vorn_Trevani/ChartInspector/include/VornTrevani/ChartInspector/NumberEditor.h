#pragma once
// The value and text of one number field, and what each user step does to
// them: the rules the inspector's number input (with its stepper) and the
// number combo input (with its presets) share. The field reports live while
// the user types and commits when the edit ends; this class says which
// report each step makes, the view sends it.
//
//   typing      a text that reads stores the number clamped to the limits
//               (the text stays as typed) → live; any other text changes nothing
//   edit ended  a text that reads stores it clamped and shows it rewritten →
//               live, then commit; any other text is replaced by the value's
//   step/preset the value clamped → live, then commit
//   setValue    (the owner) stores the value unclamped, reports nothing, and
//               keeps a text that already reads as exactly that value ("2.50")
//
// Limits have no effect until the next user step. Main thread (owned by its
// view).

#include <QString>

#include <limits>

namespace vorn::inspector {

class NumberEditor {
public:
    [[nodiscard]] double value() const { return m_value; }
    // The text the field shows.
    [[nodiscard]] const QString& text() const { return m_text; }

    [[nodiscard]] double minimum() const { return m_minimum; }
    [[nodiscard]] double maximum() const { return m_maximum; }
    void setMinimum(double minimum) { m_minimum = minimum; }
    void setMaximum(double maximum) { m_maximum = maximum; }

    [[nodiscard]] bool showsDecimal() const { return m_showsDecimal; }
    // Rewrites the text in the new form.
    void setShowsDecimal(bool showsDecimal);

    void setValue(double value);

    // True when the text read as a number: report a live change.
    [[nodiscard]] bool textEdited(const QString& text);
    // True when the text read: report a live change, then a commit.
    [[nodiscard]] bool editingEnded(const QString& text);
    // A stepper click or a picked preset: report a live change, then a commit.
    void stepTo(double value);

    [[nodiscard]] QString formatted(double value) const;

private:
    void store(double value, bool keepText);

    double m_value = 0;
    QString m_text = QStringLiteral("0.0");
    double m_minimum = std::numeric_limits<double>::lowest();
    double m_maximum = std::numeric_limits<double>::max();
    bool m_showsDecimal = true;
};

} // namespace vorn::inspector

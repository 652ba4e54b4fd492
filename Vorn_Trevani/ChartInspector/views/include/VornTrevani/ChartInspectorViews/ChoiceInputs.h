#pragma once
// Pop-up inputs of inspector rows; each reports the user's choice (never a
// choice made in code).
//
// - EnumPropertyInput: a label, space, and a pop-up over the cases of a
//   value type, each titled with its description; a choice reports the case.
// - StringListInput: a pop-up of texts; its value is the last text chosen.
// - FontFamilySelector: the font family pop-up. It shows only its current
//   family until it is first opened; then it lists every family, each drawn
//   in its own face, once, and keeps the list. A family the list lacks is
//   shown as an extra entry rather than lost.
// - FontStyleSelector: a plain pop-up for the font section's styles.
//
// The families come from the font database once per process ("System Font"
// first, names starting with "." left out); warming them up on the thread
// pool when an inspector is made keeps the first font section quick.
//
// Main thread only, except the family list, which any thread may compute.

#include <QComboBox>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace vorn::inspector {

class EnumPropertyInput : public QWidget {
    Q_OBJECT

public:
    using Case = std::pair<QString, QVariant>;

    EnumPropertyInput(const QString& label, std::vector<Case> cases, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<QVariant> value() const { return m_value; }
    // Selects the case's item (an unknown value or none selects nothing).
    void setValue(const std::optional<QVariant>& value);
    [[nodiscard]] QComboBox* popup() const { return m_popup; }
    [[nodiscard]] QLabel* labelView() const { return m_label; }

Q_SIGNALS:
    void valueChosen(const QVariant& value);

private:
    std::vector<Case> m_cases;
    std::optional<QVariant> m_value;
    QLabel* m_label = nullptr;
    QComboBox* m_popup = nullptr;
};

class StringListInput : public QWidget {
    Q_OBJECT

public:
    explicit StringListInput(const QStringList& options, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<QString> value() const { return m_value; }
    void setOptions(const QStringList& options);
    [[nodiscard]] QComboBox* popup() const { return m_popup; }

Q_SIGNALS:
    void selectionChosen(const QString& value);

private:
    std::optional<QString> m_value;
    QComboBox* m_popup = nullptr;
};

class FontFamilySelector : public QComboBox {
    Q_OBJECT

public:
    explicit FontFamilySelector(QStringList names, QWidget* parent = nullptr);

    [[nodiscard]] bool isMenuPopulated() const { return m_populated; }
    [[nodiscard]] std::optional<QString> value() const { return m_value; }
    void setValue(const QString& name);
    void showPopup() override;

Q_SIGNALS:
    void familyChosen(const QString& name);

private:
    void addFamily(const QString& name);

    QStringList m_names;
    bool m_populated = false;
    std::optional<QString> m_value;
};

class FontStyleSelector : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;
};

// "System Font", then the installed families; computed once per process.
[[nodiscard]] const QStringList& fontFamilyNames();
// Starts that computation on the thread pool and returns at once.
void prewarmFontFamilyNames();
// Whether the computation has been asked for, by a warm-up or a reader.
[[nodiscard]] bool fontFamilyNamesRequested();

} // namespace vorn::inspector

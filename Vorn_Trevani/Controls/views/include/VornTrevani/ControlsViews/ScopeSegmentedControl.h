#pragma once
// A row of text buttons of which exactly one is selected. The compact look
// switches between views of a panel (a profile's column kinds, an
// exploration sidebar's columns and structure); the rounded look is a
// segmented control for a choice in a form (the feedback form's category):
// the segments share the width equally inside one rounded bezel, the
// selected one in the accent colour. Clicking another button selects it and
// emits indexSelected; clicking the selected one changes nothing. Owners set
// selectedIndex when the choice changes by other means (no signal then; −1
// selects none, until the user chooses) and retitle a button in place with
// setTitle (a count).
//
// Main thread. Keyboard: Tab reaches the group, the arrow keys move the
// selection as in a radio group.

#include <QWidget>

#include <vector>

class QButtonGroup;
class QPushButton;

namespace vorn {

class ScopeSegmentedControl final : public QWidget {
    Q_OBJECT

public:
    enum class Look { compact, rounded };

    explicit ScopeSegmentedControl(const QStringList& titles, QWidget* parent = nullptr, Look look = Look::compact);

    [[nodiscard]] int selectedIndex() const noexcept { return m_selectedIndex; }
    void setSelectedIndex(int index);
    // Ignored for an index out of range.
    void setTitle(const QString& title, int index);
    [[nodiscard]] const std::vector<QPushButton*>& buttons() const noexcept { return m_buttons; }

signals:
    // The user chose another button.
    void indexSelected(int index);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The buttons' arrows: a button would move the focus with them as Tab.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Left or Right: the selection and the keyboard move; false for any
    // other key.
    bool moveByArrow(const QKeyEvent& event);
    void updateButtonStates();
    void choose(int index);

    Look m_look;
    int m_selectedIndex = 0;
    std::vector<QPushButton*> m_buttons;
};

} // namespace vorn

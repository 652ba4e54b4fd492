#pragma once
// Two small arrow buttons stacked at the end of a number field, up above
// down: each click asks its owner for one step (+1 or −1). They take no
// focus, so typing stays in the field.
//
// Main thread only.

#include <QWidget>

class QToolButton;

namespace vorn {

class StepperButtons : public QWidget {
    Q_OBJECT

public:
    explicit StepperButtons(QWidget* parent = nullptr);

    [[nodiscard]] QToolButton* upButton() const { return m_up; }
    [[nodiscard]] QToolButton* downButton() const { return m_down; }

Q_SIGNALS:
    // +1 for the up button, −1 for the down button.
    void stepped(int direction);

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace vorn

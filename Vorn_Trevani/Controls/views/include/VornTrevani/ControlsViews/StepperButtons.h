#pragma once
// Two small arrow buttons stacked at the end of a number field, up above
// down: each click asks its owner for one step (+1 or −1). They take no
// focus, so typing stays in the field. The arrows are chevrons, or the
// triangles ▲ and ▼ in a type half the field's size less 2 points.
//
// Main thread only.

#include <QWidget>

class QToolButton;

namespace vorn {

class StepperButtons : public QWidget {
    Q_OBJECT

public:
    enum class Arrows { chevrons, triangles };

    explicit StepperButtons(QWidget* parent = nullptr, Arrows arrows = Arrows::chevrons, double fieldFontSize = 12);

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

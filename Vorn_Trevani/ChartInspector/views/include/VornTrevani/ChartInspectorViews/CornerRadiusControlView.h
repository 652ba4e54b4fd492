#pragma once
// The four corner radii of a rectangle-like element: a uniform mode (a
// slider 0–500 and a field that set all four) and a per-corner mode (four
// fields marked ⌜ ⌝ ⌞ ⌟), switched by the link button in the header. It
// reports radiiChanged while the user drags or types and radiiCommitted when
// an edit ends; switching the mode is itself a commit. Values travel in the
// chart's order (top left, top right, bottom right, bottom left), each at
// least 0. setRadii shows radii from outside (per corner exactly when they
// differ) and reports nothing.
//
// Main thread only.

#include "VornTrevani/ChartInspector/CornerRadiusEditing.h"

#include <QWidget>

#include <array>

class QToolButton;

namespace vorn::inspector {

class CommittingSlider;
class NumberInputView;

class CornerRadiusControlView : public QWidget {
    Q_OBJECT

public:
    explicit CornerRadiusControlView(const chart::CornerRadii& radii, QWidget* parent = nullptr);

    void setRadii(const chart::CornerRadii& radii);
    [[nodiscard]] bool isPerCornerMode() const { return m_editing.isPerCornerMode(); }
    void toggleMode();

    [[nodiscard]] CommittingSlider* slider() const { return m_slider; }
    [[nodiscard]] NumberInputView* uniformInput() const { return m_uniform; }
    // In the chart's order: top left, top right, bottom right, bottom left.
    [[nodiscard]] NumberInputView* cornerInput(int corner) const { return m_corners[size_t(corner)]; }
    [[nodiscard]] QToolButton* modeToggleButton() const { return m_toggle; }
    [[nodiscard]] QWidget* uniformRow() const { return m_uniformRow; }
    [[nodiscard]] QWidget* cornerGrid() const { return m_cornerGrid; }

Q_SIGNALS:
    void radiiChanged(const vorn::chart::CornerRadii& radii);
    void radiiCommitted(const vorn::chart::CornerRadii& radii);

private:
    void showMode();
    void showValues();

    CornerRadiusEditing m_editing;
    QToolButton* m_toggle = nullptr;
    QWidget* m_uniformRow = nullptr;
    CommittingSlider* m_slider = nullptr;
    NumberInputView* m_uniform = nullptr;
    QWidget* m_cornerGrid = nullptr;
    std::array<NumberInputView*, 4> m_corners {};
};

} // namespace vorn::inspector

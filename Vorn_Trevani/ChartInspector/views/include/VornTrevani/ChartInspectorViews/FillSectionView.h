#pragma once
// The constant fill editor: a Solid/Gradient switch over either a solid row
// (colour well, six-digit hex field, opacity in percent) or a gradient block
// (gradient well, angle dial and field, horizontal and vertical flips). It
// keeps no fill of its own: it shows the fill it is given and reports every
// edit as a whole fill, fillEdited while the user works and fillCommitted
// when an edit ends (the closures given to configure are called alongside).
// The well's Step mode is not part of the fill.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorChannelSection.h"
#include "VornTrevani/ChartInspector/FillValue.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace vorn::inspector {

class ColorInputView;
class CommittingDial;
class GradientWellButton;
class HexInputView;
class NumberInputView;
class SegmentedControl;

class FillSectionView : public QWidget, public ConstantFillEditor {
    Q_OBJECT

public:
    explicit FillSectionView(const FillValue& fill, QWidget* parent = nullptr);

    // Shows the fill (reporting nothing) and takes the closures that later
    // edits are reported to.
    void configure(const FillValue& fill, std::function<void(const FillValue&)> onLive,
        std::function<void(const FillValue&)> onCommit) override;
    void setEditorVisible(bool visible) override { setVisible(visible); }

    [[nodiscard]] bool isGradient() const { return m_isGradient; }
    [[nodiscard]] SegmentedControl* fillTypeSegment() const { return m_type; }
    [[nodiscard]] ColorInputView* colorInput() const { return m_color; }
    [[nodiscard]] HexInputView* hexInput() const { return m_hex; }
    [[nodiscard]] NumberInputView* opacityInput() const { return m_opacity; }
    [[nodiscard]] GradientWellButton* gradientWell() const { return m_well; }
    [[nodiscard]] NumberInputView* angleInput() const { return m_angle; }
    [[nodiscard]] CommittingDial* angleDial() const { return m_dial; }
    [[nodiscard]] QPushButton* flipHorizontalButton() const { return m_flipHorizontal; }
    [[nodiscard]] QPushButton* flipVerticalButton() const { return m_flipVertical; }
    [[nodiscard]] QWidget* standardRow() const { return m_standardRow; }
    [[nodiscard]] QWidget* gradientRow() const { return m_gradientRow; }

Q_SIGNALS:
    void fillEdited(const vorn::inspector::FillValue& fill);
    void fillCommitted(const vorn::inspector::FillValue& fill);

private:
    void layOut();
    void connectSolidControls();
    void connectGradientControls();
    void load(const FillValue& fill);
    void showBlock();
    [[nodiscard]] FillValue solidFill() const;
    [[nodiscard]] FillValue gradientFill() const;
    void setAngle(double angle);
    void reportLive(const FillValue& fill);
    void reportCommit(const FillValue& fill);
    void flip(double angle);

    bool m_isGradient = false;
    std::function<void(const FillValue&)> m_onLive;
    std::function<void(const FillValue&)> m_onCommit;
    SegmentedControl* m_type = nullptr;
    QWidget* m_standardRow = nullptr;
    ColorInputView* m_color = nullptr;
    HexInputView* m_hex = nullptr;
    NumberInputView* m_opacity = nullptr;
    QWidget* m_gradientRow = nullptr;
    GradientWellButton* m_well = nullptr;
    CommittingDial* m_dial = nullptr;
    NumberInputView* m_angle = nullptr;
    QPushButton* m_flipHorizontal = nullptr;
    QPushButton* m_flipVertical = nullptr;
};

} // namespace vorn::inspector

#pragma once
// The panel of text on a chart: a text item, or an axis's title (the label
// of an axis, element "<axis>::label"), with the same controls — font and
// colour, the text, the two alignments, and the rotation — and, for a text
// item only, its placement: automatic or pinned, the pin picker and the pin
// guides.
//
// Colour, text, font and rotation preview while the user drags or types
// (one patch, or the axis drawn in place); the end of each edit commits one
// named undo step (rules in FreeItemEditRules.h); an edit that ends where
// it began records nothing and the preview gives way to the live chart.
// The text is stored as typed and shown as text.
//
// Loading a text item is the inspector kit's configureTextItemPanel (this
// panel is its TextItemPanelControls), followed by the placement controls.
//
// Main thread only.

#include "VornTrevani/ChartPanels/FreeItemEditRules.h"
#include "VornTrevani/ChartPanelsViews/FontSectionView.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/PositionPinControl.h"
#include "VornTrevani/ChartPanelsViews/RotationSectionView.h"

#include "VornTrevani/ChartInspector/TextItemPanelConfiguration.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QPointer>

#include <optional>
#include <string>
#include <variant>

namespace vorn::inspector {
class BoolInput;
class ColorInputView;
class InspectorControlsView;
class SegmentedControl;
class TextInputView;
} // namespace vorn::inspector

namespace vorn::panels {

class TextItemInspectorPanel final : public InspectorPanel, public inspector::TextItemPanelControls {
    Q_OBJECT

public:
    struct TextTarget {
        std::string itemId;
        friend bool operator==(const TextTarget&, const TextTarget&) = default;
    };
    struct AxisLabelTarget {
        std::string axisId;
        friend bool operator==(const AxisLabelTarget&, const AxisLabelTarget&) = default;
    };
    using Target = std::variant<TextTarget, AxisLabelTarget>;

    explicit TextItemInspectorPanel(QObject* parent = nullptr);

    // A text item; any other element changes nothing.
    void refresh(const chart::ChartItem& item) override;
    // The axis's title (no placement controls).
    void showAxisLabel(const chart::AxisItem& axis);

    [[nodiscard]] const std::optional<Target>& target() const { return m_target; }
    [[nodiscard]] FontSectionView* fontSection() const { return m_font.data(); }
    [[nodiscard]] RotationSectionView* rotationSection() const { return m_rotation.data(); }
    [[nodiscard]] inspector::ColorInputView* colorWell() const { return m_color.data(); }
    [[nodiscard]] inspector::TextInputView* textField() const { return m_text.data(); }
    [[nodiscard]] inspector::SegmentedControl* alignmentSegment() const { return m_alignment.data(); }
    [[nodiscard]] inspector::SegmentedControl* verticalAlignmentSegment() const { return m_verticalAlignment.data(); }
    [[nodiscard]] inspector::InspectorControlsView* positionBlock() const { return m_positionBlock.data(); }
    [[nodiscard]] inspector::SegmentedControl* positionModeSegment() const { return m_positionMode.data(); }
    [[nodiscard]] PositionPinControl* pinControl() const { return m_pins.data(); }
    [[nodiscard]] inspector::BoolInput* guidesCheckbox() const { return m_guides.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* rotationSectionContainer() const { return m_rotationShell.data(); }

    // TextItemPanelControls
    void setTarget(const std::string& itemId) override;
    void loadFont(const chart::Font& font) override;
    void showColor(const chart::Color& color) override;
    void showText(const QString& text) override;
    void selectAlignmentSegments(int horizontal, int vertical) override;
    void setPositionBlockHidden(bool hidden) override;
    void showRotation(double degrees, int wholeDegrees) override;
    void setRotationSectionShown(bool shown) override;

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    inspector::CollapsibleSectionView* makeFontSection();
    inspector::CollapsibleSectionView* makeContentSection();
    inspector::CollapsibleSectionView* makeAlignmentSection();
    inspector::CollapsibleSectionView* makeRotationSection();
    // The element the target names, looked up afresh; none when it went or
    // changed kind.
    [[nodiscard]] const chart::TextItem* currentText() const;
    [[nodiscard]] const chart::AxisItem* currentAxis() const;
    [[nodiscard]] std::optional<std::string> targetId() const;
    void commit(const std::optional<MarkEdit>& edit);
    // An edit ended with nothing to record: the chart as it is, reloaded.
    void abandon();
    void colorPreviewed(const chart::Color& color);
    void colorCommitted(const chart::Color& color);
    void textTyped(const QString& text);
    void textEnded(const QString& text);
    void alignmentPicked(int segment, bool vertical);
    void fontPreviewed(const chart::Font& font);
    void fontCommitted(const chart::Font& font);
    void rotationPreviewed(double degrees);
    void rotationCommitted(double degrees);

    std::optional<Target> m_target;
    QPointer<FontSectionView> m_font;
    QPointer<RotationSectionView> m_rotation;
    QPointer<inspector::ColorInputView> m_color;
    QPointer<inspector::TextInputView> m_text;
    QPointer<inspector::SegmentedControl> m_alignment;
    QPointer<inspector::SegmentedControl> m_verticalAlignment;
    QPointer<inspector::InspectorControlsView> m_positionBlock;
    QPointer<inspector::SegmentedControl> m_positionMode;
    QPointer<PositionPinControl> m_pins;
    QPointer<inspector::BoolInput> m_guides;
    QPointer<inspector::CollapsibleSectionView> m_rotationShell;
};

} // namespace vorn::panels

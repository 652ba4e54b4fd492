#pragma once
// The panel of a rectangle item: its fill (a colour or a gradient), opacity,
// border colour and width, and four corner radii. Fill, opacity and corners
// preview while the user drags; every finished edit commits one named undo
// step (rules in ItemEditRules.h). The fill editor and the corner control
// are those of the mark panels.
//
// Main thread only.

#include "VornTrevani/ChartPanels/ItemEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>

#include <optional>
#include <string>

namespace vorn::panels {

class RectItemInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit RectItemInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& itemId() const { return m_itemId; }
    [[nodiscard]] inspector::FillSectionView* fillSection() const { return m_fill.data(); }
    // 0…100 for an opacity of 0…1.
    [[nodiscard]] inspector::CommittingSlider* opacitySlider() const { return m_opacity.data(); }
    [[nodiscard]] inspector::ColorInputView* borderColorWell() const { return m_borderColor.data(); }
    [[nodiscard]] inspector::NumberInputView* borderWidthInput() const { return m_borderWidth.data(); }
    [[nodiscard]] inspector::CornerRadiusControlView* cornerControl() const { return m_corners.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::RectItem* current() const;
    void commit(const std::optional<MarkEdit>& edit);

    std::optional<std::string> m_itemId;
    QPointer<inspector::FillSectionView> m_fill;
    QPointer<inspector::CommittingSlider> m_opacity;
    QPointer<inspector::ColorInputView> m_borderColor;
    QPointer<inspector::NumberInputView> m_borderWidth;
    QPointer<inspector::CornerRadiusControlView> m_corners;
};

} // namespace vorn::panels

#pragma once
// The panel of a legend as a whole: its layout, entry order and entry
// limit; its anchor on the chart; its frame (background and border colours,
// corner radius, padding). Each edit reads the legend afresh from the live
// chart and commits one named undo step (rules in ItemEditRules.h); the two
// colours preview while the user drags. Picking the anchor the legend
// already has records nothing. The legend's title, symbols, labels and
// gradient bar are the legend part panel's.
//
// Main thread only.

#include "VornTrevani/ChartPanels/ItemEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QComboBox>
#include <QPointer>

#include <optional>
#include <string>

namespace vorn::panels {

class LegendItemInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit LegendItemInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& itemId() const { return m_itemId; }
    [[nodiscard]] inspector::SegmentedControl* layoutSegment() const { return m_layout.data(); }
    [[nodiscard]] QComboBox* orderPopUp() const { return m_order.data(); }
    [[nodiscard]] inspector::NumberInputView* maxEntriesInput() const { return m_maxEntries.data(); }
    [[nodiscard]] inspector::AnchorGridControl* anchorControl() const { return m_anchor.data(); }
    [[nodiscard]] inspector::BoolInput* backgroundToggle() const { return m_backgroundToggle.data(); }
    [[nodiscard]] QWidget* fillColorBlock() const { return m_fillBlock.data(); }
    [[nodiscard]] inspector::ColorInputView* fillColorWell() const { return m_fillColor.data(); }
    [[nodiscard]] inspector::BoolInput* borderToggle() const { return m_borderToggle.data(); }
    [[nodiscard]] QWidget* borderColorBlock() const { return m_borderBlock.data(); }
    [[nodiscard]] inspector::ColorInputView* borderColorWell() const { return m_borderColor.data(); }
    [[nodiscard]] inspector::NumberInputView* cornerRadiusInput() const { return m_cornerRadius.data(); }
    [[nodiscard]] inspector::NumberInputView* paddingInput() const { return m_padding.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::LegendItem* current() const;
    void preview(const std::optional<MarkEdit>& edit);
    void commit(const std::optional<MarkEdit>& edit);

    std::optional<std::string> m_itemId;
    QPointer<inspector::SegmentedControl> m_layout;
    QPointer<QComboBox> m_order;
    QPointer<inspector::NumberInputView> m_maxEntries;
    QPointer<inspector::AnchorGridControl> m_anchor;
    QPointer<inspector::BoolInput> m_backgroundToggle;
    QPointer<inspector::InspectorControlsView> m_fillBlock;
    QPointer<inspector::ColorInputView> m_fillColor;
    QPointer<inspector::BoolInput> m_borderToggle;
    QPointer<inspector::InspectorControlsView> m_borderBlock;
    QPointer<inspector::ColorInputView> m_borderColor;
    QPointer<inspector::NumberInputView> m_cornerRadius;
    QPointer<inspector::NumberInputView> m_padding;
};

} // namespace vorn::panels

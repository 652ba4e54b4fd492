#pragma once
// The panel of a whole axis: its scale (linear, log, time, band, ordinal,
// point) and, for the continuous scales, its domain — Automatic, Nice
// Numbers, or a manual Minimum and Maximum. Every edit is one named undo
// step; nothing is previewed. The rows are built once and only their
// values and visibility follow the axis, so the focus stays where it is
// across the refresh a commit brings.
//
// A bound the page could not draw (a zero span, 0 or below on a log scale)
// is refused and the input shows the stored one again (rules in
// AxisEditRules.h). An item of another type leaves the panel as it was.
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartPanels/AxisEditRules.h"

#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QComboBox>
#include <QPointer>

#include <optional>
#include <string>

namespace vorn::panels {

class AxisItemInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit AxisItemInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& itemId() const { return m_itemId; }
    [[nodiscard]] QComboBox* scalePopUp() const { return m_scalePopUp.data(); }
    [[nodiscard]] inspector::InspectorControlsView* automaticBlock() const { return m_automaticBlock.data(); }
    [[nodiscard]] inspector::InspectorControlsView* niceBlock() const { return m_niceBlock.data(); }
    [[nodiscard]] inspector::InspectorControlsView* manualBlock() const { return m_manualBlock.data(); }
    [[nodiscard]] inspector::BoolInput* automaticToggle() const { return m_automaticToggle.data(); }
    [[nodiscard]] inspector::BoolInput* niceToggle() const { return m_niceToggle.data(); }
    [[nodiscard]] inspector::NumberInputView* minInput() const { return m_minInput.data(); }
    [[nodiscard]] inspector::NumberInputView* maxInput() const { return m_maxInput.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::AxisItem* current() const;
    [[nodiscard]] AxisRangeHints hints() const;
    void load(const chart::AxisItem& axis);
    // Commits the edit; a refused or unchanged one shows the stored axis again.
    void commit(const std::optional<MarkEdit>& edit);

    std::optional<std::string> m_itemId;
    QPointer<QComboBox> m_scalePopUp;
    QPointer<inspector::InspectorControlsView> m_automaticBlock;
    QPointer<inspector::InspectorControlsView> m_niceBlock;
    QPointer<inspector::InspectorControlsView> m_manualBlock;
    QPointer<inspector::BoolInput> m_automaticToggle;
    QPointer<inspector::BoolInput> m_niceToggle;
    QPointer<inspector::NumberInputView> m_minInput;
    QPointer<inspector::NumberInputView> m_maxInput;
    bool m_loading = false;
};

} // namespace vorn::panels

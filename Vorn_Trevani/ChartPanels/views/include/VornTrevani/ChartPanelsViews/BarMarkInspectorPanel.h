#pragma once
// The panel of a bar mark: its fill (a colour, a gradient or a scale bound
// to a column), its border (colour, width, dash and gap) and its corners.
// Drags and typing preview on the page; the end of an edit commits one
// named undo step (the rules are in MarkEditRules.h). Width, Dash and Gap
// preview while typed, as a line's do.
//
// Main thread only.

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "ChartSpec/Items/BarMark.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>

namespace vorn::panels {

class BarMarkInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit BarMarkInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& markId() const noexcept { return m_markId; }
    [[nodiscard]] ColorChannelSectionView* fillChannel() const { return m_fillChannel.data(); }
    [[nodiscard]] inspector::ColorInputView* borderColorWell() const { return m_borderColorWell.data(); }
    [[nodiscard]] inspector::NumberInputView* widthInput() const { return m_widthInput.data(); }
    [[nodiscard]] inspector::NumberInputView* dashInput() const { return m_dashInput.data(); }
    [[nodiscard]] inspector::NumberInputView* gapInput() const { return m_gapInput.data(); }
    [[nodiscard]] inspector::CornerRadiusControlView* cornerControl() const { return m_cornerControl.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    // The bar being edited as the live chart holds it; none once it is gone.
    [[nodiscard]] const chart::BarMark* currentBar() const;
    void commitEdit(const std::optional<MarkEdit>& edit);
    void abandonEdit();
    [[nodiscard]] std::optional<inspector::ScaleEditors> fillScaleEditors();

    std::optional<std::string> m_markId;
    QPointer<ColorChannelSectionView> m_fillChannel;
    QPointer<inspector::ColorInputView> m_borderColorWell;
    QPointer<inspector::NumberInputView> m_widthInput;
    QPointer<inspector::NumberInputView> m_dashInput;
    QPointer<inspector::NumberInputView> m_gapInput;
    QPointer<inspector::CornerRadiusControlView> m_cornerControl;
};

} // namespace vorn::panels

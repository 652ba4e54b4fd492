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
#include "VornTrevani/ChartPanelsViews/MarkInspectorPanel.h"

#include "ChartSpec/Items/BarMark.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>

namespace vorn::panels {

class BarMarkInspectorPanel final : public MarkInspectorPanel {
    Q_OBJECT

public:
    explicit BarMarkInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] ColorChannelSectionView* fillChannel() const { return m_fillChannel.data(); }
    [[nodiscard]] inspector::ColorInputView* borderColorWell() const { return m_border.colorWell.data(); }
    [[nodiscard]] inspector::NumberInputView* widthInput() const { return m_border.width.data(); }
    [[nodiscard]] inspector::NumberInputView* dashInput() const { return m_border.dash.data(); }
    [[nodiscard]] inspector::NumberInputView* gapInput() const { return m_border.gap.data(); }
    [[nodiscard]] inspector::CornerRadiusControlView* cornerControl() const { return m_cornerControl.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    QPointer<ColorChannelSectionView> m_fillChannel;
    StrokeRows m_border;
    QPointer<inspector::CornerRadiusControlView> m_cornerControl;
};

} // namespace vorn::panels

#pragma once
// The panel of an area mark: the line's panel (its outline — which may be
// absent — as the line's stroke, its opacity and curve) with the area's
// fill (a colour, a gradient or a scale bound to a column) added.
// Colour, width, dash, opacity and scale edits preview by one patch; the
// end of an edit commits one named undo step (rules in MarkEditRules.h).
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/StrokedMarkInspectorPanel.h"

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

namespace vorn::panels {

class AreaMarkInspectorPanel final : public StrokedMarkInspectorPanel {
    Q_OBJECT

public:
    explicit AreaMarkInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] ColorChannelSectionView* fillChannel() const { return m_fillChannel.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    QPointer<ColorChannelSectionView> m_fillChannel;
};

} // namespace vorn::panels

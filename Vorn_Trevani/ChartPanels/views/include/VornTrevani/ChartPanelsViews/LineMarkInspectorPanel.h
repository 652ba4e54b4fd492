#pragma once
// The panel of a line mark: its stroke (a constant colour with width, dash
// and gap, or a scale bound to a column with a width), its opacity
// (constant, or a range bound to a column) and its interpolation curve.
// Colour, width, dash, opacity and scale edits preview by one patch; the
// end of an edit commits one named undo step (rules in MarkEditRules.h).
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/StrokedMarkInspectorPanel.h"

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

namespace vorn::panels {

class LineMarkInspectorPanel final : public StrokedMarkInspectorPanel {
    Q_OBJECT

public:
    explicit LineMarkInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;
};

} // namespace vorn::panels

#pragma once
// The panel of a cell mark: its fill (a colour, a gradient or a scale bound
// to a column), its opacity (constant, or a range bound to a column) and its
// corners. Drags show the whole cell in place (a bound scale by its "fill"
// patch, the opacity by its "opacity" patch, as a line's); the end of an
// edit commits one named undo step (rules in MarkEditRules.h).
//
// Main thread only.

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/MarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"

#include <QPointer>

namespace vorn::panels {

class CellMarkInspectorPanel final : public MarkInspectorPanel {
    Q_OBJECT

public:
    explicit CellMarkInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] ColorChannelSectionView* fillChannel() const { return m_fillChannel.data(); }
    [[nodiscard]] OpacityChannelSectionView* opacityChannel() const { return m_opacity.data(); }
    [[nodiscard]] inspector::CornerRadiusControlView* cornerControl() const { return m_cornerControl.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    QPointer<ColorChannelSectionView> m_fillChannel;
    QPointer<OpacityChannelSectionView> m_opacity;
    QPointer<inspector::CornerRadiusControlView> m_cornerControl;
};

} // namespace vorn::panels

#pragma once
// The panel of an axis edge's grid lines (element "grid-<edge>"): colour,
// width and a dash-and-gap pattern of the first axis at that edge. Typing
// and dragging preview the axis; the end of an edit commits one named undo
// step (rules in ItemEditRules.h). An axis without a grid shows the default
// one, and its first edit gives it a grid. An edge of no known name, or one
// no axis sits at, shows the default grid and its edits do nothing.
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>

#include <optional>
#include <string>

namespace vorn::panels {

class GridInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit GridInspectorPanel(QObject* parent = nullptr);

    // Loads the grid the id names; an id that is no grid id changes nothing.
    void configure(const std::string& elementId);

    [[nodiscard]] std::optional<chart::AxisEdge> edge() const { return m_edge; }
    [[nodiscard]] inspector::ColorInputView* colorWell() const { return m_color.data(); }
    [[nodiscard]] inspector::NumberInputView* widthInput() const { return m_width.data(); }
    [[nodiscard]] inspector::NumberInputView* dashInput() const { return m_dash.data(); }
    [[nodiscard]] inspector::NumberInputView* gapInput() const { return m_gap.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::AxisItem* target() const;
    void load();
    void preview(const std::optional<MarkEdit>& edit);
    void commit(const std::optional<MarkEdit>& edit);

    std::optional<chart::AxisEdge> m_edge;
    QPointer<inspector::ColorInputView> m_color;
    QPointer<inspector::NumberInputView> m_width;
    QPointer<inspector::NumberInputView> m_dash;
    QPointer<inspector::NumberInputView> m_gap;
};

} // namespace vorn::panels

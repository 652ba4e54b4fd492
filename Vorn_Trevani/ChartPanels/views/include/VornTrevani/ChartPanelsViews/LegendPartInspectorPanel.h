#pragma once
// The panel of one part of a legend (element "<legend>::title", "::symbols",
// "::labels" or "::gradient"): a section of that part's rows, and the
// gradient bar's "Corners". Every configure builds the part's rows afresh
// from the legend as the live chart holds it — which is how a commit, an
// undo or a redo shows — and a rebuild for the element already shown puts
// the focus back on the row that had it, so Tab from row to row commits
// each and keeps going. The title text, the two colours and the corners
// preview while the user types or drags; every finished edit commits one
// named undo step (rules in ItemEditRules.h).
//
// An id that names no legend part, or a legend the chart does not hold,
// leaves the panel as it was.
//
// Main thread only.

#include "VornTrevani/ChartPanels/ElementId.h"
#include "VornTrevani/ChartPanels/ItemEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"

#include <QPointer>

#include <optional>
#include <string>

namespace vorn::panels {

class LegendPartInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit LegendPartInspectorPanel(QObject* parent = nullptr);

    void configure(const std::string& elementId);

    [[nodiscard]] const std::optional<std::string>& legendId() const { return m_legendId; }
    [[nodiscard]] std::optional<ElementPart> part() const { return m_part; }
    [[nodiscard]] inspector::CollapsibleSectionView* primarySection() const { return m_primary.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* cornersSection() const { return m_cornersShell.data(); }
    [[nodiscard]] inspector::CornerRadiusControlView* cornerControl() const { return m_corners.data(); }
    // The part's rows as last built.
    [[nodiscard]] inspector::InspectorControlsView* rows() const { return m_rows.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::LegendItem* current() const;
    inspector::InspectorControlsView* buildRows(const chart::LegendItem& legend, ElementPart part);
    void preview(const std::optional<MarkEdit>& edit);
    void commit(const std::optional<MarkEdit>& edit);

    std::optional<std::string> m_legendId;
    std::optional<ElementPart> m_part;
    bool m_rebuilding = false;
    QPointer<inspector::CollapsibleSectionView> m_primary;
    QPointer<inspector::CollapsibleSectionView> m_cornersShell;
    QPointer<inspector::CornerRadiusControlView> m_corners;
    QPointer<inspector::InspectorControlsView> m_rows;
};

} // namespace vorn::panels

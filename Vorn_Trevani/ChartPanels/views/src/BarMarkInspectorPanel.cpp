/*
 * Edits the fill, the border and the corners of a bar mark. makeSections() builds the controls and
 * ties them to the bar edit functions, and refresh() loads a bar's values into the same controls.
 * The sections must be built first, as refresh() uses their members without a null check.
 */
#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"

#include "MarkPanelSections.h"

#include "VornTrevani/Controls/SystemColors.h"

namespace vorn::panels {

using namespace chart;

BarMarkInspectorPanel::BarMarkInspectorPanel(QObject* parent)
    : MarkInspectorPanel(&holds<BarMark>, parent)
{
}

std::vector<inspector::CollapsibleSectionView*> BarMarkInspectorPanel::makeSections()
{
    auto* fills = fillSection<BarMark>(SolidFillPreview::colorPatch, &barFillEdit, m_fillChannel);

    auto* border = panelSection(tr("Border"), false);
    auto* rows = new inspector::InspectorControlsView;
    m_border = addStrokeRows<BarMark>(rows, systemColors::gray, {&barBorderColorEdit, &barBorderWidthEdit, &barDashEdit});
    border->setContentView(rows);

    auto* corners = cornerSection<BarMark>(&barCornersEdit, m_cornerControl);
    return {fills, border, corners};
}

void BarMarkInspectorPanel::refresh(const ChartItem& item)
{
    // A null result means there is no bar to show; the controls then keep their earlier values.
    const BarMark* bar = load<BarMark>(item);
    if (!bar)
        return;
    m_fillChannel->configure(bar->fill);
    showStroke(m_border, borderWellColor(bar->stroke), bar->strokeWidth, bar->dashArray);
    m_cornerControl->setRadii(bar->cornerRadius);
}

} // namespace vorn::panels

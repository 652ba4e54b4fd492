/*
 * Edits the fill, the opacity and the corners of a cell mark: makeSections() builds the controls
 * with their edit functions, and refresh() loads a cell into them, which needs the sections to
 * exist.
 */
#include "VornTrevani/ChartPanelsViews/CellMarkInspectorPanel.h"

#include "MarkPanelSections.h"

namespace vorn::panels {

using namespace chart;

CellMarkInspectorPanel::CellMarkInspectorPanel(QObject* parent)
    : MarkInspectorPanel(&holds<CellMark>, parent)
{
}

std::vector<inspector::CollapsibleSectionView*> CellMarkInspectorPanel::makeSections()
{
    auto* fills = fillSection<CellMark>(SolidFillPreview::wholeMark, &cellFillEdit, m_fillChannel);
    auto* opacity = opacitySection<CellMark>(true, &cellOpacityEdit, &cellOpacityRangeEdit, m_opacity);
    auto* corners = cornerSection<CellMark>(&cellCornersEdit, m_cornerControl);
    return {fills, opacity, corners};
}

void CellMarkInspectorPanel::refresh(const ChartItem& item)
{
    // Null when the item gives no cell; returning here leaves the controls untouched.
    const CellMark* cell = load<CellMark>(item);
    if (!cell)
        return;
    m_fillChannel->configure(cell->fill);
    m_opacity->configure(cell->opacity);
    m_cornerControl->setRadii(cell->cornerRadius);
}

} // namespace vorn::panels

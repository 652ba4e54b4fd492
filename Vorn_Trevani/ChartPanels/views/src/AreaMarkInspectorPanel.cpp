/*
 * Puts the panel of an area mark together from shared sections for stroke, fill, opacity and
 * curve, each given the area's own edit functions, and loads them from the mark in refresh().
 * makeSections() hands m_fillChannel to the fill section, and refresh() configures the fill
 * through it.
 */
#include "VornTrevani/ChartPanelsViews/AreaMarkInspectorPanel.h"

#include "MarkPanelSections.h"

namespace vorn::panels {

using namespace chart;

AreaMarkInspectorPanel::AreaMarkInspectorPanel(QObject* parent)
    : StrokedMarkInspectorPanel(&holds<AreaMark>, parent)
{
}

std::vector<inspector::CollapsibleSectionView*> AreaMarkInspectorPanel::makeSections()
{
    // The outline, which may be absent, edits as a line's stroke.
    auto* stroke = makeStrokeSection<AreaMark>({&areaStrokeColorEdit, &areaStrokeWidthEdit, &areaDashEdit});
    auto* fills = fillSection<AreaMark>(SolidFillPreview::colorPatch, &areaFillEdit, m_fillChannel);
    auto* opacity = makeOpacitySection<AreaMark>(&areaOpacityEdit, &areaOpacityRangeEdit);
    auto* curve = makeCurveSection<AreaMark>(&areaCurveEdit);
    return {stroke, fills, opacity, curve};
}

void AreaMarkInspectorPanel::refresh(const ChartItem& item)
{
    const AreaMark* area = load<AreaMark>(item);
    if (!area)
        return;
    // Null both for an area without an outline and for an outline whose colour is not bound to a
    // field.
    const auto* field = area->stroke ? std::get_if<ColorBinding::Field>(&area->stroke->binding) : nullptr;
    showStroke(field, areaWellColor(area->stroke), area->strokeWidth, area->dashArray);
    m_fillChannel->configure(area->fill);
    showOpacityAndCurve(area->opacity, area->curve);
}

} // namespace vorn::panels

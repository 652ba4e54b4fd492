/*
 * Fits the shared stroked-mark panel to line marks: the constructor passes the kind test,
 * makeSections passes the edit rules for stroke, opacity and curve, and refresh fills the controls
 * those sections created.
 */
#include "VornTrevani/ChartPanelsViews/LineMarkInspectorPanel.h"

#include "MarkPanelSections.h"

namespace vorn::panels {

using namespace chart;

LineMarkInspectorPanel::LineMarkInspectorPanel(QObject* parent)
    : StrokedMarkInspectorPanel(&holds<LineMark>, parent)
{
}

std::vector<inspector::CollapsibleSectionView*> LineMarkInspectorPanel::makeSections()
{
    auto* stroke = makeStrokeSection<LineMark>({&lineStrokeColorEdit, &lineStrokeWidthEdit, &lineDashEdit});
    auto* opacity = makeOpacitySection<LineMark>(&lineOpacityEdit, &lineOpacityRangeEdit);
    auto* curve = makeCurveSection<LineMark>(&lineCurveEdit);
    return {stroke, opacity, curve};
}

void LineMarkInspectorPanel::refresh(const ChartItem& item)
{
    const LineMark* line = load<LineMark>(item);
    if (!line)
        return;
    // get_if gives null when the stroke is not bound to a field, so the pointer also says which
    // case is shown.
    showStroke(std::get_if<ColorBinding::Field>(&line->stroke.binding), lineWellColor(line->stroke), line->strokeWidth,
        line->dashArray);
    showOpacityAndCurve(line->opacity, line->curve);
}

} // namespace vorn::panels

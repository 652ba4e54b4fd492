/*
 * Shows a mark's stroke in one of two blocks, one for a constant colour and one for a colour bound
 * to a data column, and passes opacity and curve to their own controls.
 */
#include "VornTrevani/ChartPanelsViews/StrokedMarkInspectorPanel.h"

#include "MarkPanelSections.h"

namespace vorn::panels {

using namespace chart;

QWidget* StrokedMarkInspectorPanel::constantStrokeBlock() const
{
    return m_constantBlock.data();
}

QWidget* StrokedMarkInspectorPanel::fieldStrokeBlock() const
{
    return m_fieldBlock.data();
}

void StrokedMarkInspectorPanel::showStroke(const ColorBinding::Field* field, const Color& color, double width,
    const std::vector<double>& dashArray)
{
    const bool bound = field != nullptr;
    m_constantBlock->setVisible(!bound);
    m_fieldBlock->setVisible(bound);
    // A null field means a constant colour, which the base class loads.
    if (!field) {
        MarkInspectorPanel::showStroke(m_constant, color, width, dashArray);
        return;
    }
    m_fieldWidth->setValue(finiteClamped(width, 0, 100));
    const QString column = QString::fromStdString(field->name);
    // When scaleEditors returns nothing, the editors already set stay in place.
    if (auto editors = scaleEditors(InspectorSectionBuilder::ColorTarget::stroke))
        m_dataBacked->setEditors(std::move(*editors));
    const QPointer<StrokedMarkInspectorPanel> self(this);
    // The column name is captured by copy because the action can run long after the field pointer
    // has gone.
    m_dataBacked->setRevealAction([self, column] {
        if (self)
            self->revealColumn(column);
    });
    m_dataBacked->setBoundExtent(delegate() ? delegate()->columnExtent(column) : std::nullopt);
    m_dataBacked->setColumnLabel(column);
    // Ordinal scales list their categories; other kinds are shown as a ramp.
    if (field->scale.kind == ColorScaleKind::ordinal)
        m_dataBacked->showCategoryList(field->scale);
    else
        m_dataBacked->showRamp(field->scale);
}

void StrokedMarkInspectorPanel::showOpacityAndCurve(const NumberBinding& opacity, CurveType curve)
{
    m_opacity->configure(opacity);
    m_curve->showCurve(curve);
}

} // namespace vorn::panels

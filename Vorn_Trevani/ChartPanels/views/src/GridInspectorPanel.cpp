/*
 * Edits the color, width and dash pattern of the grid lines belonging to one chart edge.
 * configure() picks the edge from an element id, and target() looks its axis up in the live chart
 * each time it is needed. Each input builds an optional edit from that axis, which goes to
 * preview() while the user is still changing it and to commit() at the end. An empty edit in
 * commit() takes back what was previewed and reloads the fields.
 */
#include "VornTrevani/ChartPanelsViews/GridInspectorPanel.h"

#include "ItemPanelRows.h"
#include "VornTrevani/ChartPanels/ElementId.h"
#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/Controls/SystemColors.h"

namespace vorn::panels {

using namespace chart;

GridInspectorPanel::GridInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> GridInspectorPanel::makeSections()
{
    auto* stroke = panelSection(tr("Stroke"), false);
    auto* rows = new inspector::InspectorControlsView;
    // The callbacks are stored in the rows, so they hold a guarded pointer and do nothing once the
    // panel is gone or the axis cannot be found.
    const QPointer<GridInspectorPanel> self(this);
    m_color = rows->addColorRow(tr("Color"), systemColors::gray, true,
        [self](const Color& color) {
            if (const AxisItem* axis = self ? self->target() : nullptr)
                self->preview(gridColorEdit(*axis, color));
        },
        [self](const Color& color) {
            if (const AxisItem* axis = self ? self->target() : nullptr)
                self->commit(gridColorEdit(*axis, color));
        });
    rows->addSeparator();
    // The value passed in is ignored because dash and gap are written as a pair, whichever of them
    // changed. The inputs are reached through self when the callback runs, as m_dash and m_gap are
    // not set until further down.
    auto dashLive = [self](double) {
        if (const AxisItem* axis = self ? self->target() : nullptr)
            self->preview(gridDashEdit(*axis, self->m_dash->value(), self->m_gap->value()));
    };
    auto dashCommit = [self](double) {
        if (const AxisItem* axis = self ? self->target() : nullptr)
            self->commit(gridDashEdit(*axis, self->m_dash->value(), self->m_gap->value()));
    };
    const auto inputs = rows->addNumberFieldsRow({
        {tr("Width"), tr("pt"), 0, 100, 0.5, 0,
            [self](double value) {
                if (const AxisItem* axis = self ? self->target() : nullptr)
                    self->preview(gridWidthEdit(*axis, value));
            },
            [self](double value) {
                if (const AxisItem* axis = self ? self->target() : nullptr)
                    self->commit(gridWidthEdit(*axis, value));
            }},
        {tr("Dash"), tr("pt"), 0, 100, 1, 0, dashLive, dashCommit},
        {tr("Gap"), tr("pt"), 0, 100, 1, 0, dashLive, dashCommit},
    });
    // The indexes follow the order of the fields in the list above.
    m_width = inputs[0];
    m_dash = inputs[1];
    m_gap = inputs[2];
    for (auto* input : inputs)
        connect(input, &inspector::NumberInputView::editAbandoned, this, [this] {
            // An empty edit makes commit() drop the preview. Outside a live phase there is nothing
            // to drop.
            if (isInLivePhase())
                commit(std::nullopt);
        });
    stroke->setContentView(rows);
    return {stroke};
}

void GridInspectorPanel::configure(const std::string& elementId)
{
    const ElementId parsed = parseElementId(elementId);
    // An id of another kind leaves the panel on the edge it had.
    if (parsed.kind != ElementIdKind::grid)
        return;
    m_edge = parsed.edge;
    load();
}

// Null without a delegate, a live chart or a matching axis. The result belongs to the chart, so
// callers fetch it afresh and do not keep it.
const AxisItem* GridInspectorPanel::target() const
{
    if (!delegate() || !delegate()->liveChart())
        return nullptr;
    return gridAxis(*delegate()->liveChart(), m_edge);
}

void GridInspectorPanel::load()
{
    // The inputs used below are created in makeSections(), so the sections have to exist first.
    sections();
    const Grid grid = shownGrid(target());
    m_color->setValue(grid.color);
    m_width->setValue(grid.width);
    const DashFields dashes = dashFields(grid.dashArray);
    m_dash->setValue(dashes.dash);
    m_gap->setValue(dashes.gap);
}

void GridInspectorPanel::preview(const std::optional<MarkEdit>& edit)
{
    if (edit)
        previewItem(edit->item);
}

void GridInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    // A real change is committed with its patch and action name and returns before the reload
    // below.
    if (edit) {
        commitItem(edit->item, edit->patch, edit->actionName);
        return;
    }
    // Back where it began: what the drag or typing showed is taken back.
    if (const AxisItem* axis = target(); axis && isInLivePhase())
        endLivePhase(axis->id());
    // Also runs outside a live phase, so the fields return to what the chart holds.
    load();
}

} // namespace vorn::panels

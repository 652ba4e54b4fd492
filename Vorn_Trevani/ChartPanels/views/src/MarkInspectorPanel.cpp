/*
 * Finds the mark on show, previews changes to it, and records or drops them on behalf of the mark
 * panels. The mark is kept as an id and looked up again when needed, so a handler that fires late
 * does not work on a stale pointer. A control in motion sends live patches through previewPatch;
 * the closing edit goes through commitEdit, which ends the live phase when there is nothing to
 * record.
 */
#include "VornTrevani/ChartPanelsViews/MarkInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

namespace vorn::panels {

using namespace chart;

MarkInspectorPanel::MarkInspectorPanel(KindTest isOwnKind, QObject* parent)
    : InspectorPanel(parent)
    , m_isOwnKind(isOwnKind)
{
}

const ChartItem* MarkInspectorPanel::currentItem() const
{
    if (!m_markId)
        return nullptr;
    const ChartItem* item = chartItem(*m_markId);
    // An id that now names an item of another kind counts as no item, so callers may rely on the
    // kind.
    return item && m_isOwnKind(*item) ? item : nullptr;
}

void MarkInspectorPanel::previewPatch(const std::function<PropertyPatch(const std::string& id)>& make)
{
    if (m_markId && currentItem())
        sendLivePatch(make(*m_markId));
}

// An empty edit still has to end the live phase, or a preview already sent would stay in effect.
void MarkInspectorPanel::commitEdit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else
        abandonEdit();
}

void MarkInspectorPanel::abandonEdit()
{
    if (m_markId)
        endLivePhase(*m_markId);
}

std::optional<inspector::ScaleEditors> MarkInspectorPanel::scaleEditors(InspectorSectionBuilder::ColorTarget target)
{
    if (!m_markId)
        return std::nullopt;
    // The editors are handed out and may be called after the panel is gone, hence the guarded
    // pointer and the fresh lookup in both callbacks.
    const QPointer<MarkInspectorPanel> self(this);
    inspector::ScaleEditors editors;
    editors.preview = [self, target](const InspectorSectionBuilder::ScaleTransform& transform) {
        const ChartItem* current = self ? self->currentItem() : nullptr;
        if (!current)
            return;
        const auto edit = InspectorSectionBuilder::colorScaleEdit(*current, target, transform);
        if (edit && edit->patch)
            self->sendLivePatch(*edit->patch);
    };
    editors.commit = [self, target](const InspectorSectionBuilder::ScaleTransform& transform, const QString& actionName) {
        const ChartItem* live = self ? self->currentItem() : nullptr;
        if (!live)
            return;
        // A copy: the commit replaces the item the pointer reads.
        const ChartItem current = *live;
        const auto edit = InspectorSectionBuilder::colorScaleEdit(current, target, transform);
        if (!edit || edit->item == current) {
            self->abandonEdit(); // the same scale again records nothing
            return;
        }
        self->commitItem(edit->item, edit->patch, actionName);
    };
    return editors;
}

void MarkInspectorPanel::showStroke(const StrokeRows& rows, const Color& color, double width,
    const std::vector<double>& dashArray)
{
    rows.colorWell->setValue(color);
    // Held to the same 0 to 100 the width field accepts, so a stored 250 shows as 100.
    rows.width->setValue(finiteClamped(width, 0, 100));
    const DashFields dash = dashFields(dashArray);
    rows.dash->setValue(dash.dash);
    rows.gap->setValue(dash.gap);
}

void MarkInspectorPanel::previewStrokeWidth(double width)
{
    previewPatch([width](const std::string& id) { return PropertyPatch::strokeWidth(id, width); });
}

void MarkInspectorPanel::previewDash(const StrokeRows& rows)
{
    if (!rows.dash || !rows.gap)
        return;
    // A dash array is made from both lengths, so a change to one field has to carry the other's
    // present value with it.
    const double dash = rows.dash->value();
    const double gap = rows.gap->value();
    previewPatch([dash, gap](const std::string& id) { return PropertyPatch::dashArray(id, dashArrayFor(dash, gap)); });
}

} // namespace vorn::panels

/*
 * Edits a whole annotation in three sections: the style of its area or line, the values it is
 * anchored at, and its interaction flags. refresh() copies the item, builds the rows anew and puts
 * the focus back. The rows' callbacks fetch the annotation again through current(), make an edit
 * from it and hand it to commit(). Colour and opacity are sent as live patches while they move,
 * and a commit without an edit ends that live phase.
 */
#include "VornTrevani/ChartPanelsViews/AnnotationItemInspectorPanel.h"

#include "AnnotationPanelRows.h"
#include "ItemPanelRows.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"

#include <QScopedValueRollback>
#include "VornTrevani/ControlsViews/DatePickerField.h"

#include <limits>

namespace vorn::panels {

using namespace chart;

AnnotationItemInspectorPanel::AnnotationItemInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> AnnotationItemInspectorPanel::makeSections()
{
    m_style = panelSection(tr("Style"), true);
    m_values = panelSection(tr("Range of Values"), true);
    m_interactivity = panelSection(tr("Interactivity"), true);
    return {m_style, m_values, m_interactivity};
}

void AnnotationItemInspectorPanel::refresh(const ChartItem& item)
{
    const auto* annotation = item.as<AnnotationItem>();
    if (!annotation)
        return;
    sections();
    // Makes commit() ignore edits that end while the old rows go; m_itemId may already name
    // another annotation then, and the old value would land on it.
    const QScopedValueRollback rebuilding(m_rebuilding, true);
    // The rows on show now, read before they are replaced. The focus travels as one index over the
    // list, so the order style, values, interaction has to match the list given to restoreFocus()
    // at the end.
    const std::vector<QPointer<QWidget>> before {m_styleRows, m_valueRows, m_interactionRows};
    const std::optional<size_t> focused = m_itemId == annotation->id() ? focusedControl(before) : std::nullopt;

    // The item may be the live chart's own: the rows are built from a copy.
    const AnnotationItem shown = *annotation;
    m_itemId = shown.id();
    const bool isLine = shown.geometry.kind() == AnnotationKind::line;
    m_style->setTitle(isLine ? tr("Style") : tr("Background Style"));
    m_values->setTitle(isLine ? tr("Value") : tr("Range of Values"));
    m_styleRows = buildStyleRows(shown);
    m_style->setContentView(m_styleRows);
    m_valueRows = buildValueRows(shown);
    m_values->setContentView(m_valueRows);
    m_interactionRows = buildInteractionRows(shown);
    m_interactivity->setContentView(m_interactionRows);

    if (focused)
        restoreFocus({m_styleRows, m_valueRows, m_interactionRows}, focused);
}

inspector::InspectorControlsView* AnnotationItemInspectorPanel::buildStyleRows(const AnnotationItem& item)
{
    auto* rows = new inspector::InspectorControlsView;
    // The callbacks stay with the rows after this call returns; the guarded pointer turns null
    // when the panel is destroyed, and a late signal then does nothing.
    const QPointer<AnnotationItemInspectorPanel> self(this);
    auto current = [self]() -> const AnnotationItem* { return self ? self->current() : nullptr; };
    auto commit = [self](const std::optional<MarkEdit>& edit) {
        if (self)
            self->commit(edit);
    };
    // An area sets only the fill and the opacity, a line sets the others and the opacity. Clearing
    // first keeps controls of the kind shown before from being left in these members; m_opacity is
    // set on both paths.
    m_lineColor = nullptr;
    m_lineWidth = m_dash = m_gap = nullptr;
    m_fill = nullptr;
    if (const auto area = annotationArea(item)) {
        // An area without a fill of its own is shown as fully transparent rather than left without
        // a row.
        m_fill = rows->addColorRow(tr("Fill"), area->fill.value_or(Color::srgb(0, 0, 0, 0)), true,
            [self](const Color& color) {
                if (self && self->m_itemId)
                    self->sendLivePatch(PropertyPatch::fillColor(*self->m_itemId, color));
            },
            [current, commit](const Color& color) {
                if (const AnnotationItem* shown = current())
                    commit(annotationAreaFillEdit(*shown, color));
            });
        inspector::CommittingSlider* slider = addOpacityRow(rows, tr("Opacity"), area->opacity);
        m_opacity = slider;
        // Connected after addOpacityRow() has set the starting value, so that setting sends no
        // patch. A slider value of 45 is previewed as opacity 0.45.
        connect(slider, &QSlider::valueChanged, slider, [self](int value) {
            if (self && self->m_itemId)
                self->sendLivePatch(PropertyPatch::opacity(*self->m_itemId, double(value) / opacitySteps));
        });
        connect(slider, &inspector::CommittingSlider::editEnded, slider, [current, commit, slider] {
            if (const AnnotationItem* shown = current())
                commit(annotationAreaOpacityEdit(*shown, sliderOpacity(slider)));
        });
        // No edit is handed on, which takes commit() to the branch that ends the live phase and so
        // withdraws the preview.
        connect(slider, &inspector::CommittingSlider::editAbandoned, slider, [commit] { commit(std::nullopt); });
        return rows;
    }
    // An annotation without an area is edited through its own line, with the same rows the
    // component panel uses for a single line.
    const std::string key(ownLineKey);
    const AnnotationLineControls controls =
        addAnnotationLineRows(rows, this, current, key, annotationLineStyle(item, key), commit);
    m_lineColor = controls.color;
    m_lineWidth = controls.width;
    m_dash = controls.dash;
    m_gap = controls.gap;
    m_opacity = controls.opacity;
    return rows;
}

inspector::InspectorControlsView* AnnotationItemInspectorPanel::buildValueRows(const AnnotationItem& item)
{
    auto* rows = new inspector::InspectorControlsView;
    m_anchorInputs.clear();
    m_anchorDates.clear();
    // Either the delegate or its chart may be absent; the section then stays empty, and as both
    // maps were cleared above, the anchor lookups answer null.
    const auto* live = delegate() ? &delegate()->liveChart() : nullptr;
    if (!live || !*live)
        return rows;
    const QPointer<AnnotationItemInspectorPanel> self(this);
    for (const AnnotationAnchorRow& row : annotationAnchorRows(**live, item)) {
        // Copied because the callbacks run long after this row of the list is gone.
        const AnnotationAnchor anchor = row.anchor;
        if (row.isDate) {
            DatePickerField* field = rows->addDateRow(row.title, *anchorDate(row.value), true, [self, anchor](const QDate& date) {
                const AnnotationItem* shown = self ? self->current() : nullptr;
                if (!shown)
                    return;
                // The time of day the anchor had stays; the row shows only the day.
                double previous = 0;
                // The old value is looked up at the time of the edit, not taken from the built
                // row. An anchor at 14:30 on the 5th moved to the 7th thus hands anchorForDate()
                // the new day and the value that still holds 14:30.
                for (const AnnotationAnchorRow& now : annotationAnchorRows(*self->delegate()->liveChart(), *shown))
                    if (now.anchor == anchor)
                        previous = now.value;
                self->commit(annotationAnchorEdit(*shown, anchor, anchorForDate(date, previous)));
            });
            m_anchorDates[anchor] = field;
            continue;
        }
        // Typing previews nothing: the anchor moves when the edit ends.
        m_anchorInputs[anchor] = addNumberRow(rows, row.title,
            {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), false}, std::nullopt, row.value,
            [self, anchor](double value) {
                if (const AnnotationItem* shown = self ? self->current() : nullptr)
                    self->commit(annotationAnchorEdit(*shown, anchor, value));
            },
            {true});
    }
    return rows;
}

inspector::InspectorControlsView* AnnotationItemInspectorPanel::buildInteractionRows(const AnnotationItem& item)
{
    auto* rows = new inspector::InspectorControlsView;
    m_flags.clear();
    const QPointer<AnnotationItemInspectorPanel> self(this);
    const std::pair<AnnotationFlag, QString> flags[] = {
        {AnnotationFlag::snaps, tr("Snaps to Selection")},
        {AnnotationFlag::hoverable, tr("Hoverable")},
        {AnnotationFlag::selectable, tr("Selectable")},
    };
    for (const auto& entry : flags) {
        // Captured by value, since the array of flags ends with this call while the checkbox
        // callback lives on.
        const AnnotationFlag flag = entry.first;
        inspector::BoolInput* box = rows->addCheckboxRow(entry.second, annotationFlag(item, flag), true, [self, flag](bool on) {
            if (const AnnotationItem* shown = self ? self->current() : nullptr)
                self->commit(annotationFlagEdit(*shown, flag, on));
        });
        m_flags[flag] = box->checkbox();
    }
    return rows;
}

// Null for an anchor without a number row, which includes one shown as a date, and also for a
// field that has been deleted since.
inspector::NumberInputView* AnnotationItemInspectorPanel::anchorInput(AnnotationAnchor anchor) const
{
    const auto found = m_anchorInputs.find(anchor);
    return found == m_anchorInputs.end() ? nullptr : found->second.data();
}

DatePickerField* AnnotationItemInspectorPanel::anchorDateField(AnnotationAnchor anchor) const
{
    const auto found = m_anchorDates.find(anchor);
    return found == m_anchorDates.end() ? nullptr : found->second.data();
}

QCheckBox* AnnotationItemInspectorPanel::flagCheckbox(AnnotationFlag flag) const
{
    const auto found = m_flags.find(flag);
    return found == m_flags.end() ? nullptr : found->second.data();
}

// Asked anew for every edit, so that the edit starts from what the chart holds now and not from
// the copy the rows were built from. Null before the first refresh(), or when the id leads to no
// annotation.
const AnnotationItem* AnnotationItemInspectorPanel::current() const
{
    if (!m_itemId)
        return nullptr;
    const ChartItem* item = chartItem(*m_itemId);
    return item ? item->as<AnnotationItem>() : nullptr;
}

// Finished edits from the rows all end here. With an edit the item is committed; without one a
// live phase is ended if a drag has opened it, and otherwise nothing happens.
void AnnotationItemInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    if (m_rebuilding)
        return;
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else if (m_itemId && isInLivePhase())
        endLivePhase(*m_itemId);
}

} // namespace vorn::panels

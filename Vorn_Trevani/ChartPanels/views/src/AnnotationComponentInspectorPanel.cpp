/*
 * Shows the style rows for one line of an annotation and turns each finished edit into a change of
 * the chart item. configure() resolves an element id, remembers the annotation and the line key,
 * and builds new rows; their callbacks look the annotation up again through current() and end in
 * commit(). When an edit comes to nothing after a live preview, commit() ends the preview and has
 * the rows built again.
 */
#include "VornTrevani/ChartPanelsViews/AnnotationComponentInspectorPanel.h"

#include "AnnotationPanelRows.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"

#include <QScopedValueRollback>

namespace vorn::panels {

using namespace chart;

AnnotationComponentInspectorPanel::AnnotationComponentInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> AnnotationComponentInspectorPanel::makeSections()
{
    m_shell = panelSection(QString(), true);
    return {m_shell};
}

void AnnotationComponentInspectorPanel::configure(const std::string& elementId)
{
    if (!delegate() || !delegate()->liveChart())
        return;
    const auto target = annotationLineTarget(*delegate()->liveChart(), elementId);
    if (!target)
        return;
    sections();
    // An edit that ends while the rows are swapped is dropped by commit(): the ids below already
    // name the new line by then.
    const QScopedValueRollback rebuilding(m_rebuilding, true);
    // The focus is carried over only for the same line of the same annotation, so this has to be
    // read before the ids and m_rows are overwritten.
    const std::optional<size_t> focused = m_parentId == target->annotationId && m_lineKey == target->key
        ? focusedControl({m_rows})
        : std::nullopt;

    m_parentId = target->annotationId;
    m_lineKey = target->key;
    m_shell->setTitle(target->title);
    const AnnotationItem shown = *annotationIn(*delegate()->liveChart(), target->annotationId);
    auto* rows = new inspector::InspectorControlsView;
    const QPointer<AnnotationComponentInspectorPanel> self(this);
    const AnnotationLineControls controls = addAnnotationLineRows(
        rows, this, [self]() -> const AnnotationItem* { return self ? self->current() : nullptr; }, target->key,
        annotationLineStyle(shown, target->key),
        [self](const std::optional<MarkEdit>& edit) {
            if (self)
                self->commit(edit);
        });
    m_controls = {controls.color, controls.width, controls.dash, controls.gap, controls.opacity};
    m_rows = rows;
    m_shell->setContentView(rows);

    if (focused)
        restoreFocus({m_rows}, focused);
}

const AnnotationItem* AnnotationComponentInspectorPanel::current() const
{
    if (!m_parentId || !m_lineKey)
        return nullptr;
    const ChartItem* item = chartItem(*m_parentId);
    return item ? item->as<AnnotationItem>() : nullptr;
}

void AnnotationComponentInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    if (m_rebuilding)
        return;
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else if (m_parentId && m_lineKey && isInLivePhase()) {
        // What the drag showed is taken back, and so are the controls.
        endLivePhase(*m_parentId);
        // Puts the element id together again: annotation "a1" with key "k" gives "a1::comp::k".
        configure(*m_parentId + "::comp::" + *m_lineKey);
    }
}

} // namespace vorn::panels

/*
 * Edits the label of one annotation: its text, and two buttons that reset its position or delete
 * it. configure() resolves an element id to the annotation and builds the rows of both sections
 * from a copy; the callbacks fetch the annotation again through current() and pass an edit to
 * commit(). Nothing here previews, so commit() has no live phase to end and simply ignores a
 * missing edit.
 */
#include "VornTrevani/ChartPanelsViews/AnnotationLabelInspectorPanel.h"

#include "AnnotationPanelRows.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"

#include <QScopedValueRollback>

namespace vorn::panels {

using namespace chart;

AnnotationLabelInspectorPanel::AnnotationLabelInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> AnnotationLabelInspectorPanel::makeSections()
{
    m_content = panelSection(tr("Content"), true);
    m_position = panelSection(tr("Position"), true);
    return {m_content, m_position};
}

void AnnotationLabelInspectorPanel::configure(const std::string& elementId)
{
    if (!delegate() || !delegate()->liveChart())
        return;
    const auto target = annotationLabelTarget(*delegate()->liveChart(), elementId);
    if (!target)
        return;
    sections();
    const QScopedValueRollback rebuilding(m_rebuilding, true);
    // Must come before m_annotationId changes: the focus is kept only when the same annotation is
    // shown again, and the rows asked are still the old ones.
    const std::optional<size_t> focused =
        m_annotationId == *target ? focusedControl({m_contentRows, m_positionRows}) : std::nullopt;
    m_annotationId = *target;
    const AnnotationItem shown = *annotationIn(*delegate()->liveChart(), *target);
    const QPointer<AnnotationLabelInspectorPanel> self(this);

    auto* content = new inspector::InspectorControlsView;
    auto* row = new QWidget(content);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(tr("Text"), row);
    QFont font = label->font();
    font.setPointSizeF(11);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    m_text = new inspector::TextInputView(row);
    // The label is shown as typed (a line edit never reads markup).
    m_text->setText(QString::fromStdString(shown.label.value_or(std::string())));
    m_text->setAccessibleName(tr("Text"));
    label->setBuddy(m_text->inputTextField());
    layout->addWidget(m_text, 1);
    // Typing previews nothing: the label changes when the edit ends.
    connect(m_text, &inspector::TextInputView::editingEnded, m_text, [self](const QString& text) {
        if (const AnnotationItem* item = self ? self->current() : nullptr)
            self->commit(annotationLabelTextEdit(*item, text.toStdString()));
    });
    content->layout()->addWidget(row);

    auto* position = new inspector::InspectorControlsView;
    m_reset = position->addButton(annotationLabelResetTitle(shown), [self] {
        // At its default place already: nothing to record (the host shows
        // the label again after a commit, so the title follows).
        if (const AnnotationItem* item = self ? self->current() : nullptr)
            self->commit(annotationLabelResetEdit(*item));
    });
    m_delete = position->addButton(tr("Delete Label"), [self] {
        if (const AnnotationItem* item = self ? self->current() : nullptr)
            self->commit(annotationLabelDeleteEdit(*item));
    });

    // Set before restoreFocus(), which looks for the remembered index in the new rows; the order
    // content, position is the one used when the focus was read.
    m_contentRows = content;
    m_positionRows = position;
    m_content->setContentView(content);
    m_position->setContentView(position);
    if (focused)
        restoreFocus({m_contentRows, m_positionRows}, focused);
}

// Null before the first configure(), or when the id leads to no annotation; the callbacks then do
// nothing.
const AnnotationItem* AnnotationLabelInspectorPanel::current() const
{
    if (!m_annotationId)
        return nullptr;
    const ChartItem* item = chartItem(*m_annotationId);
    return item ? item->as<AnnotationItem>() : nullptr;
}

void AnnotationLabelInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    // A text edit that ends while configure() swaps the rows is dropped. m_annotationId already
    // names the new annotation at that point, so the old text would otherwise go to the wrong
    // label.
    if (m_rebuilding)
        return;
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
}

} // namespace vorn::panels

#pragma once
// The panel of an annotation's label (element "<annotation>::label"): its
// text ("Content"), and "Position" with a button that puts the label back
// at its default place ("Default Position" while it is there, "Reset to
// Default" once moved) and "Delete Label". The text commits when its edit
// ends and is shown as typed, never read as markup. "Default Position" on a
// label already at its default place records nothing (rules in
// AnnotationEditRules.h).
//
// Every configure builds the rows afresh; a configure for the label already
// shown puts the focus back on the row that had it. An id that names no
// label of an annotation the chart holds leaves the panel as it was.
//
// Main thread only.

#include "VornTrevani/ChartPanels/AnnotationEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>
#include <QPushButton>

#include <optional>
#include <string>

namespace vorn::panels {

class AnnotationLabelInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit AnnotationLabelInspectorPanel(QObject* parent = nullptr);

    void configure(const std::string& elementId);

    [[nodiscard]] const std::optional<std::string>& annotationId() const { return m_annotationId; }
    [[nodiscard]] inspector::CollapsibleSectionView* contentSection() const { return m_content.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* positionSection() const { return m_position.data(); }
    // The controls as last built.
    [[nodiscard]] inspector::TextInputView* textInput() const { return m_text.data(); }
    [[nodiscard]] QPushButton* resetButton() const { return m_reset.data(); }
    [[nodiscard]] QPushButton* deleteButton() const { return m_delete.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::AnnotationItem* current() const;
    void commit(const std::optional<MarkEdit>& edit);

    // While the rows are replaced: the old rows' fields, losing the focus
    // as they go, report ends of edits of values that are no longer shown.
    bool m_rebuilding = false;

    std::optional<std::string> m_annotationId;
    QPointer<inspector::CollapsibleSectionView> m_content;
    QPointer<inspector::CollapsibleSectionView> m_position;
    QPointer<QWidget> m_contentRows;
    QPointer<QWidget> m_positionRows;
    QPointer<inspector::TextInputView> m_text;
    QPointer<QPushButton> m_reset;
    QPointer<QPushButton> m_delete;
};

} // namespace vorn::panels

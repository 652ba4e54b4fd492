#pragma once
// The panel of one line of an annotation (element
// "<annotation>::comp::<key>": the line of a line annotation, a range's
// start or end line, a box's side): one section titled after the line
// ("Start Line", "Top" … "Line" for a line annotation's own) holding its
// colour, width, dash, gap and opacity. Colour and opacity preview while
// they move; every finished edit is one "Change Annotation Style" step
// (rules in AnnotationEditRules.h).
//
// Every configure builds the rows afresh from the annotation as the live
// chart holds it; a configure for the line already shown puts the focus
// back on the row that had it. An id that names no line of an annotation
// the chart holds leaves the panel as it was.
//
// Main thread only.

#include "VornTrevani/ChartPanels/AnnotationEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>

#include <optional>
#include <string>

namespace vorn::panels {

class AnnotationComponentInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit AnnotationComponentInspectorPanel(QObject* parent = nullptr);

    void configure(const std::string& elementId);

    [[nodiscard]] const std::optional<std::string>& parentId() const { return m_parentId; }
    [[nodiscard]] const std::optional<std::string>& lineKey() const { return m_lineKey; }
    [[nodiscard]] inspector::CollapsibleSectionView* section() const { return m_shell.data(); }
    // The line's rows as last built.
    [[nodiscard]] QWidget* rows() const { return m_rows.data(); }
    [[nodiscard]] inspector::ColorInputView* colorWell() const { return m_controls.color.data(); }
    [[nodiscard]] inspector::NumberInputView* widthInput() const { return m_controls.width.data(); }
    [[nodiscard]] inspector::NumberInputView* dashInput() const { return m_controls.dash.data(); }
    [[nodiscard]] inspector::NumberInputView* gapInput() const { return m_controls.gap.data(); }
    // 0…100 for an opacity of 0…1.
    [[nodiscard]] inspector::CommittingSlider* opacitySlider() const { return m_controls.opacity.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    struct Controls {
        QPointer<inspector::ColorInputView> color;
        QPointer<inspector::NumberInputView> width;
        QPointer<inspector::NumberInputView> dash;
        QPointer<inspector::NumberInputView> gap;
        QPointer<inspector::CommittingSlider> opacity;
    };

    [[nodiscard]] const chart::AnnotationItem* current() const;
    void commit(const std::optional<MarkEdit>& edit);

    // While the rows are replaced: the old rows' fields, losing the focus
    // as they go, report ends of edits of values that are no longer shown.
    bool m_rebuilding = false;

    std::optional<std::string> m_parentId;
    std::optional<std::string> m_lineKey;
    QPointer<inspector::CollapsibleSectionView> m_shell;
    QPointer<QWidget> m_rows;
    Controls m_controls;
};

} // namespace vorn::panels

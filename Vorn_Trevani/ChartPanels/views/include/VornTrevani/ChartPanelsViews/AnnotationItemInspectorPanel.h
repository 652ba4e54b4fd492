#pragma once
// The panel of an annotation selected as a whole: its style (a line's
// colour, width, dash, gap and opacity; a range's or box's area fill and
// opacity), its anchor values (a number each, or a date on an axis of a
// time scale; a category anchor has no row) and its interaction (snapping,
// hovering, selecting). The lines that bound a range or a box and the
// label have panels of their own.
//
// Every refresh builds the rows afresh from the annotation — which is how a
// commit, an undo or a redo shows — and a refresh of the annotation already
// shown puts the focus back on the row that had it, so Tab from one field
// to the next commits each and keeps going. Colours and opacities preview
// while they move; every finished edit commits one named undo step (rules
// in AnnotationEditRules.h); an edit that changes nothing records none.
//
// Main thread only.

#include "VornTrevani/ChartPanels/AnnotationEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QCheckBox>
#include <QPointer>

#include <map>
#include <optional>
#include <string>

namespace vorn {
class DatePickerField;
}

namespace vorn::panels {

class AnnotationItemInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit AnnotationItemInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& itemId() const { return m_itemId; }
    [[nodiscard]] inspector::CollapsibleSectionView* styleSection() const { return m_style.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* valuesSection() const { return m_values.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* interactivitySection() const { return m_interactivity.data(); }

    // The controls as last built; none where the annotation has no such row.
    [[nodiscard]] inspector::ColorInputView* lineColorWell() const { return m_lineColor.data(); }
    [[nodiscard]] inspector::NumberInputView* lineWidthInput() const { return m_lineWidth.data(); }
    [[nodiscard]] inspector::NumberInputView* dashInput() const { return m_dash.data(); }
    [[nodiscard]] inspector::NumberInputView* gapInput() const { return m_gap.data(); }
    // A line's opacity, or a range's or box's area opacity: 0…100.
    [[nodiscard]] inspector::CommittingSlider* opacitySlider() const { return m_opacity.data(); }
    [[nodiscard]] inspector::ColorInputView* fillWell() const { return m_fill.data(); }
    [[nodiscard]] inspector::NumberInputView* anchorInput(AnnotationAnchor anchor) const;
    [[nodiscard]] DatePickerField* anchorDateField(AnnotationAnchor anchor) const;
    [[nodiscard]] QCheckBox* flagCheckbox(AnnotationFlag flag) const;

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::AnnotationItem* current() const;
    inspector::InspectorControlsView* buildStyleRows(const chart::AnnotationItem& item);
    inspector::InspectorControlsView* buildValueRows(const chart::AnnotationItem& item);
    inspector::InspectorControlsView* buildInteractionRows(const chart::AnnotationItem& item);
    void commit(const std::optional<MarkEdit>& edit);

    // While the rows are replaced: the old rows' fields, losing the focus
    // as they go, report ends of edits of values that are no longer shown.
    bool m_rebuilding = false;

    std::optional<std::string> m_itemId;
    QPointer<inspector::CollapsibleSectionView> m_style;
    QPointer<inspector::CollapsibleSectionView> m_values;
    QPointer<inspector::CollapsibleSectionView> m_interactivity;
    QPointer<QWidget> m_styleRows;
    QPointer<QWidget> m_valueRows;
    QPointer<QWidget> m_interactionRows;
    QPointer<inspector::ColorInputView> m_lineColor;
    QPointer<inspector::NumberInputView> m_lineWidth;
    QPointer<inspector::NumberInputView> m_dash;
    QPointer<inspector::NumberInputView> m_gap;
    QPointer<inspector::CommittingSlider> m_opacity;
    QPointer<inspector::ColorInputView> m_fill;
    std::map<AnnotationAnchor, QPointer<inspector::NumberInputView>> m_anchorInputs;
    std::map<AnnotationAnchor, QPointer<DatePickerField>> m_anchorDates;
    std::map<AnnotationFlag, QPointer<QCheckBox>> m_flags;
};

} // namespace vorn::panels

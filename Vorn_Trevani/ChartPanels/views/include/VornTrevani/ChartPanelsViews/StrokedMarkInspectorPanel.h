#pragma once
// What the line and area panels share: the stroke (a constant colour with
// width, dash and gap, or a scale bound to a column with a width — one of
// the two blocks shows, by what the stroke is bound to), the opacity and
// the interpolation curve.
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/MarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"

#include <QPointer>

namespace vorn::panels {

class StrokedMarkInspectorPanel : public MarkInspectorPanel {
    Q_OBJECT

public:
    [[nodiscard]] QWidget* constantStrokeBlock() const;
    [[nodiscard]] QWidget* fieldStrokeBlock() const;
    [[nodiscard]] DataBackedFillSectionView* dataBackedStrokeSection() const { return m_dataBacked.data(); }
    [[nodiscard]] inspector::ColorInputView* strokeColorWell() const { return m_constant.colorWell.data(); }
    [[nodiscard]] inspector::NumberInputView* constWidthInput() const { return m_constant.width.data(); }
    [[nodiscard]] inspector::NumberInputView* dashInput() const { return m_constant.dash.data(); }
    [[nodiscard]] inspector::NumberInputView* gapInput() const { return m_constant.gap.data(); }
    [[nodiscard]] inspector::NumberInputView* fieldWidthInput() const { return m_fieldWidth.data(); }
    [[nodiscard]] OpacityChannelSectionView* opacityChannel() const { return m_opacity.data(); }
    [[nodiscard]] CurveSectionView* curveSection() const { return m_curve.data(); }

protected:
    using MarkInspectorPanel::MarkInspectorPanel;

    // The "Stroke" section.
    template <class Mark>
    inspector::CollapsibleSectionView* makeStrokeSection(StrokeEdits<Mark> edits);
    template <class Mark>
    inspector::CollapsibleSectionView* makeOpacitySection(ValueEdit<Mark, double> commit, RangeEdit<Mark> rangeEdit)
    {
        return MarkInspectorPanel::opacitySection<Mark>(true, std::move(commit), std::move(rangeEdit), m_opacity);
    }
    // The "Curve" section: a re-picked curve commits nothing.
    template <class Mark>
    inspector::CollapsibleSectionView* makeCurveSection(ValueEdit<Mark, chart::CurveType> commit);

    // The stroke's block and values; `field` is the column the stroke is
    // bound to, none for a constant shown in `color`.
    void showStroke(const chart::ColorBinding::Field* field, const chart::Color& color, double width,
        const std::vector<double>& dashArray);
    void showOpacityAndCurve(const chart::NumberBinding& opacity, chart::CurveType curve);

private:
    QPointer<inspector::InspectorControlsView> m_constantBlock;
    StrokeRows m_constant;
    QPointer<QWidget> m_fieldBlock;
    QPointer<DataBackedFillSectionView> m_dataBacked;
    QPointer<inspector::NumberInputView> m_fieldWidth;
    QPointer<OpacityChannelSectionView> m_opacity;
    QPointer<CurveSectionView> m_curve;
};

} // namespace vorn::panels

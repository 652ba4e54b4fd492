#pragma once
// The panel of an area mark: the line's panel (its outline — which may be
// absent — as the line's stroke, its opacity and curve) with the area's
// fill (a colour, a gradient or a scale bound to a column) added.
// Colour, width, dash, opacity and scale edits preview by one patch; the
// end of an edit commits one named undo step (rules in MarkEditRules.h).
//
// Main thread only.

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>

namespace vorn::panels {

class AreaMarkInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit AreaMarkInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& markId() const noexcept { return m_markId; }
    [[nodiscard]] QWidget* constantStrokeBlock() const;
    [[nodiscard]] QWidget* fieldStrokeBlock() const;
    [[nodiscard]] DataBackedFillSectionView* dataBackedStrokeSection() const { return m_dataBacked.data(); }
    [[nodiscard]] inspector::ColorInputView* strokeColorWell() const { return m_colorWell.data(); }
    [[nodiscard]] inspector::NumberInputView* constWidthInput() const { return m_constWidth.data(); }
    [[nodiscard]] inspector::NumberInputView* dashInput() const { return m_dash.data(); }
    [[nodiscard]] inspector::NumberInputView* gapInput() const { return m_gap.data(); }
    [[nodiscard]] inspector::NumberInputView* fieldWidthInput() const { return m_fieldWidth.data(); }
    [[nodiscard]] ColorChannelSectionView* fillChannel() const { return m_fillChannel.data(); }
    [[nodiscard]] OpacityChannelSectionView* opacityChannel() const { return m_opacity.data(); }
    [[nodiscard]] CurveSectionView* curveSection() const { return m_curve.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::AreaMark* currentArea() const;
    void commitEdit(const std::optional<MarkEdit>& edit);
    void abandonEdit();
    void previewPatch(const std::function<chart::PropertyPatch(const std::string& id)>& make);
    [[nodiscard]] inspector::ScaleEditors scaleEditors(InspectorSectionBuilder::ColorTarget target);

    std::optional<std::string> m_markId;
    QPointer<inspector::InspectorControlsView> m_constantBlock;
    QPointer<QWidget> m_fieldBlock;
    QPointer<DataBackedFillSectionView> m_dataBacked;
    QPointer<inspector::ColorInputView> m_colorWell;
    QPointer<inspector::NumberInputView> m_constWidth;
    QPointer<inspector::NumberInputView> m_dash;
    QPointer<inspector::NumberInputView> m_gap;
    QPointer<inspector::NumberInputView> m_fieldWidth;
    QPointer<ColorChannelSectionView> m_fillChannel;
    QPointer<OpacityChannelSectionView> m_opacity;
    QPointer<CurveSectionView> m_curve;
};

} // namespace vorn::panels

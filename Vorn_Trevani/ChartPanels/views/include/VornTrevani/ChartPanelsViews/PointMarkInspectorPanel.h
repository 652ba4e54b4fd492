#pragma once
// The panel of a point mark: its fill (a colour, a gradient or a scale bound
// to a column), its opacity and marker size (each constant, or a range bound
// to a column) and its marker shape. Drags and typing preview; the end of
// an edit commits one named undo step (rules in MarkEditRules.h). The Size
// label hides with its input while the size is bound to a column.
//
// Main thread only.

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"
#include "VornTrevani/ChartPanelsViews/MarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace vorn::panels {

class PointMarkInspectorPanel final : public MarkInspectorPanel {
    Q_OBJECT

public:
    explicit PointMarkInspectorPanel(QObject* parent = nullptr);

    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] ColorChannelSectionView* fillChannel() const { return m_fillChannel.data(); }
    [[nodiscard]] OpacityChannelSectionView* opacityChannel() const { return m_opacity.data(); }
    [[nodiscard]] inspector::NumberInputView* sizeInput() const { return m_sizeInput.data(); }
    [[nodiscard]] QLabel* sizeLabel() const { return m_sizeLabel.data(); }
    [[nodiscard]] DataBackedRangeSectionView* dataBackedSizeSection() const { return m_sizeRange.data(); }
    [[nodiscard]] QComboBox* shapePopUp() const { return m_shapePopUp.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:

    QPointer<ColorChannelSectionView> m_fillChannel;
    QPointer<OpacityChannelSectionView> m_opacity;
    QPointer<inspector::NumberInputView> m_sizeInput;
    QPointer<QLabel> m_sizeLabel;
    QPointer<DataBackedRangeSectionView> m_sizeRange;
    QPointer<QComboBox> m_shapePopUp;
};

} // namespace vorn::panels

#pragma once
// The "Opacity" section's content of a mark: for a constant opacity the
// "Opacity" row with its slider (hundredths of 0...1), or — for an opacity
// bound to a column — the column's name with a jump to it and the Minimum
// and Maximum of the range the column's values map onto (0...1). Drags and
// typing report the live signals; the end of an edit the committed ones; a
// drag let go where it began, or text that does not read, reports
// editAbandoned.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorScaleEditing.h"

#include "ChartSpec/Values/Bindings.h"

#include <QWidget>


namespace vorn::inspector {
class CommittingSlider;
} // namespace vorn::inspector

class QLabel;

namespace vorn::panels {

class DataBackedRangeSectionView;

class OpacityChannelSectionView : public QWidget {
    Q_OBJECT

public:
    using Bound = InspectorSectionBuilder::DataRangeBound;

    explicit OpacityChannelSectionView(QWidget* parent = nullptr);

    // Shows the binding, reporting nothing.
    void configure(const chart::NumberBinding& opacity);

    [[nodiscard]] QWidget* constantBlock() const { return m_constantBlock; }
    [[nodiscard]] inspector::CommittingSlider* slider() const { return m_slider; }
    [[nodiscard]] QLabel* title() const { return m_title; }
    [[nodiscard]] DataBackedRangeSectionView* rangeBlock() const { return m_rangeBlock; }

Q_SIGNALS:
    void opacityEdited(double opacity);
    void opacityCommitted(double opacity);
    void rangeBoundEdited(vorn::InspectorSectionBuilder::DataRangeBound bound, double value);
    void rangeBoundCommitted(vorn::InspectorSectionBuilder::DataRangeBound bound, double value);
    void revealRequested(const QString& column);
    void editAbandoned();

private:
    QWidget* m_constantBlock = nullptr;
    inspector::CommittingSlider* m_slider = nullptr;
    QLabel* m_title = nullptr;
    DataBackedRangeSectionView* m_rangeBlock = nullptr;
};

} // namespace vorn::panels

#pragma once
// The editor of a number bound to a column (an opacity, a marker size): the
// column's name with a jump to it, and the Minimum and Maximum of the range
// the column's values map onto. Typing previews (boundEdited); the end of
// an edit commits (boundCommitted); text that does not read reports
// editAbandoned. The owner keeps the ends from crossing.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorScaleEditing.h"

#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace vorn::inspector {
class NumberInputView;
}

namespace vorn::panels {

class DataBackedRangeSectionView : public QWidget {
    Q_OBJECT

public:
    using Bound = InspectorSectionBuilder::DataRangeBound;

    explicit DataBackedRangeSectionView(QWidget* parent = nullptr);

    // The inputs' limits, step and unit.
    void setLimits(double minimum, double maximum, double step, const std::optional<QString>& suffix);
    // Shows the column and its range, reporting nothing.
    void configure(const QString& column, double minimum, double maximum);

    [[nodiscard]] QLabel* columnLabel() const { return m_columnLabel; }
    [[nodiscard]] QToolButton* revealButton() const { return m_reveal; }
    [[nodiscard]] inspector::NumberInputView* minimumInput() const { return m_minimum; }
    [[nodiscard]] inspector::NumberInputView* maximumInput() const { return m_maximum; }

Q_SIGNALS:
    void boundEdited(vorn::InspectorSectionBuilder::DataRangeBound bound, double value);
    void boundCommitted(vorn::InspectorSectionBuilder::DataRangeBound bound, double value);
    void revealRequested(const QString& column);
    void editAbandoned();

private:
    QString m_column;
    QLabel* m_columnLabel = nullptr;
    QToolButton* m_reveal = nullptr;
    inspector::NumberInputView* m_minimum = nullptr;
    inspector::NumberInputView* m_maximum = nullptr;
};

} // namespace vorn::panels

/*
 * Shows the data column behind a value range, with a field for its minimum and one for its
 * maximum. The view applies no edit itself: it emits boundEdited while a field changes,
 * boundCommitted at the end and editAbandoned when the edit is given up. The owner loads it with
 * setLimits() and then configure(), in that order.
 */
#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"

#include "DataSourceRow.h"

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn::panels {

DataBackedRangeSectionView::DataBackedRangeSectionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DataBackedRangeSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const DataSourceRow source = makeDataSourceRow(this);
    m_columnLabel = source.column;
    m_reveal = source.reveal;
    connect(m_reveal, &QToolButton::clicked, this, [this] {
        // No column is known before configure(), and a click then asks for nothing.
        if (!m_column.isEmpty())
            Q_EMIT revealRequested(m_column);
    });
    layout->addWidget(source.row);
    // Both fields are wired alike and differ in the bound they send along, which tells the
    // receiver what has changed. The layout is used during construction alone; the connected
    // lambdas keep just the view and the bound.
    const auto boundInput = [this, layout](const QString& title, Bound bound) {
        auto* input = new inspector::NumberInputView(this);
        input->setLabel(title);
        input->setFontSize(11);
        connect(input, &inspector::NumberInputView::valueEdited, this,
            [this, bound](double value) { Q_EMIT boundEdited(bound, value); });
        connect(input, &inspector::NumberInputView::valueCommitted, this,
            [this, bound](double value) { Q_EMIT boundCommitted(bound, value); });
        connect(input, &inspector::NumberInputView::editAbandoned, this, &DataBackedRangeSectionView::editAbandoned);
        layout->addWidget(input);
        return input;
    };
    m_minimum = boundInput(tr("Minimum"), Bound::minimum);
    m_maximum = boundInput(tr("Maximum"), Bound::maximum);
    m_minimum->setObjectName(QStringLiteral("DataBackedRangeMinimum"));
    m_maximum->setObjectName(QStringLiteral("DataBackedRangeMaximum"));
}

// Gives both fields the same range, step and suffix. The values already shown are not passed
// through finiteClamped again here; that happens at the next configure().
void DataBackedRangeSectionView::setLimits(double minimum, double maximum, double step, const std::optional<QString>& suffix)
{
    for (auto* input : {m_minimum, m_maximum}) {
        input->setMinimumValue(minimum);
        input->setMaximumValue(maximum);
        input->setStepValue(step);
        input->setSuffixText(suffix);
    }
}

void DataBackedRangeSectionView::configure(const QString& column, double minimum, double maximum)
{
    m_column = column;
    m_columnLabel->setText(column);
    m_columnLabel->setToolTip(column);
    // The limits are read back from the fields themselves, so a range counts here only if
    // setLimits() ran earlier.
    m_minimum->setValue(finiteClamped(minimum, m_minimum->minimumValue(), m_minimum->maximumValue()));
    m_maximum->setValue(finiteClamped(maximum, m_maximum->minimumValue(), m_maximum->maximumValue()));
}

} // namespace vorn::panels

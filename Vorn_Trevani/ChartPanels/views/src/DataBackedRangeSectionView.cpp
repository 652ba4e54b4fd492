#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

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
    auto* source = new QHBoxLayout;
    source->setSpacing(5);
    auto* data = new QLabel(tr("Data"), this);
    data->setForegroundRole(QPalette::PlaceholderText);
    source->addWidget(data);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolIcon(QStringLiteral("tablecells"), palette().color(QPalette::PlaceholderText), QSize(12, 12))
                        .pixmap(QSize(12, 12)));
    source->addWidget(icon);
    m_columnLabel = new QLabel(this);
    m_columnLabel->setTextFormat(Qt::PlainText); // a column's name is data, never markup
    m_columnLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    source->addWidget(m_columnLabel, 1);
    m_reveal = new QToolButton(this);
    m_reveal->setAutoRaise(true);
    m_reveal->setIcon(symbolIcon(QStringLiteral("arrow.right.circle"), palette().color(QPalette::PlaceholderText), QSize(14, 14)));
    m_reveal->setAccessibleName(tr("Go to column"));
    m_reveal->setToolTip(tr("Go to column"));
    connect(m_reveal, &QToolButton::clicked, this, [this] {
        if (!m_column.isEmpty())
            Q_EMIT revealRequested(m_column);
    });
    source->addWidget(m_reveal);
    layout->addLayout(source);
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
    m_minimum->setValue(finiteClamped(minimum, m_minimum->minimumValue(), m_minimum->maximumValue()));
    m_maximum->setValue(finiteClamped(maximum, m_maximum->minimumValue(), m_maximum->maximumValue()));
}

} // namespace vorn::panels

#include "VornTrevani/FiltersViews/StringFilterView.h"

#include <VornTrevani/Filters/TypedFilterRules.h>

#include <VornCore/Analyses/DistributionReader.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vorn {

StringFilterView::StringFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, QWidget* parent)
    : BaseFilterView(std::move(reader), std::move(existingRule), parent)
    , m_textField(new QLineEdit(this))
    , m_matchCountLabel(new QLabel(this))
{
    m_textField->setPlaceholderText(tr("Value to match..."));
    m_textField->setAccessibleName(tr("Value"));
    m_matchCountLabel->setAccessibleName(tr("Matching values"));
    QFont small = m_matchCountLabel->font();
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    m_matchCountLabel->setFont(small);
    m_matchCountLabel->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* caption = new QLabel(tr("Show rows whose value is:"), this);
    caption->setBuddy(m_textField);
    layout->addWidget(caption);
    layout->addWidget(m_textField);
    layout->addWidget(m_matchCountLabel);
    layout->addStretch(1);

    connect(m_textField, &QLineEdit::textChanged, this, &BaseFilterView::changed);
    connect(m_textField, &QLineEdit::returnPressed, this, &StringFilterView::updateMatchCount);
    connect(m_textField, &QLineEdit::editingFinished, this, &StringFilterView::updateMatchCount);

    const std::optional<FilterRule>& stored = this->existingRule();
    if (stored && stored->comparisonOperator == ComparisonOperator::IS_IN && !stored->values.empty()) {
        const QSignalBlocker blocker(m_textField);
        m_textField->setText(stored->values.front() ? QString::fromStdString(stored->values.front()->toString()) : QString());
    }
    updateMatchCount();
}

std::optional<FilterRule> StringFilterView::currentRule() const
{
    return stringValueRule(reader().name(), m_textField->text());
}

void StringFilterView::reset()
{
    {
        const QSignalBlocker blocker(m_textField);
        m_textField->clear();
    }
    updateMatchCount();
}

QWidget* StringFilterView::preferredFirstResponder() const { return m_textField; }

void StringFilterView::updateMatchCount()
{
    const QString text = m_textField->text();
    m_matchCountLabel->setText(matchCountText(text, matchingValueCount(reader(), text)));
}

} // namespace vorn

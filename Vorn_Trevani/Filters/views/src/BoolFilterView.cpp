/*
 * Turns three tick boxes, True, False and NULL, into the rule of a boolean column. The constructor
 * scans the column's value counts once for a NULL, ticks all boxes through reset(), and then lets
 * a stored IS_IN rule replace the ticks. A toggle by the user is reported through changed.
 * currentRule() hands the box states to boolRule() together with whether a NULL was listed, since
 * the NULL box is hidden when none was.
 */
#include "VornTrevani/FiltersViews/BoolFilterView.h"

#include <VornTrevani/Filters/TypedFilterRules.h>

#include <VornCore/Analyses/DistributionReader.h>

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// Whether the column's value counts list a NULL (the reader's full table,
// not a search of it).
bool listsNull(const DistributionReader& reader)
{
    for (int64_t row = 0; row < reader.maxCount(); ++row) {
        const auto [found, value] = reader.data()->getValueAt(row);
        if (found && !value)
            return true;
    }
    return false;
}

} // namespace

// The scan goes through this->reader() because the argument has already been moved into the base.
BoolFilterView::BoolFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, QWidget* parent)
    : BaseFilterView(std::move(reader), std::move(existingRule), parent)
    , m_hasNulls(listsNull(this->reader()))
    , m_trueCheck(new QCheckBox(tr("True"), this))
    , m_falseCheck(new QCheckBox(tr("False"), this))
    , m_nullCheck(new QCheckBox(tr("NULL"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(caption(tr("Show rows that are:"), this));
    for (QCheckBox* check : {m_trueCheck, m_falseCheck, m_nullCheck}) {
        layout->addWidget(check);
        connect(check, &QCheckBox::toggled, this, &BaseFilterView::changed);
    }
    m_nullCheck->setVisible(m_hasNulls);
    layout->addStretch(1);
    reset();

    const std::optional<FilterRule>& stored = this->existingRule();
    // A value missing from the stored list unticks its box: {true, NULL} ticks True and NULL and
    // unticks False. With another operator, or no rule, all three stay ticked.
    if (stored && stored->comparisonOperator == ComparisonOperator::IS_IN) {
        const auto holds = [&](const OptionalDatabaseValue& wanted) {
            return std::find(stored->values.begin(), stored->values.end(), wanted) != stored->values.end();
        };
        const QSignalBlocker blockTrue(m_trueCheck);
        const QSignalBlocker blockFalse(m_falseCheck);
        const QSignalBlocker blockNull(m_nullCheck);
        m_trueCheck->setChecked(holds(AnyDatabaseValue(true)));
        m_falseCheck->setChecked(holds(AnyDatabaseValue(false)));
        m_nullCheck->setChecked(holds(std::nullopt));
    }
}

std::optional<FilterRule> BoolFilterView::currentRule() const
{
    return boolRule(reader().name(), m_trueCheck->isChecked(), m_falseCheck->isChecked(), m_nullCheck->isChecked(), m_hasNulls);
}

void BoolFilterView::reset()
{
    // Silent, so that one reset does not report up to three changes; FilterPanelMainView::clear()
    // refreshes its buttons itself afterwards.
    const QSignalBlocker blockTrue(m_trueCheck);
    const QSignalBlocker blockFalse(m_falseCheck);
    const QSignalBlocker blockNull(m_nullCheck);
    for (QCheckBox* check : {m_trueCheck, m_falseCheck, m_nullCheck})
        check->setChecked(true);
}

QWidget* BoolFilterView::preferredFirstResponder() const { return m_trueCheck; }

} // namespace vorn

#include "VornTrevani/DistributionCharts/BooleanDistributionChartMenuActions.h"

#include "RangeMenuSteps.h"

#include <QCoreApplication>

namespace vorn {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("vorn::DistributionChartMenu", text); }

using Action = DistributionChartMenuAction;
using Entry = DistributionChartMenuEntry;
using Value = BooleanDistributionChartHoveredValueType;

} // namespace

BooleanDistributionChartMenuActions::BooleanDistributionChartMenuActions(DataFramePtr dataFrame,
    BooleanDistributionChartModel& model, BooleanDistributionChartHoveredValueType target)
    : m_dataFrame(std::move(dataFrame))
    , m_model(&model)
    , m_target(target)
{
}

std::vector<Entry> BooleanDistributionChartMenuActions::entries() const
{
    const bool hasNulls = m_model && m_model->data() && m_model->data()->nullsCount > 0;
    const Entry toggle = Entry::item(m_model && m_model->showNulls() ? tr("Hide Nulls Values") : tr("Show Nulls Values"),
        hasNulls ? std::optional(Action::toggleNulls) : std::nullopt);
    if (m_target == Value::Null)
        return {Entry::header(tr("Null values")), Entry::item(tr("Keep Only"), Action::keepOnly),
            Entry::item(tr("Exclude"), Action::exclude), Entry::separator(), Entry::header(tr("Chart")), toggle};
    return {Entry::header(m_target == Value::True ? tr("True values") : tr("False values")),
        Entry::item(tr("Convert to NULL"), Action::convertToNull), Entry::item(tr("Keep Only"), Action::keepOnly),
        Entry::item(tr("Exclude"), Action::exclude), Entry::separator(), Entry::header(tr("Chart")), toggle};
}

DistributionChartMenuOutcome BooleanDistributionChartMenuActions::trigger(DistributionChartMenuAction action)
{
    if (!m_model || !m_dataFrame)
        return {};
    const std::string column = m_model->columnName().toStdString();
    const OptionalDatabaseValue value =
        m_target == Value::Null ? OptionalDatabaseValue() : OptionalDatabaseValue(AnyDatabaseValue(m_target == Value::True));
    switch (action) {
    case Action::keepOnly:
    case Action::exclude: {
        FilterRule rule;
        rule.column = column;
        rule.comparisonOperator = action == Action::keepOnly ? ComparisonOperator::EQUALS : ComparisonOperator::NOT_EQUALS;
        rule.values = {value};
        applyFilterRules(*m_dataFrame, {rule}, rangemenusteps::undoManagerOf(*m_dataFrame));
        return {true};
    }
    case Action::convertToNull:
        if (!value)
            return {};
        nullifyValues(*m_dataFrame, column, {*value}, rangemenusteps::undoManagerOf(*m_dataFrame));
        return {true};
    case Action::toggleNulls:
        m_model->setShowNulls(!m_model->showNulls());
        return {true};
    default: return {};
    }
}

void BooleanDistributionChartMenuActions::menuDidClose()
{
    if (m_model)
        m_model->setMenuTarget(std::nullopt);
}

} // namespace vorn

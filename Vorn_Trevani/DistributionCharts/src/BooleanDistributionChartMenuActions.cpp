/*
 * Supplies the context menu for one bar of a boolean chart and carries out the chosen entry. The
 * target value is fixed at construction and decides both the entries offered and the value that
 * filters and conversions work on. Filtering, nullifying and imputing go to the data frame, while
 * showing or hiding nulls changes the chart model. When the menu closes, the model's menu target
 * is cleared, which ends the bar's highlight.
 */
#include "VornTrevani/DistributionCharts/BooleanDistributionChartMenuActions.h"

#include "RangeMenuSteps.h"

#include <QCoreApplication>

namespace vorn {

namespace {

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
    // An entry without an action can't trigger anything, so the toggle stays in the menu but is
    // inert when the column has no nulls.
    const Entry toggle = Entry::item(m_model && m_model->showNulls() ? QCoreApplication::translate("vorn::DistributionChartMenu", "Hide Nulls Values") : QCoreApplication::translate("vorn::DistributionChartMenu", "Show Nulls Values"),
        hasNulls ? std::optional(Action::toggleNulls) : std::nullopt);
    // The null bar offers imputing where the other two offer conversion to NULL.
    if (m_target == Value::Null)
        return {Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Null values")), Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Keep Only"), Action::keepOnly),
            Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Exclude"), Action::exclude),
            rangemenusteps::imputeEntry(m_dataFrame.get(), hasNulls), Entry::separator(), Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Chart")), toggle};
    return {Entry::header(m_target == Value::True ? QCoreApplication::translate("vorn::DistributionChartMenu", "True values") : QCoreApplication::translate("vorn::DistributionChartMenu", "False values")),
        Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Convert to NULL"), Action::convertToNull), Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Keep Only"), Action::keepOnly),
        Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Exclude"), Action::exclude), Entry::separator(), Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Chart")), toggle};
}

DistributionChartMenuOutcome BooleanDistributionChartMenuActions::trigger(DistributionChartMenuAction action)
{
    if (!m_model || !m_dataFrame)
        return {};
    const std::string column = m_model->columnName().toStdString();
    // An empty optional stands for NULL, and a filled one holds true or false.
    const OptionalDatabaseValue value =
        m_target == Value::Null ? OptionalDatabaseValue() : OptionalDatabaseValue(AnyDatabaseValue(m_target == Value::True));
    switch (action) {
    case Action::keepOnly:
    case Action::exclude: {
        FilterRule rule;
        rule.column = column;
        // Target False with Exclude gives the rule "column NOT_EQUALS false"; for the null bar the
        // rule's single value is the empty optional.
        rule.comparisonOperator = action == Action::keepOnly ? ComparisonOperator::EQUALS : ComparisonOperator::NOT_EQUALS;
        rule.values = {value};
        applyFilterRules(*m_dataFrame, {rule}, rangemenusteps::undoManagerOf(*m_dataFrame));
        return {true};
    }
    case Action::convertToNull:
        // Guards the dereference below: with the null bar as target there is no value to convert.
        if (!value)
            return {};
        nullifyValues(*m_dataFrame, column, {*value}, rangemenusteps::undoManagerOf(*m_dataFrame));
        return {true};
    case Action::toggleNulls:
        m_model->setShowNulls(!m_model->showNulls());
        return {true};
    case Action::imputeNulls:
        // The outcome is whatever requestImpute reports, unlike the other handled actions, which
        // return true.
        return {rangemenusteps::requestImpute(*m_dataFrame, column, m_model->columnType())};
    default: return {};
    }
}

// Needed because the spec dims the other bars for as long as a menu target is set.
void BooleanDistributionChartMenuActions::menuDidClose()
{
    if (m_model)
        m_model->setMenuTarget(std::nullopt);
}

} // namespace vorn

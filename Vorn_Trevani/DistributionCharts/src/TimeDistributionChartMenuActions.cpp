/*
 * Builds the context menu of a time chart and carries out the chosen item on the data frame. The
 * target given at construction decides whether entries() lists the null-value items or the range
 * items. trigger() turns that target into a date range through valueRange(), passes the edit to
 * the rangemenusteps helpers and then clears the model's range. Titles and available actions are
 * read from the model at each call, so they follow its present state.
 */
#include "VornTrevani/DistributionCharts/TimeDistributionChartMenuActions.h"

#include "RangeMenuSteps.h"

#include <QCoreApplication>

namespace vorn {

namespace {

using Action = DistributionChartMenuAction;
using Entry = DistributionChartMenuEntry;

} // namespace

TimeDistributionChartMenuActions::TimeDistributionChartMenuActions(DataFramePtr dataFrame, TimeDistributionChartModel& model,
    DistributionChartTimeMenuTarget target)
    : m_dataFrame(std::move(dataFrame))
    , m_model(&model)
    , m_target(target)
{
}

std::vector<Entry> TimeDistributionChartMenuActions::entries() const
{
    if (!m_model)
        return {};
    // With no nulls to show or hide, the toggle carries no action in both forms of the menu.
    const std::optional<Action> toggle =
        m_model->nullsCount() > 0 ? std::optional(Action::toggleNulls) : std::nullopt;
    // The two forms spell the toggle differently, as the other charts' menus do.
    if (std::holds_alternative<DistributionChartTimeNullsTarget>(m_target))
        return {Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Null values")),
            rangemenusteps::imputeEntry(m_dataFrame.get(), m_model->data() && m_model->nullsCount() > 0), Entry::separator(),
            Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Chart")),
            Entry::item(m_model->showNulls() ? QCoreApplication::translate("vorn::DistributionChartMenu", "Hide Nulls Values") : QCoreApplication::translate("vorn::DistributionChartMenu", "Show Nulls Values"), toggle)};
    return {Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Merge..."), rangemenusteps::canMerge(m_dataFrame.get()) ? std::optional(Action::mergeValues) : std::nullopt),
        Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Convert to NULL"), Action::convertToNull), Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Keep Only"), Action::keepOnly),
        Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Exclude"), Action::exclude), Entry::separator(),
        Entry::item(m_model->showNulls() ? QCoreApplication::translate("vorn::DistributionChartMenu", "Hide Null Values") : QCoreApplication::translate("vorn::DistributionChartMenu", "Show Null Values"), toggle)};
}

std::optional<ValueRange> TimeDistributionChartMenuActions::valueRange() const
{
    if (!m_model || !m_model->data())
        return std::nullopt;
    // A single bucket gives a range with the same date at both ends: the date in its cell, not the
    // span up to the next bucket.
    if (const auto* bucket = std::get_if<DistributionChartTimeSelection>(&m_target)) {
        const Date date = m_model->date(bucket->index);
        return ValueRange(AnyDatabaseValue(date), AnyDatabaseValue(date));
    }
    // A range with one end unset falls through to no range, and so does the nulls target.
    if (std::holds_alternative<DistributionChartTimeRangeTarget>(m_target))
        if (const auto range = m_model->dateRange())
            return ValueRange(AnyDatabaseValue(range->first), AnyDatabaseValue(range->second));
    return std::nullopt;
}

DistributionChartMenuOutcome TimeDistributionChartMenuActions::trigger(DistributionChartMenuAction action)
{
    if (!m_model)
        return {};
    if (action == Action::toggleNulls) {
        m_model->setShowNulls(!m_model->showNulls());
        return {true};
    }
    // Handled ahead of valueRange(), which gives nothing for the nulls target that offers this
    // action.
    if (action == Action::imputeNulls) {
        if (!m_dataFrame || !m_model->data())
            return {};
        return {rangemenusteps::requestImpute(*m_dataFrame, m_model->data()->name, m_model->columnType())};
    }
    // A range exists only when the model has data, so the data() dereference below relies on this
    // check.
    const auto range = valueRange();
    if (!m_dataFrame || !range)
        return {};
    const std::string column = m_model->data()->name;
    switch (action) {
    case Action::keepOnly: rangemenusteps::filter(*m_dataFrame, column, ComparisonOperator::BETWEEN, *range); break;
    case Action::exclude: rangemenusteps::filter(*m_dataFrame, column, ComparisonOperator::NOT_BETWEEN, *range); break;
    case Action::convertToNull: rangemenusteps::convertToNull(*m_dataFrame, column, *range); break;
    case Action::mergeValues:
        // A merge that reports false returns before the clearing below, so the selected range
        // stays on the chart.
        if (!rangemenusteps::requestMerge(*m_dataFrame, column, m_model->columnType(), *range))
            return {};
        break;
    default: return {};
    }
    m_model->setRangeStartValue(std::nullopt);
    m_model->setRangeEndValue(std::nullopt);
    return {true};
}

void TimeDistributionChartMenuActions::menuDidClose()
{
    // The chart spec paints the null bar in the accent colour while the target is the nulls one,
    // so the target must go when the menu does.
    if (m_model)
        m_model->setMenuTarget(std::nullopt);
}

} // namespace vorn

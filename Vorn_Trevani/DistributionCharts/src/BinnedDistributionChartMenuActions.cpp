/*
 * Builds the context menu of a numeric histogram and carries out the entry the user picks. The
 * target given at construction steers both: entries() chooses rows for the null bar, a guideline,
 * a percentile, a bin or a range, and trigger() checks the target again before acting on it. Steps
 * on values go through valueRange() and applyToRange(), which turn the target into bounds and hand
 * them to the data frame. The model is tested before it is used, and a default outcome reports
 * that nothing was applied.
 */
#include "VornTrevani/DistributionCharts/BinnedDistributionChartMenuActions.h"

#include "RangeMenuSteps.h"

#include <QCoreApplication>

namespace vorn {

namespace {

using Action = DistributionChartMenuAction;
using Entry = DistributionChartMenuEntry;

// Null when the target is the null bar or a range, so callers test the result before asking which
// kind of selection it is.
const DistributionChartSelection* selectionOf(const DistributionChartMenuTarget& target)
{
    return std::get_if<DistributionChartSelection>(&target);
}

} // namespace

BinnedDistributionChartMenuActions::BinnedDistributionChartMenuActions(DataFramePtr dataFrame,
    BinnedDistributionChartModel& model, DistributionChartMenuTarget target)
    : m_dataFrame(std::move(dataFrame))
    , m_model(&model)
    , m_target(std::move(target))
{
}

// The row stays in the menu when there are no nulls but then carries no action. Its text names
// what a click would do, so it reads Hide while nulls are shown.
Entry BinnedDistributionChartMenuActions::nullsToggle() const
{
    const bool hasNulls = m_model && m_model->data() && m_model->data()->nullsCount > 0;
    return Entry::item(m_model && m_model->showNulls() ? QCoreApplication::translate("vorn::DistributionChartMenu", "Hide Null Values") : QCoreApplication::translate("vorn::DistributionChartMenu", "Show Null Values"),
        hasNulls ? std::optional(Action::toggleNulls) : std::nullopt);
}

// True for a percentile target whose option has left the model's list or whose model is gone;
// every other kind of target gives false.
bool BinnedDistributionChartMenuActions::missingPercentile() const
{
    const auto* selection = selectionOf(m_target);
    const auto* percentile = selection ? std::get_if<DistributionChartPercentileSelection>(selection) : nullptr;
    return percentile && (!m_model || !m_model->percentile(percentile->index));
}

// The order of the tests matters: the null bar, guideline and percentile cases return early, and
// whatever is left is treated as a bin or a range.
std::vector<Entry> BinnedDistributionChartMenuActions::entries() const
{
    const auto* selection = selectionOf(m_target);
    if (std::holds_alternative<DistributionChartNullsTarget>(m_target))
        return {Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Null values")),
            rangemenusteps::imputeEntry(m_dataFrame.get(), m_model && m_model->data() && m_model->data()->nullsCount > 0),
            Entry::separator(), Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Chart")), nullsToggle()};
    if (selection) {
        if (const auto* guideline = std::get_if<DistributionChartGuidelineSelection>(selection))
            return {Entry::header(QString::fromUtf8(rawValue(guideline->type))), Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Hide"), Action::hideGuideline),
                Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Copy value"), Action::copyGuidelineValue), Entry::separator(), Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Chart")),
                nullsToggle()};
        if (const auto* percentile = std::get_if<DistributionChartPercentileSelection>(selection)) {
            // Looked up again by index, since the percentile may have been removed after the
            // target was set. Without the option there is no label to show, so the menu comes back
            // empty.
            const PercentilOptionPtr option = m_model ? m_model->percentile(percentile->index) : nullptr;
            if (!option)
                return {};
            return {Entry::header(option->label()), Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Hide"), Action::hidePercentile),
                Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Copy value"), Action::copyPercentileValue), Entry::separator(), Entry::header(QCoreApplication::translate("vorn::DistributionChartMenu", "Chart")),
                nullsToggle()};
        }
    }
    // A bin or the selected range. Merge opens a sheet: offered only where
    // the window can show it.
    return {Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Merge..."), rangemenusteps::canMerge(m_dataFrame.get()) ? std::optional(Action::mergeValues) : std::nullopt),
        Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Convert to NULL"), Action::convertToNull), Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Keep Only"), Action::keepOnly),
        Entry::item(QCoreApplication::translate("vorn::DistributionChartMenu", "Exclude"), Action::exclude), Entry::separator(), nullsToggle()};
}

// A bin from 10 to 20 gives the pair 10 and 20, and a selected range gives the model's ordered
// bounds. Guidelines and percentiles mark a single value, so they give none and the value steps
// cannot run on them.
std::optional<std::pair<double, double>> BinnedDistributionChartMenuActions::targetValueRange() const
{
    if (!m_model)
        return std::nullopt;
    if (const auto* selection = selectionOf(m_target)) {
        if (const auto* bin = std::get_if<DistributionChartBinSelection>(selection))
            return std::pair(bin->point.start, bin->point.end);
        return std::nullopt;
    }
    if (std::holds_alternative<DistributionChartRangeTarget>(m_target))
        if (const auto bounds = m_model->rangeBounds())
            return std::pair(bounds->lowerValue, bounds->upperValue);
    return std::nullopt;
}

// A result proves that the frame, the model and its data all exist, which is why applyToRange()
// dereferences them without further tests.
std::optional<ValueRange> BinnedDistributionChartMenuActions::valueRange() const
{
    const auto range = targetValueRange();
    if (!m_dataFrame || !m_model || !m_model->data() || !range)
        return std::nullopt;
    return ValueRange(AnyDatabaseValue(range->first), AnyDatabaseValue(range->second));
}

// Answers false, and leaves the selected range alone, when there are no bounds, when the action is
// not a value step or when the merge request is refused.
bool BinnedDistributionChartMenuActions::applyToRange(DistributionChartMenuAction action)
{
    const auto range = valueRange();
    if (!range)
        return false;
    const std::string& column = m_model->data()->columnName;
    switch (action) {
    case Action::keepOnly: rangemenusteps::filter(*m_dataFrame, column, ComparisonOperator::BETWEEN, *range); break;
    case Action::exclude: rangemenusteps::filter(*m_dataFrame, column, ComparisonOperator::NOT_BETWEEN, *range); break;
    case Action::convertToNull: rangemenusteps::convertToNull(*m_dataFrame, column, *range); break;
    case Action::mergeValues:
        if (!rangemenusteps::requestMerge(*m_dataFrame, column, m_model->columnType(), *range))
            return false;
        break;
    default: return false;
    }
    // Runs after the step has been handed over, and also when the target was a single bin, so a
    // range selected elsewhere in the chart is dropped too.
    m_model->clearRange();
    return true;
}

// An action that does not fit the target changes nothing: hideGuideline on a bin finds no
// guideline and returns the default outcome.
DistributionChartMenuOutcome BinnedDistributionChartMenuActions::trigger(DistributionChartMenuAction action)
{
    if (!m_model)
        return {};
    const auto* selection = selectionOf(m_target);
    const auto* guideline = selection ? std::get_if<DistributionChartGuidelineSelection>(selection) : nullptr;
    const auto* percentile = selection ? std::get_if<DistributionChartPercentileSelection>(selection) : nullptr;
    // Resolved when the action runs, so a percentile removed while the menu was open makes its
    // actions do nothing.
    const PercentilOptionPtr option = percentile ? m_model->percentile(percentile->index) : nullptr;
    switch (action) {
    case Action::keepOnly:
    case Action::exclude:
    case Action::convertToNull:
    case Action::mergeValues: return {applyToRange(action)};
    case Action::imputeNulls:
        if (!m_dataFrame || !m_model->data())
            return {};
        return {rangemenusteps::requestImpute(*m_dataFrame, m_model->data()->columnName, m_model->columnType())};
    case Action::hideGuideline:
        if (!guideline)
            return {};
        m_model->setGuidelineShown(guideline->type, false);
        return {true};
    case Action::copyGuidelineValue:
        // Data is required because guidelineValue() answers 0 without it, and that 0 would be
        // copied as if it were a real statistic.
        if (!guideline || !m_model->data())
            return {};
        return {true, shortestDoubleText(m_model->guidelineValue(guideline->type))};
    case Action::hidePercentile:
        if (!option)
            return {};
        // Switches off the drawing of the line; the percentile stays in the model's list with its
        // value.
        option->setShowInChart(false);
        return {true};
    case Action::copyPercentileValue:
        // The value is empty until it is known, and then there is nothing to copy.
        if (!option || !option->value())
            return {};
        return {true, shortestDoubleText(*option->value())};
    case Action::toggleNulls:
        m_model->setShowNulls(!m_model->showNulls());
        return {true};
    }
    return {};
}

void BinnedDistributionChartMenuActions::menuDidClose()
{
    // Clears the model's target but not the one held here, so trigger() still knows what was
    // clicked if it runs after the menu has closed.
    if (m_model)
        m_model->setMenuTarget(std::nullopt);
}

} // namespace vorn

/*
 * Reduces value counts to what a distribution chart draws: three totals for a boolean column, or a
 * short list of the most frequent values for a text column. DistributionChartData then wraps one
 * finished result of four possible kinds. Each of its constructors sets the type together with the
 * matching pointer, so the type tells which pointer to read.
 */
#include "VornCore/Analyses/DistributionChartData.h"

#include <numeric>
#include <utility>

namespace vorn {

BooleanDistributionChartData::BooleanDistributionChartData(const ValueCountsColumn& valueCounts)
{
    for (int64_t row = 0; row < valueCounts.nRows(); ++row) {
        const auto [hasValue, value] = valueCounts.getValueAt(row);
        const int64_t count = valueCounts.getCountAt(row).second;
        // A failed read and an absent value both leave flag null, so their count goes to
        // nullsCount.
        const bool* flag = (hasValue && value) ? value->as<bool>() : nullptr;
        if (!flag)
            nullsCount = count;
        else if (*flag)
            trueCount = count;
        else
            falseCount = count;
    }
}

StringDistributionChartData::StringDistributionChartData(const ValueCountsColumn& valueCounts)
{
    const int64_t rows = valueCounts.nRows();
    if (rows <= 0)
        return;
    std::vector<int64_t> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), int64_t{0});
    // Sorts the row numbers by count rather than by value, largest first, so the cut at
    // maximumPoints drops the rarest values.
    valueCounts.Sort(order, rows, false, true);
    for (const int64_t row : order) {
        const auto [hasValue, value] = valueCounts.getValueAt(row);
        const int64_t count = valueCounts.getCountAt(row).second;
        // The null row uses up no point. The loop goes on once values is full, because the null
        // row may rank below the cut.
        if (!hasValue || !value)
            nullsCount = count;
        else if (values.size() < maximumPoints)
            values.push_back({value->toString(), count});
    }
}

DistributionChartData::DistributionChartData(std::shared_ptr<const BinnedDistributionColumn> binned)
    : m_type(DistributionColumnType::Binned)
    , m_binned(std::move(binned))
{
}

DistributionChartData::DistributionChartData(std::shared_ptr<const TimeValueCountsColumn> time)
    : m_type(DistributionColumnType::Time)
    , m_time(std::move(time))
{
}

DistributionChartData::DistributionChartData(std::shared_ptr<const BooleanDistributionChartData> boolean)
    : m_type(DistributionColumnType::Boolean)
    , m_boolean(std::move(boolean))
{
}

DistributionChartData::DistributionChartData(std::shared_ptr<const StringDistributionChartData> string)
    : m_type(DistributionColumnType::String)
    , m_string(std::move(string))
{
}

} // namespace vorn

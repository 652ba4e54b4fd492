/*
 * Hashes a grouping step and names the columns it reads and produces. Output names come from
 * resultColumns, which puts the grouping columns first and the aggregates after them.
 * Granularities are matched to grouping columns by position, so the two lists must keep the same
 * order.
 */
#include "CVornCore/Records/CGroupByTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CGroupByTransform::hash() const
{
    uint64_t h = stablehash::kindSeed(code);
    stablehash::combineTexts(h, m_groupingColumns);
    // Column and aggregate type are folded in as a pair, so two aggregates on the same column
    // still contribute separately.
    for (const auto& aggregate : m_aggregates) {
        stablehash::combineText(h, aggregate.column);
        stablehash::combineCode(h, aggregate.aggregateType);
    }
    for (const auto granularity : m_granularities)
        stablehash::combineCode(h, granularity);
    return h;
}

std::vector<std::string> CGroupByTransform::outColumns() const
{
    // An empty list is enough because resultColumns does not use its input: the output depends on
    // the grouping and aggregates alone.
    return resultColumns({});
}

// Names are not made unique. A column that is both grouped and aggregated, or aggregated twice,
// appears more than once.
std::vector<std::string> CGroupByTransform::inColumns() const
{
    std::vector<std::string> columns = m_groupingColumns;
    for (const auto& aggregate : m_aggregates)
        columns.push_back(aggregate.column);
    return columns;
}

std::vector<std::string> CGroupByTransform::resultColumns(const std::vector<std::string>&) const
{
    std::vector<std::string> columns;
    columns.reserve(m_groupingColumns.size() + m_aggregates.size());
    // Grouping by "created" per month with a Sum of "price" gives "MONTH(created)" and then
    // "price-Sum".
    for (size_t index = 0; index < m_groupingColumns.size(); ++index)
        columns.push_back(groupingColumnOutputName(index));
    for (const auto& aggregate : m_aggregates)
        columns.push_back(generateGroupingAggregateColumnName(aggregate.column, aggregate.aggregateType));
    return columns;
}

std::string CGroupByTransform::groupingColumnOutputName(size_t index) const
{
    // The checked access throws std::out_of_range for an index past the last grouping column.
    const std::string& column = m_groupingColumns.at(index);
    // The granularity list may be shorter than the grouping list; columns beyond its end keep
    // their plain name.
    if (index >= m_granularities.size())
        return column;
    const std::string_view prefix = granularityPrefix(m_granularities[index]);
    // An empty prefix means no date grouping, so the name is not wrapped in parentheses.
    if (prefix.empty())
        return column;
    std::string name(prefix);
    name += '(';
    name += column;
    name += ')';
    return name;
}

std::string_view CGroupByTransform::granularityPrefix(CDateGroupGranularity granularity)
{
    switch (granularity) {
    case CDateGroupGranularity::none: return "";
    case CDateGroupGranularity::year: return "YEAR";
    case CDateGroupGranularity::quarter: return "QUARTER";
    case CDateGroupGranularity::month: return "MONTH";
    case CDateGroupGranularity::week: return "WEEK";
    case CDateGroupGranularity::day: return "DAY";
    case CDateGroupGranularity::hour: return "HOUR";
    case CDateGroupGranularity::minute: return "MINUTE";
    case CDateGroupGranularity::second: return "SECOND";
    }
    // Reached only for a value outside the listed enumerators, which is then treated like none.
    return "";
}

// These texts become part of the output column names, so changing one renames the columns that a
// grouping produces.
std::string_view CGroupByTransform::aggregateDisplayName(CAggregateType aggregateType)
{
    switch (aggregateType) {
    case CAggregateType::Average: return "Average";
    case CAggregateType::GeoAverage: return "Geometric Average";
    case CAggregateType::Count: return "Count";
    case CAggregateType::CountDistinct: return "Count Distinct";
    case CAggregateType::Sum: return "Sum";
    case CAggregateType::Median: return "Median";
    case CAggregateType::Product: return "Product";
    case CAggregateType::StdDev: return "Std Dev.";
    case CAggregateType::StdDevPop: return "Population Std Dev.";
    case CAggregateType::Variance: return "Variance";
    case CAggregateType::Max: return "Max";
    case CAggregateType::Min: return "Min";
    case CAggregateType::Mode: return "Mode";
    case CAggregateType::FirstValue: return "First";
    case CAggregateType::LastValue: return "Last";
    }
    return "Unknown";
}

// Joins the column and the display name with a hyphen: "price" with StdDev becomes "price-Std
// Dev.".
std::string CGroupByTransform::generateGroupingAggregateColumnName(std::string_view column, CAggregateType aggregateType)
{
    std::string name(column);
    name += '-';
    name += aggregateDisplayName(aggregateType);
    return name;
}

} // namespace cvorn

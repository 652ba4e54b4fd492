#pragma once
// The record of a group-by step, and the engine's naming of its output
// columns (which the application's grid and the impact analysis rely on).

#include "CVornCore/Records/CTransform.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

// Engine numbering of the aggregate functions; not the order in which the
// application lists them (Count and CountDistinct come before Sum here).
enum class CAggregateType : int32_t {
    Average = 0,
    GeoAverage = 1,
    Count = 2,
    CountDistinct = 3,
    Sum = 4,
    Median = 5,
    Product = 6,
    StdDev = 7,
    StdDevPop = 8,
    Variance = 9,
    Max = 10,
    Min = 11,
    Mode = 12,
    FirstValue = 13,
    LastValue = 14,
};

// Date bucketing of one grouping column; -1 leaves the column as it is.
enum class CDateGroupGranularity : int32_t {
    none = -1,
    year = 0,
    quarter = 1,
    month = 2,
    week = 3,
    day = 4,
    hour = 5,
    minute = 6,
    second = 7,
};

// One aggregate to compute: the function over a column.
struct CGroupByAggregate {
    std::string column;
    CAggregateType aggregateType = CAggregateType::Average;
};

class CGroupByTransform : public CTransformRecord<CGroupByTransform> {
public:
    static constexpr int32_t code = 16;

    // `granularities` runs parallel to `groupingColumns` and may be shorter
    // (a missing entry means none) or longer (extra entries are ignored).
    CGroupByTransform(std::vector<std::string> groupingColumns, std::vector<CGroupByAggregate> aggregates,
        std::vector<CDateGroupGranularity> granularities)
        : m_groupingColumns(std::move(groupingColumns))
        , m_aggregates(std::move(aggregates))
        , m_granularities(std::move(granularities))
    {
    }

    [[nodiscard]] const std::vector<std::string>& groupingColumns() const noexcept { return m_groupingColumns; }
    [[nodiscard]] const std::vector<CGroupByAggregate>& aggregates() const noexcept { return m_aggregates; }
    [[nodiscard]] const std::vector<CDateGroupGranularity>& granularities() const noexcept { return m_granularities; }

    // Seed kindCode; S(c) for each grouping column; for each aggregate
    // S(column) then its code; then each granularity code (-1 widened to all
    // ones).
    [[nodiscard]] uint64_t hash() const override;
    // The output columns: the same as resultColumns (the step replaces every
    // column of its input with what it creates).
    [[nodiscard]] std::vector<std::string> outColumns() const override;
    // The grouping columns, then each aggregate's column.
    [[nodiscard]] std::vector<std::string> inColumns() const override;
    // For each grouping column, its output name (groupingColumnOutputName);
    // then, for each aggregate, generateGroupingAggregateColumnName. The input
    // is not consulted.
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const override;

    // The output name of grouping column `index` (which must be valid):
    // PREFIX(column) when its granularity has a prefix, else the column.
    [[nodiscard]] std::string groupingColumnOutputName(size_t index) const;

    // "YEAR", "QUARTER", "MONTH", "WEEK", "DAY", "HOUR", "MINUTE", "SECOND";
    // empty for none and for a code outside the table.
    [[nodiscard]] static std::string_view granularityPrefix(CDateGroupGranularity granularity);
    // column, "-", and the aggregate's display name ("price-Sum",
    // "price-Geometric Average"); "Unknown" stands in for a code outside the
    // table. The same name the application gives an aggregate item.
    [[nodiscard]] static std::string generateGroupingAggregateColumnName(
        std::string_view column, CAggregateType aggregateType);
    // "Average", "Geometric Average", "Count", "Count Distinct", "Sum",
    // "Median", "Product", "Std Dev.", "Population Std Dev.", "Variance",
    // "Max", "Min", "Mode", "First", "Last"; "Unknown" outside the table.
    [[nodiscard]] static std::string_view aggregateDisplayName(CAggregateType aggregateType);

private:
    std::vector<std::string> m_groupingColumns;
    std::vector<CGroupByAggregate> m_aggregates;
    std::vector<CDateGroupGranularity> m_granularities;
};

} // namespace cvorn

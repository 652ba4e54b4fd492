#pragma once
// The chart input of one column's distribution: a histogram of a numeric
// column (the engine's binned distribution), of a temporal column (its time
// buckets), or bars built here from a boolean or text column's value counts.
// Exactly the base that matches the type is present.
//
// Immutable once made; made on a worker and handed to the main thread as a
// shared_ptr<const DistributionChartData>, replaced as a whole on recompute.

#include "VornCore/Preview/BinnedDistributionColumn.h"
#include "VornCore/Preview/TimeValueCountsColumn.h"
#include "VornCore/Preview/ValueCountsColumn.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

enum class DistributionColumnType { Binned, Time, Boolean, String };

struct BooleanDistributionChartData {
    BooleanDistributionChartData() = default;
    // A boolean value's row sets its count; any other row (no value, or a
    // value of another kind) sets the null count. Later rows overwrite.
    explicit BooleanDistributionChartData(const ValueCountsColumn& valueCounts);

    int64_t trueCount = 0;
    int64_t falseCount = 0;
    int64_t nullsCount = 0;
};

struct StringDistributionChartDataPoint {
    std::string value;
    int64_t count = 0;
    friend bool operator==(const StringDistributionChartDataPoint&, const StringDistributionChartDataPoint&) = default;
};

struct StringDistributionChartData {
    static constexpr size_t maximumPoints = 30;

    StringDistributionChartData() = default;
    // The (up to 30) most frequent non-null values, largest count first,
    // and the null group's count.
    explicit StringDistributionChartData(const ValueCountsColumn& valueCounts);

    std::vector<StringDistributionChartDataPoint> values;
    int64_t nullsCount = 0;
};

class DistributionChartData {
public:
    explicit DistributionChartData(std::shared_ptr<const BinnedDistributionColumn> binned);
    explicit DistributionChartData(std::shared_ptr<const TimeValueCountsColumn> time);
    explicit DistributionChartData(std::shared_ptr<const BooleanDistributionChartData> boolean);
    explicit DistributionChartData(std::shared_ptr<const StringDistributionChartData> string);

    [[nodiscard]] DistributionColumnType type() const noexcept { return m_type; }
    [[nodiscard]] const std::shared_ptr<const BinnedDistributionColumn>& baseBinned() const noexcept { return m_binned; }
    [[nodiscard]] const std::shared_ptr<const TimeValueCountsColumn>& baseTime() const noexcept { return m_time; }
    [[nodiscard]] const std::shared_ptr<const BooleanDistributionChartData>& baseBoolean() const noexcept
    {
        return m_boolean;
    }
    [[nodiscard]] const std::shared_ptr<const StringDistributionChartData>& baseString() const noexcept
    {
        return m_string;
    }

private:
    DistributionColumnType m_type;
    std::shared_ptr<const BinnedDistributionColumn> m_binned;
    std::shared_ptr<const TimeValueCountsColumn> m_time;
    std::shared_ptr<const BooleanDistributionChartData> m_boolean;
    std::shared_ptr<const StringDistributionChartData> m_string;
};

using DistributionChartDataPtr = std::shared_ptr<const DistributionChartData>;

} // namespace vorn

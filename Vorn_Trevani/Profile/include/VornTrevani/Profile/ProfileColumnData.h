#pragma once
// Everything the profile tab knows about one column: its name and type, the
// figures the profile cases delivered, the engine's distributions its chart
// draws, and the user's chart choices for it. A value: a writer takes a
// copy, changes it and stores it back under the column name.
//
// Equality compares every field; the engine's distributions compare by the
// engine's `id` of their result, never by content nor by object: the same
// result read again into a new object is the same chart, so an unchanged
// chart costs no reload.

#include "VornTrevani/DistributionCharts/DistributionOverlayCurve.h"

#include <VornCore/Preview/BinnedDistributionColumn.h>
#include <VornCore/Preview/TimeValueCountsColumn.h>
#include <VornCore/Preview/ValueCountsColumn.h>
#include <VornCore/Types/CastableType.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

// Whether a numeric column's chart shows its histogram (with the fitted
// curves of ProfileDistributionOverlay) or its Q-Q view.
enum class ProfileChartDisplayMode { distribution, qq };

struct FrequencyEntry {
    std::string value;
    int64_t count = 0;
    friend bool operator==(const FrequencyEntry&, const FrequencyEntry&) = default;
};

// Two of the engine's results are the same when both are absent or both
// carry the same `id` (the engine's identifier of the result).
[[nodiscard]] bool sameEngineResult(const ValueCountsColumnPtr& a, const ValueCountsColumnPtr& b);
[[nodiscard]] bool sameEngineResult(
    const std::shared_ptr<const BinnedDistributionColumn>& a, const std::shared_ptr<const BinnedDistributionColumn>& b);
[[nodiscard]] bool sameEngineResult(
    const std::shared_ptr<const TimeValueCountsColumn>& a, const std::shared_ptr<const TimeValueCountsColumn>& b);

struct ProfileColumnData {
    ProfileColumnData(std::string name, CastableType type);

    std::string name;
    CastableType type;

    std::optional<int64_t> totalRows;
    std::optional<int64_t> distinctCount;
    std::optional<int64_t> missingCount;
    bool imbalanceDetected = false;
    std::vector<FrequencyEntry> frequencyEntries;
    ValueCountsColumnPtr valueCounts;
    std::optional<int64_t> minLength;
    std::optional<int64_t> maxLength;
    std::optional<double> meanLength;
    std::optional<double> medianLength;
    std::optional<double> mean;
    std::optional<double> numericMedian;
    std::optional<double> standardDeviation;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<int64_t> zeroCount;
    std::optional<int64_t> negativeCount;
    std::optional<int64_t> trueCount;
    std::optional<int64_t> falseCount;
    std::optional<std::string> earliest;
    std::optional<std::string> latest;
    std::optional<double> spanDays;

    std::shared_ptr<const BinnedDistributionColumn> binnedDistribution;
    std::shared_ptr<const BinnedDistributionColumn> qqBinnedDistribution;
    std::set<ProfileDistributionOverlay> overlayDistributions;
    ProfileChartDisplayMode chartDisplayMode = ProfileChartDisplayMode::distribution;
    ProfileDistributionOverlay qqComparisonDistribution = ProfileDistributionOverlay::normal;
    std::shared_ptr<const TimeValueCountsColumn> timeDistribution;
    TimeBucketGranularity timeDistributionGranularity = TimeBucketGranularity::day;

    // The same column with every figure a profile case delivers cleared;
    // distributions and chart choices kept (a new profile run starts).
    [[nodiscard]] ProfileColumnData withoutFigures() const;

    friend bool operator==(const ProfileColumnData& a, const ProfileColumnData& b);
};

} // namespace vorn

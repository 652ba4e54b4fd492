#pragma once
// What a histogram's pointer, range ends, menus and option rows point at.
// Plain values; equal by case and payload.

#include <VornCore/Preview/BinnedDistributionColumn.h>

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <variant>

namespace vorn {

// A reference line of the histogram; the raw value is also its label.
enum class DistributionChartGuidelineType { mean, stddevLeft, stddevRight, median, q1, q3, min, max };

inline constexpr std::array<DistributionChartGuidelineType, 8> allDistributionChartGuidelineTypes = {
    DistributionChartGuidelineType::mean, DistributionChartGuidelineType::stddevLeft,
    DistributionChartGuidelineType::stddevRight, DistributionChartGuidelineType::median,
    DistributionChartGuidelineType::q1, DistributionChartGuidelineType::q3, DistributionChartGuidelineType::min,
    DistributionChartGuidelineType::max};

// "Mean", "Std Dev L", "Std Dev R", "Median", "Q1", "Q3", "Min", "Max".
[[nodiscard]] std::string_view rawValue(DistributionChartGuidelineType type);
// Exactly those texts; nothing for any other.
[[nodiscard]] std::optional<DistributionChartGuidelineType> distributionChartGuidelineTypeFromRawValue(std::string_view text);
// The column statistic the line marks (mean − stddev for stddevLeft, …).
[[nodiscard]] double guidelineStatistic(const BinnedDistributionColumn& column, DistributionChartGuidelineType type);

// The informational rows of the histogram's options: "stddev", "iqr", "nulls".
enum class DistributionChartInfo { stddev, iqr, nulls };
[[nodiscard]] std::string_view rawValue(DistributionChartInfo info);
[[nodiscard]] std::optional<DistributionChartInfo> distributionChartInfoFromRawValue(std::string_view text);

struct DistributionChartGuidelineSelection {
    DistributionChartGuidelineType type;
    friend bool operator==(const DistributionChartGuidelineSelection&, const DistributionChartGuidelineSelection&) = default;
};
struct DistributionChartPercentileSelection {
    double index = 0;
    double value = 0;
    friend bool operator==(const DistributionChartPercentileSelection&, const DistributionChartPercentileSelection&) = default;
};
struct DistributionChartBinSelection {
    BinnedDistributionPoint point;
    double value = 0;
    friend bool operator==(const DistributionChartBinSelection&, const DistributionChartBinSelection&) = default;
};
using DistributionChartSelection =
    std::variant<DistributionChartGuidelineSelection, DistributionChartPercentileSelection, DistributionChartBinSelection>;

// What a histogram's context menu was opened on.
struct DistributionChartNullsTarget {
    friend bool operator==(const DistributionChartNullsTarget&, const DistributionChartNullsTarget&) = default;
};
struct DistributionChartRangeTarget {
    friend bool operator==(const DistributionChartRangeTarget&, const DistributionChartRangeTarget&) = default;
};
using DistributionChartMenuTarget =
    std::variant<DistributionChartSelection, DistributionChartNullsTarget, DistributionChartRangeTarget>;

// A row of the histogram's options popover.
struct DistributionOptionPercentile {
    double index = 0;
    friend bool operator==(const DistributionOptionPercentile&, const DistributionOptionPercentile&) = default;
};
using DistributionOptionItem = std::variant<DistributionChartInfo, DistributionChartGuidelineType, DistributionOptionPercentile>;

// The label of a percentile line: "P%02.0f" for a whole index (5 → "P05",
// 50 → "P50"), else "P%02.2f" (12.5 → "P12.50", 2.5 → "P2.50").
[[nodiscard]] QString percentileLabel(double index);
// The shortest decimal that reads back as `value`, always with a fraction
// or an exponent: 25 → "25.0", 12.5 → "12.5", 1e-05 → "1e-05".
[[nodiscard]] QString shortestDoubleText(double value);

} // namespace vorn

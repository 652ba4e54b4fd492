#pragma once
// The histogram and statistics of one numeric column, copied out of the
// engine (nothing stays there). Built on the caller's thread, then only read.

#include "CVornCore/Preview/CBinnedDistributionColumn.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct BinnedDistributionPoint {
    // The bin's row in the engine's result (before sorting).
    int64_t id = 0;
    double start = 0;
    double end = 0;
    // Rows in the bin; nothing when the engine gave no usable count.
    std::optional<int64_t> y;

    friend bool operator==(const BinnedDistributionPoint&, const BinnedDistributionPoint&) = default;
    [[nodiscard]] uint64_t hash() const;
};

class BinnedDistributionColumn {
public:
    BinnedDistributionColumn(int64_t id, std::string columnName, double minValue, double maxValue, double meanValue,
        double stddev, int64_t nullsCount, double percentile25, double median, double percentile75,
        std::vector<BinnedDistributionPoint> bins);
    // From the engine's record: bins sorted by start (stably); a bin whose
    // edges are not numbers is left out.
    explicit BinnedDistributionColumn(const cvorn::CBinnedDistributionColumn& cBinnedDistributionColumn);

    int64_t id = 0;
    std::string columnName;
    double minValue = 0;
    double maxValue = 0;
    double meanValue = 0;
    double stddev = 0;
    int64_t nullsCount = 0;
    double percentile25 = 0;
    double median = 0;
    double percentile75 = 0;
    std::vector<BinnedDistributionPoint> bins;

    // The largest and the summed bin counts (an absent count as 0).
    [[nodiscard]] int64_t maxFreq() const;
    [[nodiscard]] int64_t sumFreq() const;
    [[nodiscard]] double iqr() const { return percentile75 - percentile25; }
    // The first bin's width; 0 without bins.
    [[nodiscard]] double binWidth() const;
};

} // namespace vorn

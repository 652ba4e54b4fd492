#pragma once
// The histogram and summary statistics of one numeric column, computed over
// every row of the frame. A plain value, copied out of the engine; safe to
// read on any thread.
//
// Statistics cover the finite values (NaN and ±infinity are left out of the
// statistics and the bins, and counted in `nonFiniteCount`); a statistic
// without a value (no finite value, or the standard deviation of one value)
// is NaN. Bins are equal-width, the last one closed on its upper edge.

#include "CVornCore/Preview/CMaterializedColumn.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cvorn {

struct CBinnedDistributionColumn {
    int64_t id = 0;
    std::string columnName;
    double minValue = 0;
    double maxValue = 0;
    double meanValue = 0;
    // Sample standard deviation.
    double stddev = 0;
    int64_t nullsCount = 0;
    int64_t nonFiniteCount = 0;
    // Exact (interpolated) quartiles.
    double percentile25 = 0;
    double median = 0;
    double percentile75 = 0;
    // One row per bin: lower edges, upper edges (DOUBLE) and row counts (BIGINT).
    std::shared_ptr<CMaterializedColumn> binStarts;
    std::shared_ptr<CMaterializedColumn> binEnds;
    std::shared_ptr<CMaterializedColumn> binCounts;
};

} // namespace cvorn

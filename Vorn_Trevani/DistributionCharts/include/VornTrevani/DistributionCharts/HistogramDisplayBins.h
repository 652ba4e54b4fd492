#pragma once
// What a histogram draws of a column's bins: the stored bins with every gap
// filled by an empty bin (so a missing bin draws a zero-height step), the
// bin edges the hover and range interactions snap to, and the step area's
// two data columns ("hist-x": every start then the last end; "hist-y":
// every count, an absent one as 0, then a trailing 0).
//
// Pure; any thread.

#include <VornCore/Preview/BinnedDistributionColumn.h>

#include <ChartSpec/Values/DataTable.h>

#include <vector>

namespace vorn {

// Stored bins keyed by round((start − minValue) ÷ binWidth) into
// round((last end − minValue) ÷ binWidth) slots; a slot without a bin gets
// one with id i, start minValue + i × binWidth and count 0. Unchanged
// without bins or without a positive bin width.
[[nodiscard]] std::vector<BinnedDistributionPoint> histogramDisplayBins(const BinnedDistributionColumn& column);
// Every display bin's start, then the last one's end; empty without bins.
[[nodiscard]] std::vector<double> histogramBinEdges(const std::vector<BinnedDistributionPoint>& bins);
// "hist-x" and "hist-y" of the step area.
[[nodiscard]] std::vector<chart::DataColumn> histogramAreaColumns(const std::vector<BinnedDistributionPoint>& bins);
// The columns as one table: each shorter column padded to the longest by
// repeating its last value (0 for an empty one); empty without columns or
// with only empty ones.
[[nodiscard]] chart::DataTable paddedDataTable(std::vector<chart::DataColumn> numericColumns);

} // namespace vorn

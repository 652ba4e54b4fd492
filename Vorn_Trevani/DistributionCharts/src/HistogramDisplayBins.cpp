/*
 * Prepares binned data for drawing a histogram. Empty slots between the stored bins are filled in
 * first; the resulting list then yields the edges, and the edges and counts yield the columns of
 * the area mark. Columns of unequal length are padded before they share one table.
 */
#include "VornTrevani/DistributionCharts/HistogramDisplayBins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vorn {

namespace {

// A slot number, or none when the quotient is no number or too large to
// index (a bin width tiny against the range would ask for billions of slots).
std::optional<int64_t> slot(double value)
{
    // Rounding absorbs floating-point error in the division, so a quotient of 2.9999999 still
    // means slot 3.
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || std::abs(rounded) > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int64_t(rounded);
}

// More empty slots than this would be a broken column, not a histogram.
constexpr int64_t maximumSlots = 100000;

} // namespace

// Returns one bin per slot from the column's minimum to the end of its last bin. With a width of
// 10 and stored bins 0 to 10 and 30 to 40, four slots come out, and 10 to 20 and 20 to 30 are
// added with a count of 0.
std::vector<BinnedDistributionPoint> histogramDisplayBins(const BinnedDistributionColumn& column)
{
    const double width = column.binWidth();
    // Written as a negation so that a NaN width is caught too; the stored bins are then returned
    // unfilled.
    if (column.bins.empty() || !(width > 0))
        return column.bins;
    const auto slotCount = slot((column.bins.back().end - column.minValue) / width);
    if (!slotCount || *slotCount < 0 || *slotCount > maximumSlots)
        return column.bins;
    std::map<int64_t, BinnedDistributionPoint> byKey;
    // Of two bins that round to the same slot the first is kept, and a bin whose key lies outside
    // the slot range is never looked up below.
    for (const BinnedDistributionPoint& bin : column.bins)
        if (const auto key = slot((bin.start - column.minValue) / width))
            byKey.emplace(*key, bin);
    std::vector<BinnedDistributionPoint> out;
    out.reserve(size_t(*slotCount));
    for (int64_t i = 0; i < *slotCount; ++i) {
        const auto found = byKey.find(i);
        if (found != byKey.end()) {
            out.push_back(found->second);
            continue;
        }
        const double start = column.minValue + double(i) * width;
        out.push_back(BinnedDistributionPoint {i, start, start + width, 0});
    }
    return out;
}

// Takes each bin's start plus the last bin's end, so n bins give n + 1 edges. This describes them
// fully only when each bin begins where the previous one ends.
std::vector<double> histogramBinEdges(const std::vector<BinnedDistributionPoint>& bins)
{
    std::vector<double> edges;
    if (bins.empty())
        return edges;
    edges.reserve(bins.size() + 1);
    for (const BinnedDistributionPoint& bin : bins)
        edges.push_back(bin.start);
    edges.push_back(bins.back().end);
    return edges;
}

std::vector<chart::DataColumn> histogramAreaColumns(const std::vector<BinnedDistributionPoint>& bins)
{
    std::vector<std::optional<double>> xs;
    std::vector<std::optional<double>> ys;
    for (const double edge : histogramBinEdges(bins))
        xs.push_back(edge);
    for (const BinnedDistributionPoint& bin : bins)
        ys.push_back(double(bin.y.value_or(0)));
    // There is one more edge than there are bins, so a closing 0 keeps both columns the same
    // length and brings the area down to the baseline at the last edge.
    if (!bins.empty())
        ys.push_back(0.0);
    return {chart::DataColumn::numeric("hist-x", std::move(xs)), chart::DataColumn::numeric("hist-y", std::move(ys))};
}

chart::DataTable paddedDataTable(std::vector<chart::DataColumn> numericColumns)
{
    size_t longest = 0;
    for (const chart::DataColumn& column : numericColumns)
        longest = std::max(longest, column.count());
    if (longest == 0)
        return chart::DataTable();
    std::vector<chart::DataColumn> padded;
    padded.reserve(numericColumns.size());
    for (const chart::DataColumn& column : numericColumns) {
        std::vector<std::optional<double>> values = column.numericValues();
        // Short columns repeat their last value: lengths 3 and 5 add two copies to the first. An
        // empty column is filled with zeros.
        const std::optional<double> last = values.empty() ? std::optional<double>(0.0) : values.back();
        values.resize(longest, last);
        padded.push_back(chart::DataColumn::numeric(column.name(), std::move(values)));
    }
    return chart::DataTable(std::move(padded));
}

} // namespace vorn

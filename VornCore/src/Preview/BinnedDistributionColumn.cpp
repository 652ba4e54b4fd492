/*
 * Turns the engine's histogram record, whose bins come as parallel columns of starts, ends and
 * counts, into a list of bins sorted by start. The small readers below map cells of unexpected
 * types to nothing, and the converting constructor decides what that means: a missing edge drops
 * the bin, a missing count keeps it. The totals and the width are computed from the finished list
 * at each call, so they see just the bins that were kept.
 */
#include "VornCore/Preview/BinnedDistributionColumn.h"

#include "CVornCore/Hashing/StableHash.h"

#include "Support/Utf8.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace vorn {

namespace {

using cvorn::CAnyDBValue;
using cvorn::CCastableTypeId;

// A bin count read as the engine's integer kinds allow; nothing otherwise.
std::optional<int64_t> countOf(const CAnyDBValue& cell)
{
    switch (cell.getType()) {
    case CCastableTypeId::BIGINT: return cell.getBigInt();
    case CCastableTypeId::UBIGINT:
        // The bound is checked before the cast: 9223372036854775808, one past the largest int64_t,
        // gives nothing rather than a negative count.
        if (cell.getUBigInt() <= uint64_t(std::numeric_limits<int64_t>::max()))
            return int64_t(cell.getUBigInt());
        return std::nullopt;
    case CCastableTypeId::INTEGER: return cell.getInt();
    case CCastableTypeId::UINTEGER: return cell.getUInt();
    case CCastableTypeId::SMALLINT: return cell.getSmallInt();
    case CCastableTypeId::TINYINT: return cell.getTinyInt();
    default: return std::nullopt;
    }
}

// Integer and decimal edges give nothing here, which makes the constructor leave out their bin.
// Widening a float to double is exact.
std::optional<double> edgeOf(const CAnyDBValue& cell)
{
    switch (cell.getType()) {
    case CCastableTypeId::DOUBLE: return cell.getDouble();
    case CCastableTypeId::FLOAT: return double(cell.getFloat());
    default: return std::nullopt;
    }
}

const CAnyDBValue& cellAt(const std::shared_ptr<cvorn::CMaterializedColumn>& column, size_t row)
{
    // Static because a reference to it is returned; it stands in for an absent column and for rows
    // past a shorter column's end.
    static const CAnyDBValue null;
    return column && row < column->cells.size() ? column->cells[row] : null;
}

} // namespace

uint64_t BinnedDistributionPoint::hash() const
{
    uint64_t seed = uint64_t(id);
    // +0 and -0 are equal, so they must hash alike.
    cvorn::stablehash::combine(seed, std::bit_cast<uint64_t>(start == 0 ? 0.0 : start));
    cvorn::stablehash::combine(seed, std::bit_cast<uint64_t>(end == 0 ? 0.0 : end));
    // Whether a count is there is mixed in first, so an absent count and a count of 0 feed
    // different input.
    cvorn::stablehash::combine(seed, y ? 1 : 0);
    if (y)
        cvorn::stablehash::combine(seed, uint64_t(*y));
    return seed;
}

// Takes the bins as given, without the sorting or filtering of the constructor below.
BinnedDistributionColumn::BinnedDistributionColumn(int64_t id, std::string columnName, double minValue,
    double maxValue, double meanValue, double stddev, int64_t nullsCount, double percentile25, double median,
    double percentile75, std::vector<BinnedDistributionPoint> bins)
    : id(id)
    , columnName(std::move(columnName))
    , minValue(minValue)
    , maxValue(maxValue)
    , meanValue(meanValue)
    , stddev(stddev)
    , nullsCount(nullsCount)
    , percentile25(percentile25)
    , median(median)
    , percentile75(percentile75)
    , bins(std::move(bins))
{
}

BinnedDistributionColumn::BinnedDistributionColumn(const cvorn::CBinnedDistributionColumn& record)
    : id(record.id)
    , columnName(detail::validUtf8(record.columnName))
    , minValue(record.minValue)
    , maxValue(record.maxValue)
    , meanValue(record.meanValue)
    , stddev(record.stddev)
    , nullsCount(record.nullsCount)
    , percentile25(record.percentile25)
    , median(record.median)
    , percentile75(record.percentile75)
{
    // The starts column sets the number of rows; surplus ends or counts are ignored.
    const size_t rows = record.binStarts ? record.binStarts->cells.size() : 0;
    for (size_t row = 0; row < rows; ++row) {
        const std::optional<double> start = edgeOf(cellAt(record.binStarts, row));
        const std::optional<double> end = edgeOf(cellAt(record.binEnds, row));
        // A bin without numeric edges cannot be drawn or compared: left out.
        if (!start || !end)
            continue;
        // The id is the row in the record, not the place in `bins`: if row 1 of three is left out,
        // the ids are 0 and 2. Sorting keeps them too.
        bins.push_back({int64_t(row), *start, *end, countOf(cellAt(record.binCounts, row))});
    }
    std::stable_sort(bins.begin(), bins.end(),
        [](const BinnedDistributionPoint& a, const BinnedDistributionPoint& b) { return a.start < b.start; });
}

// Gives 0 when there are no bins or none has a count.
int64_t BinnedDistributionColumn::maxFreq() const
{
    int64_t most = 0;
    for (const BinnedDistributionPoint& bin : bins)
        most = std::max(most, bin.y.value_or(0));
    return most;
}

int64_t BinnedDistributionColumn::sumFreq() const
{
    int64_t sum = 0;
    for (const BinnedDistributionPoint& bin : bins)
        sum += bin.y.value_or(0);
    return sum;
}

// The first bin's width stands for all: a first bin from 10 to 15 gives 5, whatever the others
// span.
double BinnedDistributionColumn::binWidth() const { return bins.empty() ? 0 : bins.front().end - bins.front().start; }

} // namespace vorn

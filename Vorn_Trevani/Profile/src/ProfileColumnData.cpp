/*
 * Holds one column's profile values and decides when two sets of them count as equal. Equality
 * mixes two kinds of comparison: plain figures and settings are compared by value, while the large
 * results computed by the engine are compared by id through the sameEngineResult overloads. A
 * column can also be copied with its figures dropped and its charts kept.
 */
#include "VornTrevani/Profile/ProfileColumnData.h"

#include <utility>

namespace vorn {

ProfileColumnData::ProfileColumnData(std::string columnName, CastableType columnType)
    : name(std::move(columnName))
    , type(std::move(columnType))
{
}

// Builds a fresh object from name and type, then copies over the distributions and chart settings.
// Whatever is not listed here, such as totalRows, mean or frequencyEntries, goes back to its
// initial state, so a new chart field must be added here to survive.
ProfileColumnData ProfileColumnData::withoutFigures() const
{
    ProfileColumnData reset(name, type);
    reset.valueCounts = valueCounts;
    reset.binnedDistribution = binnedDistribution;
    reset.qqBinnedDistribution = qqBinnedDistribution;
    reset.overlayDistributions = overlayDistributions;
    reset.chartDisplayMode = chartDisplayMode;
    reset.qqComparisonDistribution = qqComparisonDistribution;
    reset.timeDistribution = timeDistribution;
    reset.timeDistributionGranularity = timeDistributionGranularity;
    return reset;
}

namespace {

// Two null results are the same and a null never equals a present one. Otherwise only the ids
// decide, so the cost does not grow with the size of the results.
template <class Result, class Id>
bool sameResultId(const std::shared_ptr<const Result>& a, const std::shared_ptr<const Result>& b, Id id)
{
    if (!a || !b)
        return !a && !b;
    return id(*a) == id(*b);
}

} // namespace

bool sameEngineResult(const ValueCountsColumnPtr& a, const ValueCountsColumnPtr& b)
{
    return sameResultId(a, b, [](const ValueCountsColumn& result) { return result.id(); });
}

bool sameEngineResult(
    const std::shared_ptr<const BinnedDistributionColumn>& a, const std::shared_ptr<const BinnedDistributionColumn>& b)
{
    return sameResultId(a, b, [](const BinnedDistributionColumn& result) { return result.id; });
}

bool sameEngineResult(
    const std::shared_ptr<const TimeValueCountsColumn>& a, const std::shared_ptr<const TimeValueCountsColumn>& b)
{
    return sameResultId(a, b, [](const TimeValueCountsColumn& result) { return result.id; });
}

// A field missing from this chain would let two differing columns compare equal, so extend it with
// each new member.
bool operator==(const ProfileColumnData& a, const ProfileColumnData& b)
{
    return a.name == b.name && a.type == b.type && a.totalRows == b.totalRows && a.distinctCount == b.distinctCount
        && a.missingCount == b.missingCount && a.imbalanceDetected == b.imbalanceDetected
        && a.frequencyEntries == b.frequencyEntries && sameEngineResult(a.valueCounts, b.valueCounts)
        && a.minLength == b.minLength && a.maxLength == b.maxLength && a.meanLength == b.meanLength
        && a.medianLength == b.medianLength && a.mean == b.mean && a.numericMedian == b.numericMedian
        && a.standardDeviation == b.standardDeviation && a.minimum == b.minimum && a.maximum == b.maximum
        && a.zeroCount == b.zeroCount && a.negativeCount == b.negativeCount && a.trueCount == b.trueCount
        && a.falseCount == b.falseCount && a.earliest == b.earliest && a.latest == b.latest && a.spanDays == b.spanDays
        && sameEngineResult(a.binnedDistribution, b.binnedDistribution)
        && sameEngineResult(a.qqBinnedDistribution, b.qqBinnedDistribution)
        && a.overlayDistributions == b.overlayDistributions && a.chartDisplayMode == b.chartDisplayMode
        && a.qqComparisonDistribution == b.qqComparisonDistribution
        && sameEngineResult(a.timeDistribution, b.timeDistribution)
        && a.timeDistributionGranularity == b.timeDistributionGranularity;
}

} // namespace vorn

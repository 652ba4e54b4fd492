// The analysis operations of PreviewEngine: convert, call the engine on the
// caller's thread, wrap the answer or throw its error.

#include "VornCore/Preview/Advisory.h"
#include "VornCore/Preview/BinnedDistributionColumn.h"
#include "VornCore/Preview/PreviewEngine.h"

#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/ProfileCase.h"
#include "VornCore/Preview/TimeValueCountsColumn.h"
#include "VornCore/Preview/ValueCountsColumn.h"
#include "VornCore/Sources/UnionColumnMatchSuggestion.h"

#include "Preview/EngineOutcome.h"
#include "Support/Utf8.h"

namespace vorn {

using detail::valueOf;

namespace {

// Builds the error without throwing it, so that the throw stays visible where it is used. Its text
// serves the binned and the time distributions alike.
VornError missingDistribution(const std::string& column)
{
    return VornError("Could not fetch binned distributions for column: " + column);
}

// Two things can go wrong here. A failed outcome makes valueOf throw the engine's own error, while
// an outcome that succeeded without a record gets the error naming the column. Callers therefore
// never receive an empty distribution object in place of an error.
BinnedDistributionColumn binnedOf(cvorn::COutcome<std::shared_ptr<const cvorn::CBinnedDistributionColumn>> outcome,
    const std::string& column)
{
    const auto record = valueOf(std::move(outcome));
    if (!record)
        throw missingDistribution(column);
    return BinnedDistributionColumn(*record);
}

} // namespace

// The overloads taking a FlowDataFrame convert it to an AnalysisFrame and forward to the overload
// that does the work. A caller with several analyses of one frame can build the AnalysisFrame once
// and pass it each time, which saves repeating the conversion.
std::shared_ptr<MaterializedFrame> PreviewEngine::executeProfileCase(const FlowDataFrame& frame,
    const ProfileCase& profileCase, const ExternalCredentials& externalCredentials) const
{
    return executeProfileCase(AnalysisFrame(frame), profileCase, externalCredentials);
}

std::shared_ptr<MaterializedFrame> PreviewEngine::executeProfileCase(const AnalysisFrame& frame,
    const ProfileCase& profileCase, const ExternalCredentials& externalCredentials) const
{
    // The profile case and the credentials are converted afresh for each call; only the frame's
    // record is reused.
    return detail::previewOf(engine.executeProfileCase(frame.record, profileCase.toCProfileCase(),
                                 externalCredentials.toCExternalCredentials()),
        "The engine returned no profile result");
}

BinnedDistributionColumn PreviewEngine::getBinnedDistribution(const FlowDataFrame& frame, const std::string& column,
    const ExternalCredentials& externalCredentials) const
{
    return getBinnedDistribution(AnalysisFrame(frame), column, externalCredentials);
}

BinnedDistributionColumn PreviewEngine::getBinnedDistribution(const AnalysisFrame& frame, const std::string& column,
    const ExternalCredentials& externalCredentials) const
{
    // The column is passed twice: to the engine as the one to bin, and to binnedOf for the text of
    // its error.
    return binnedOf(engine.getBinnedDistribution(frame.record, column, externalCredentials.toCExternalCredentials()),
        column);
}

std::vector<std::optional<double>> PreviewEngine::getPercentiles(const FlowDataFrame& frame, const std::string& column,
    const std::vector<double>& percentiles, const ExternalCredentials& externalCredentials) const
{
    std::vector<double> fractions;
    fractions.reserve(percentiles.size());
    // Callers give percentiles on a scale of 0 to 100, the engine takes fractions: 25, 50 and 99
    // become 0.25, 0.5 and 0.99. Nothing is sorted or clamped, so 150 goes on as 1.5, and the
    // order of the request is kept.
    for (const double percentile : percentiles)
        fractions.push_back(percentile / 100.0);
    // The temporary AnalysisFrame lives until the end of this full expression, so its record stays
    // valid throughout the engine call.
    return valueOf(engine.getPercentiles(AnalysisFrame(frame).record, column, fractions,
        externalCredentials.toCExternalCredentials()));
}

BinnedDistributionColumn PreviewEngine::getBinnedDistributionWithBinCount(const FlowDataFrame& frame,
    const std::string& column, int64_t binCount, const ExternalCredentials& externalCredentials) const
{
    // Passes the count on in 64 bits; the range check sits in the other overload, so both entry
    // points go through it.
    return getBinnedDistributionWithBinCount(AnalysisFrame(frame), column, binCount, externalCredentials);
}

BinnedDistributionColumn PreviewEngine::getBinnedDistributionWithBinCount(const AnalysisFrame& frame,
    const std::string& column, int64_t binCount, const ExternalCredentials& externalCredentials) const
{
    // A count beyond 32 bits would wrap into a valid-looking one: the engine
    // gets a count it refuses instead.
    const int32_t narrowed = binCount < 1 || binCount > INT32_MAX ? 0 : int32_t(binCount);
    // A binCount of 4294967306, which a plain cast would make 10, arrives here as 0, and so do 0
    // and -5. The largest count passed on unchanged is 2147483647.
    return binnedOf(engine.getBinnedDistributionWithBinCount(
                        frame.record, column, narrowed, externalCredentials.toCExternalCredentials()),
        column);
}

TimeValueCountsColumn PreviewEngine::getTimeDistribution(const FlowDataFrame& frame, const std::string& column,
    TimeBucketGranularity granularity, const ExternalCredentials& externalCredentials) const
{
    return getTimeDistribution(AnalysisFrame(frame), column, granularity, externalCredentials);
}

TimeValueCountsColumn PreviewEngine::getTimeDistribution(const AnalysisFrame& frame, const std::string& column,
    TimeBucketGranularity granularity, const ExternalCredentials& externalCredentials) const
{
    // The granularity crosses to the engine as a number, so engineNumber has to agree with the
    // engine's numbering.
    const auto record = valueOf(engine.getTimeBucketedDistribution(
        frame.record, column, engineNumber(granularity), externalCredentials.toCExternalCredentials()));
    // A record lacking its values or its counts is treated like a missing one, so
    // TimeValueCountsColumn is built only from a record that has both.
    if (!record || !record->values || !record->counts)
        throw missingDistribution(column);
    return TimeValueCountsColumn(*record);
}

ValueCountsColumnPtr PreviewEngine::getValueCounts(const FlowDataFrame& frame, const std::string& column,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    return getValueCounts(AnalysisFrame(frame), column, externalCredentials, limit);
}

ValueCountsColumnPtr PreviewEngine::getValueCounts(const AnalysisFrame& frame, const std::string& column,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    auto record = valueOf(engine.previewValueCounts(frame.record, column, limit, externalCredentials.toCExternalCredentials()));
    // A successful outcome may still carry no record. Throwing here means that callers get a
    // usable pointer or an exception, never null, as DistributionReader::reset requires.
    if (!record)
        throw VornError("The engine returned no value counts");
    // The record is moved into the column, and the result is shared as const, so several holders
    // can read the same counts.
    return std::make_shared<const ValueCountsColumn>(std::move(record));
}

std::vector<ValueCountsColumnPtr> PreviewEngine::getAllValueCounts(const FlowDataFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    return getAllValueCounts(AnalysisFrame(frame), externalCredentials, limit);
}

std::vector<ValueCountsColumnPtr> PreviewEngine::getAllValueCounts(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    std::vector<ValueCountsColumnPtr> columns;
    for (auto& record : valueOf(engine.previewAllValueCounts(frame.record, limit, externalCredentials.toCExternalCredentials()))) {
        // Unlike getValueCounts, a missing record is left out without an error. The result can
        // thus be shorter than the engine's list, so match entries by the column's name, not by
        // position.
        if (record)
            columns.push_back(std::make_shared<const ValueCountsColumn>(std::move(record)));
    }
    return columns;
}

std::vector<Advisory> PreviewEngine::getAdvisories(const FlowDataFrame& frame, const std::string& column,
    int32_t limit) const
{
    return getAdvisories(AnalysisFrame(frame), column, limit);
}

std::vector<Advisory> PreviewEngine::getAdvisories(const AnalysisFrame& frame, const std::string& column,
    int32_t limit) const
{
    std::vector<Advisory> advisories;
    for (const cvorn::CAdvisory& record : valueOf(engine.getAdvisories(frame.record, column, limit)).advisories) {
        // The frame's id, name and source type come from the AnalysisFrame, since the advisory
        // needs them besides the engine's record. A record for which fromCAdvisory gives nothing
        // is dropped, so the result may hold fewer advisories than the engine sent.
        if (auto advisory = Advisory::fromCAdvisory(frame.id, frame.name, frame.sourceType, record))
            advisories.push_back(std::move(*advisory));
    }
    return advisories;
}

std::vector<UnionColumnMatchSuggestion> PreviewEngine::getUnionColumnMappingSuggestions(const FlowDataFrame& frame1,
    const FlowDataFrame& frame2, const ExternalCredentials& externalCredentials) const
{
    return getUnionColumnMappingSuggestions(AnalysisFrame(frame1), AnalysisFrame(frame2), externalCredentials);
}

std::vector<UnionColumnMatchSuggestion> PreviewEngine::getUnionColumnMappingSuggestions(const AnalysisFrame& frame1,
    const AnalysisFrame& frame2, const ExternalCredentials& externalCredentials) const
{
    std::vector<UnionColumnMatchSuggestion> suggestions;
    // The order of the frames matters: dataset1Column goes first in each suggestion and
    // dataset2Column second, matching frame1 and frame2. The suggestions keep the engine's order.
    for (const cvorn::ColumnMatchResult& match : valueOf(engine.getUnionColumnMappingSuggestions(
             frame1.record, frame2.record, externalCredentials.toCExternalCredentials())))
        suggestions.emplace_back(detail::validUtf8Optional(match.dataset1Column),
            detail::validUtf8Optional(match.dataset2Column), CastableType(match.finalType));
    return suggestions;
}

CastableType PreviewEngine::getFinalUnionType(const FlowDataFrame& frame1, const FlowDataFrame& frame2,
    const std::string& column1, const std::string& column2, const ExternalCredentials& externalCredentials) const
{
    return getFinalUnionType(AnalysisFrame(frame1), AnalysisFrame(frame2), column1, column2, externalCredentials);
}

CastableType PreviewEngine::getFinalUnionType(const AnalysisFrame& frame1, const AnalysisFrame& frame2,
    const std::string& column1, const std::string& column2, const ExternalCredentials& externalCredentials) const
{
    // The arguments go in pairs, column1 with frame1 and column2 with frame2, so swapping the
    // frames means swapping the columns as well.
    return CastableType(valueOf(engine.getFinalUnionType(frame1.record, frame2.record, column1, column2,
        externalCredentials.toCExternalCredentials())));
}

} // namespace vorn

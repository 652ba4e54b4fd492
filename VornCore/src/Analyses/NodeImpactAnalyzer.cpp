/*
 * Asks the engine what removing, editing or inserting steps would do to the rest of a pipeline,
 * and turns its records into NodeImpact values. Each public function passes a lambda to answer,
 * which runs it at once and converts the result. The frames, schemas and steps are converted
 * inside that lambda, so a VornError thrown there comes back as an impact instead of reaching the
 * caller. The recursive variants take a map of source schemas, the others a single schema.
 */
#include "VornCore/Analyses/NodeImpactAnalyzer.h"

#include "VornCore/Errors/VornError.h"
#include "Conversion/SourceConversion.h"
#include "Conversion/TransformConversion.h"

#include "Support/Utf8.h"

#include "CVornCore/Analyses/NodeImpactAnalysis.h"

#include <algorithm>
#include <limits>

namespace vorn {

// The engine's node numbers are the cases of ImpactNodeType: both enums list
// the step kinds' nodes, then the sources', then unknown.
static_assert(static_cast<int32_t>(ImpactNodeType::unknown) == static_cast<int32_t>(cvorn::CImpactNodeType::unknown),
    "ImpactNodeType and the engine's CImpactNodeType list the same nodes");

namespace {

// Indices beyond 32 bits are the caller's mistake; they reach the engine
// clamped, which reports them as outside the pipeline.
int32_t engineIndex(int64_t index)
{
    // A plain cast would turn 4294967296 into 0, the index of a real step; clamping gives
    // 2147483647 instead.
    return static_cast<int32_t>(std::clamp<int64_t>(index, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

cvorn::NodeIdentifier engineNode(const NodeIdentifier& node) { return {node.frameId(), engineIndex(node.transformIndex())}; }

cvorn::NodeReplacement engineReplacement(const NodeReplacement& replacement)
{
    cvorn::NodeReplacement out;
    // A transform takes precedence over a source. If the replacement has neither, the engine's
    // record stays as it was default-made.
    if (replacement.transform())
        out.transform = toCAnyTransform(*replacement.transform());
    else if (replacement.source())
        out.source = toCAnyFlowSource(*replacement.source());
    return out;
}

std::vector<NodeImpact> converted(const std::vector<cvorn::CNodeImpact>& impacts)
{
    std::vector<NodeImpact> out;
    out.reserve(impacts.size());
    // Keeps the engine's order, one result per record. Texts are made valid UTF-8, and numbers
    // outside the known range end as internalError or unknown.
    for (const cvorn::CNodeImpact& impact : impacts) {
        std::vector<std::string> columns;
        columns.reserve(impact.affectedColumns.size());
        for (const std::string& column : impact.affectedColumns)
            columns.push_back(detail::validUtf8(column));
        out.emplace_back(NodeIdentifier(detail::validUtf8(impact.node.frameId), impact.node.transformIndex),
            impactErrorCategoryFromEngineNumber(impact.errorCategory), impactNodeTypeFromEngineNumber(impact.nodeType),
            detail::validUtf8(impact.debugMessage), std::move(columns));
    }
    return out;
}

// Runs `analyse` (which builds the records and asks the engine); a frame or
// step that does not convert is an analysis that cannot be made.
template <class Analyse>
std::vector<NodeImpact> answer(const std::string& frameId, int64_t index, Analyse analyse)
{
    try {
        // Conversion and engine call both happen within analyse(), so a VornError from either is
        // caught below. Exceptions of other types pass through to the caller.
        return converted(analyse());
    } catch (const VornError& error) {
        // The single impact names the node the caller asked about, with its index as given, not
        // clamped. An empty result therefore means that the analysis ran and the engine reported
        // nothing.
        return {NodeImpact(NodeIdentifier(frameId, index), ImpactErrorCategory::internalError, ImpactNodeType::unknown,
            "The frames could not be prepared for the analysis: " + error.message(), {})};
    }
}

} // namespace

std::vector<NodeImpact> NodeImpactAnalyzer::analyzeRemovalImpact(
    const FlowDataFrame& frame, const NodeIdentifier& removing, const Schema& sourceSchema)
{
    // Capturing by reference is enough because answer calls the lambda before it returns.
    return answer(removing.frameId(), removing.transformIndex(), [&] {
        return cvorn::NodeImpactAnalysis::analyzeRemovalImpact(frame.toCFlowDataFrame(), engineNode(removing), sourceSchema.toCSchema());
    });
}

std::vector<NodeImpact> NodeImpactAnalyzer::analyzeEditImpact(
    const FlowDataFrame& frame, const NodeIdentifier& editing, const NodeReplacement& replacement, const Schema& sourceSchema)
{
    return answer(editing.frameId(), editing.transformIndex(), [&] {
        // The replacement is converted here, inside the lambda, so a step or source that fails to
        // convert is reported against the edited node.
        return cvorn::NodeImpactAnalysis::analyzeEditImpact(
            frame.toCFlowDataFrame(), engineNode(editing), engineReplacement(replacement), sourceSchema.toCSchema());
    });
}

std::vector<NodeImpact> NodeImpactAnalyzer::analyzeInsertImpact(
    const FlowDataFrame& frame, const FlowDataFrame& inserting, int64_t insertAfterIndex, const Schema& sourceSchema)
{
    // An insertion has no existing node to name, so a failure is reported for the receiving frame
    // at insertAfterIndex.
    return answer(frame.id().toString(), insertAfterIndex, [&] {
        return cvorn::NodeImpactAnalysis::analyzeInsertImpact(
            frame.toCFlowDataFrame(), inserting.toCFlowDataFrame(), engineIndex(insertAfterIndex), sourceSchema.toCSchema());
    });
}

std::vector<NodeImpact> NodeImpactAnalyzer::analyzeRemovalImpactRecursive(
    const FlowDataFrame& frame, const NodeIdentifier& removing, const SourceSchemas& sourceSchemas)
{
    return answer(removing.frameId(), removing.transformIndex(), [&] {
        return cvorn::NodeImpactAnalysis::analyzeRemovalImpactRecursive(
            frame.toCFlowDataFrame(), engineNode(removing), toCSchemaMap(sourceSchemas));
    });
}

std::vector<NodeImpact> NodeImpactAnalyzer::analyzeEditImpactRecursive(const FlowDataFrame& frame,
    const NodeIdentifier& editing, const NodeReplacement& replacement, const SourceSchemas& sourceSchemas)
{
    return answer(editing.frameId(), editing.transformIndex(), [&] {
        return cvorn::NodeImpactAnalysis::analyzeEditImpactRecursive(
            frame.toCFlowDataFrame(), engineNode(editing), engineReplacement(replacement), toCSchemaMap(sourceSchemas));
    });
}

std::vector<NodeImpact> NodeImpactAnalyzer::analyzeInsertImpactRecursive(const FlowDataFrame& frame,
    const std::string& targetFrameId, int64_t insertAfterIndex, const std::vector<AnyTransform>& transformsToInsert,
    const SourceSchemas& sourceSchemas)
{
    // The target is given by id, separately from the frame, and also names the frame in a failure
    // report.
    return answer(targetFrameId, insertAfterIndex, [&] {
        std::vector<cvorn::CAnyTransform> steps;
        steps.reserve(transformsToInsert.size());
        // One step that does not convert ends the whole analysis; the engine is not asked about
        // the remaining ones.
        for (const AnyTransform& step : transformsToInsert)
            steps.push_back(toCAnyTransform(step));
        return cvorn::NodeImpactAnalysis::analyzeInsertImpactRecursive(
            frame.toCFlowDataFrame(), targetFrameId, engineIndex(insertAfterIndex), steps, toCSchemaMap(sourceSchemas));
    });
}

std::vector<NodeImpact> NodeImpactAnalyzer::validatePipeline(const FlowDataFrame& frame, const SourceSchemas& sourceSchemas)
{
    // Validation is an insertion of no steps: with nothing added, the impacts reported are those
    // of the pipeline as it stands. The index -1 lies just ahead of step 0.
    return analyzeInsertImpactRecursive(frame, frame.id().toString(), -1, {}, sourceSchemas);
}

} // namespace vorn

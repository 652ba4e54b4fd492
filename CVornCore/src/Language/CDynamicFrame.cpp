/*
 * Turns a dynamic frame record into a plain flow data frame whose source is a query text. The text
 * is the user's query, or a select over the base frame when that is empty. Frame ids referenced in
 * the text are matched to known records, and grouping, filter and sort settings become steps after
 * the source.
 */
#include "CVornCore/Language/CDynamicFrame.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Language/VornExpressionParser.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace cvorn {

CDynamicFrame::CDynamicFrame(std::string id_, std::string name_, CFlowDataFramePtr base_)
    : id(std::move(id_))
    , name(std::move(name_))
    , base(std::move(base_))
{
    // Tests the member, since base_ has been moved from by now.
    if (!base)
        throw std::invalid_argument("a dynamic frame record needs its base frame record");
}

std::string CDynamicFrame::defaultQuery(const std::string& baseFrameId)
{
    return "SELECT * FROM frame_reference('" + baseFrameId + "')";
}

std::string CDynamicFrame::effectiveQuery() const
{
    if (!query.empty())
        return query;
    return defaultQuery(base->id());
}

CFlowDataFrame CDynamicFrame::toFlowDataFrame() const
{
    std::string text = effectiveQuery();

    const auto recordFor = [&](const std::string& frameId) -> CFlowDataFramePtr {
        // The base is tried first, so it wins over a referenced frame with the same id.
        if (base && base->id() == frameId)
            return base;
        for (const auto& frame : referencedFrames) {
            if (frame && frame->id() == frameId)
                return frame;
        }
        return nullptr;
    };

    std::vector<CFlowDataFramePtr> frames;
    std::vector<CFrameReferenceLocation> locations;
    for (auto& reference : VornExpressionParser::ReferencedFrameIdsInQuery(text)) {
        CFlowDataFramePtr frame = recordFor(reference.frameId);
        // An id with no record adds neither a frame nor a location; the text keeps its reference.
        if (!frame)
            continue;
        // Two references to one frame give one entry in frames but two locations.
        if (std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(std::move(frame));
        locations.push_back(std::move(reference));
    }

    // The order is fixed as grouping, filter, sort, and empty settings add no step: sort
    // descriptors alone give a single step.
    std::vector<CAnyTransform> steps;
    if (!groupingColumns.empty() || !aggregates.empty())
        steps.emplace_back(CGroupByTransform(groupingColumns, aggregates, {}));
    if (!filterRules.empty())
        steps.emplace_back(CFilterTransform(filterRules));
    if (!sortDescriptors.empty())
        steps.emplace_back(CSortTransform(sortDescriptors));

    // The locations were found in this very text, so it is passed on unchanged.
    CUserProvidedQuerySource source(id, std::move(text), std::move(frames), std::move(locations));
    return CFlowDataFrame(id, name, CAnyFlowSource(std::move(source)), std::move(steps));
}

} // namespace cvorn

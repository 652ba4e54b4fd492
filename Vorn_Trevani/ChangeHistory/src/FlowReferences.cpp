/*
 * Swaps one frame within a flow, giving null for a missing flow or a FrameReferenceError; other
 * exceptions pass through.
 */
#include "VornTrevani/ChangeHistory/FlowReferences.h"

#include "VornTrevani/Profile/FrameReferenceReplacement.h"

namespace vorn {

FlowDataFramePtr flowReplacingFrame(const FlowDataFramePtr& flow, const Uuid& targetId, const FlowDataFramePtr& replacement)
{
    if (!flow)
        return nullptr;
    try {
        return replacingReferences(flow, targetId, replacement);
    } catch (const FrameReferenceError&) {
        return nullptr;
    }
}

} // namespace vorn

#include "VornTrevani/ChangeHistory/FlowReferences.h"

#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <set>

namespace vorn {

namespace {

FlowDataFramePtr rewrite(const FlowDataFramePtr& flow, const Uuid& targetId, const FlowDataFramePtr& replacement,
    std::set<const FlowDataFrame*>& path)
{
    if (flow->id() == targetId)
        return replacement;
    // A frame that reads itself (a crafted file) is left as it is.
    if (!path.insert(flow.get()).second)
        return flow;
    const AnyFlowSource& source = flow->source();
    std::optional<AnyFlowSource> rewritten;
    const auto member = [&](const FlowDataFramePtr& frame) { return rewrite(frame, targetId, replacement, path); };
    if (const auto* group = source.as<UnionFlowSource>()) {
        FlowDataFramePtr a = member(group->frame1());
        FlowDataFramePtr b = member(group->frame2());
        if (a != group->frame1() || b != group->frame2()) {
            UnionFlowSource copy = *group;
            copy.setFrame1(a);
            copy.setFrame2(b);
            rewritten = AnyFlowSource(copy);
        }
    } else if (const auto* join = source.as<JoinFlowSource>()) {
        FlowDataFramePtr a = member(join->frame1());
        FlowDataFramePtr b = member(join->frame2());
        if (a != join->frame1() || b != join->frame2()) {
            JoinFlowSource copy = *join;
            copy.setFrame1(a);
            copy.setFrame2(b);
            rewritten = AnyFlowSource(copy);
        }
    } else if (const auto* query = source.as<UserProvidedQueryFlowSource>()) {
        std::vector<FlowDataFramePtr> frames;
        bool changed = false;
        for (const FlowDataFramePtr& read : query->referencedFrames()) {
            frames.push_back(member(read));
            changed = changed || frames.back() != read;
        }
        if (changed) {
            UserProvidedQueryFlowSource copy = *query;
            copy.setReferencedFrames(std::move(frames));
            rewritten = AnyFlowSource(copy);
        }
    }
    path.erase(flow.get());
    if (!rewritten)
        return flow;
    rewritten->setId(source.id());
    return FlowDataFrame::make(flow->id(), flow->name(), *rewritten, flow->transforms());
}

} // namespace

FlowDataFramePtr replacingReferences(const FlowDataFramePtr& flow, const Uuid& targetId, const FlowDataFramePtr& replacement)
{
    std::set<const FlowDataFrame*> path;
    return rewrite(flow, targetId, replacement, path);
}

} // namespace vorn

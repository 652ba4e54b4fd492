// AnyFlowSource::getBaseSources walks the frames a source reads, so it lives
// with the frames: a frame holds a source and a union, join or query source
// holds frames, and the sources' other code sits below the frames.
#include "VornCore/Sources/AnyFlowSource.h"

#include "VornCore/Frame/FlowDataFrame.h"

#include <unordered_set>

namespace vorn {

// Depth-first over the member frames without recursion. A frame is skipped
// while it is on the current path (a cycle), but a frame reached again along
// another path is walked again, so its leaves count once per path.
std::vector<std::shared_ptr<const FlowSource>> AnyFlowSource::getBaseSources() const
{
    if (!readsFrames(m_type))
        return { m_base };

    struct Level {
        const FlowDataFrame* frame; // null for this source itself
        std::vector<FlowDataFramePtr> members;
        size_t next = 0;
    };
    std::vector<std::shared_ptr<const FlowSource>> leaves;
    std::unordered_set<const FlowDataFrame*> onPath;
    std::vector<Level> stack;
    stack.push_back({ nullptr, m_base->memberFrames() });
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.members.size()) {
            if (level.frame)
                onPath.erase(level.frame);
            stack.pop_back();
            continue;
        }
        const FlowDataFramePtr frame = level.members[level.next++];
        if (!frame || onPath.count(frame.get()))
            continue;
        const AnyFlowSource& source = frame->source();
        if (!readsFrames(source.flowSourceType())) {
            leaves.push_back(source.underlyingFlowSource());
            continue;
        }
        onPath.insert(frame.get());
        stack.push_back({ frame.get(), source.base().memberFrames() });
    }
    return leaves;
}

} // namespace vorn

#pragma once
// A frame's flow as one moment saw it: the object, its source and its steps
// with their ids. The steps are changed in place (a column menu appends to
// the same flow), so holding the object alone cannot tell a change from
// none; this can.
//
// A value; main thread only (the flow is read when made and when matched).

#include <VornCore/Frame/FlowDataFrame.h>

#include <optional>
#include <vector>

namespace vorn {

class FlowSnapshot {
public:
    FlowSnapshot() = default;
    explicit FlowSnapshot(const FlowDataFramePtr& flow);

    // True when `flow` is the same object with the same source and the same
    // steps, id for id. An empty snapshot matches nothing.
    [[nodiscard]] bool matches(const FlowDataFramePtr& flow) const;

private:
    FlowDataFramePtr m_flow;
    std::optional<AnyFlowSource> m_source;
    std::vector<AnyTransform> m_steps;
};

} // namespace vorn

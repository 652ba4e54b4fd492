/*
 * Remembers a flow's pointer, source and steps, and tells later whether that same object still
 * holds them.
 */
#include "VornTrevani/ChangeHistory/FlowSnapshot.h"

#include <algorithm>

namespace vorn {

FlowSnapshot::FlowSnapshot(const FlowDataFramePtr& flow)
    : m_flow(flow)
{
    if (!flow)
        return;
    m_source = flow->source();
    m_steps = flow->transforms();
}

bool FlowSnapshot::matches(const FlowDataFramePtr& flow) const
{
    // An empty snapshot matches nothing, not even a null flow.
    if (!m_flow || flow != m_flow || !m_source || !(*m_source == flow->source()))
        return false;
    const std::vector<AnyTransform>& steps = flow->transforms();
    // Order, length, ids and values must all agree.
    return std::equal(steps.begin(), steps.end(), m_steps.begin(), m_steps.end(),
        [](const AnyTransform& a, const AnyTransform& b) { return a.id() == b.id() && a == b; });
}

} // namespace vorn

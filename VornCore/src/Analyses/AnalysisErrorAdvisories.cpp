/*
 * Tracks which analyses fail for which frame and publishes one advisory per frame, that of its
 * latest failure still standing. recordFailure adds or replaces an entry, recordSuccess removes
 * it, and both finish in publish, which rebuilds the whole list. A frame stays in m_frames only
 * while at least one of its analyses fails.
 */
#include "VornCore/Analyses/AnalysisErrorAdvisories.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr std::string_view cancelled = "error.task.cancelled";

} // namespace

void AnalysisErrorAdvisories::recordFailure(const Uuid& frameId, const std::string& frameName,
    FlowSourceType frameType, const std::string& analysis, const VornError& error)
{
    // A cancelled run shows neither failure nor success, so an earlier entry for the analysis
    // stays.
    if (error.errorCode() == cancelled)
        return;
    auto frame = std::find_if(m_frames.begin(), m_frames.end(), [&](const auto& each) { return each.frameId == frameId; });
    if (frame == m_frames.end())
        frame = m_frames.insert(m_frames.end(), FrameFailures{frameId, {}, {}});
    frame->failing.insert_or_assign(analysis, Advisory(frameId, frameName, frameType, AdvisoryType::errorCompute, error));
    frame->latest = analysis;
    publish();
}

void AnalysisErrorAdvisories::recordSuccess(const Uuid& frameId, const std::string& analysis)
{
    const auto frame
        = std::find_if(m_frames.begin(), m_frames.end(), [&](const auto& each) { return each.frameId == frameId; });
    if (frame == m_frames.end() || frame->failing.erase(analysis) == 0)
        return;
    // latest must remain a key of failing, or at() in publish throws. If latest was the analysis
    // just erased, the first remaining entry takes its place.
    if (frame->failing.empty())
        m_frames.erase(frame);
    else if (frame->latest == analysis)
        frame->latest = frame->failing.begin()->first;
    publish();
}

void AnalysisErrorAdvisories::publish()
{
    std::vector<Advisory> list;
    for (const FrameFailures& frame : m_frames)
        list.push_back(frame.failing.at(frame.latest));
    advisories.set(std::move(list));
}

} // namespace vorn

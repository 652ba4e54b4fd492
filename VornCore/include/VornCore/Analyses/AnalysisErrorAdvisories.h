#pragma once
// The compute-error advisories of a document's analyses. A failed analysis
// of a frame (named by its caller: "valueCounts:city", "binned:price", …)
// raises the frame's compute-error advisory; a later success of that same
// analysis withdraws it once no other analysis of the frame is failing.
// Error advisories of one frame share one id, so a frame has at most one:
// it carries the latest failure. A cancelled analysis (error.task.cancelled)
// neither raises nor withdraws anything: it was superseded, not wrong.
//
// Main thread only: callers report an analysis' outcome where they publish
// its result. `advisories` holds the current list, in the order the frames
// first failed.

#include "VornCore/Preview/Advisory.h"
#include "VornCore/Foundation/Signal.h"

#include <map>
#include <string>
#include <vector>

namespace vorn {

class AnalysisErrorAdvisories {
public:
    void recordFailure(const Uuid& frameId, const std::string& frameName, FlowSourceType frameType,
        const std::string& analysis, const VornError& error);
    void recordSuccess(const Uuid& frameId, const std::string& analysis);

    Published<std::vector<Advisory>> advisories;

private:
    struct FrameFailures {
        Uuid frameId;
        // Failing analyses, by name; the advisory shows the latest.
        std::map<std::string, Advisory> failing;
        std::string latest;
    };
    void publish();

    std::vector<FrameFailures> m_frames;
};

} // namespace vorn

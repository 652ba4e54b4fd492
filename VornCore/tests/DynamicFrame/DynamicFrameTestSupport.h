#pragma once
// Builders shared by the dynamic-frame tests.

#include "CoreTestSupport.h"

#include "VornCore/Frame/DynamicFrame.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn::testing {

inline std::string reference(const FlowDataFramePtr& frame)
{
    return "frame_reference('" + frame->id().toString() + "')";
}

inline std::string reference(const Uuid& id) { return "frame_reference('" + id.toString() + "')"; }

// A resolver over a fixed set of frames that records every id it is asked for.
struct RecordingResolver {
    std::map<Uuid, FlowDataFramePtr> frames;
    std::shared_ptr<std::vector<Uuid>> asked = std::make_shared<std::vector<Uuid>>();

    void add(const FlowDataFramePtr& frame) { frames[frame->id()] = frame; }

    [[nodiscard]] DynamicFrame::FrameResolver resolver() const
    {
        return [framesCopy = frames, askedLog = asked](const Uuid& id) -> FlowDataFramePtr {
            askedLog->push_back(id);
            const auto it = framesCopy.find(id);
            return it == framesCopy.end() ? nullptr : it->second;
        };
    }
};

inline std::string unresolvedMessage(const Uuid& id)
{
    return "Dynamic frame query references a frame that cannot be resolved: " + id.toString();
}

} // namespace vorn::testing

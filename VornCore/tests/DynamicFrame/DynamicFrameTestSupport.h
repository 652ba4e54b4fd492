#pragma once
// Builders shared by the dynamic-frame tests.

#include "VornCore/Errors/VornError.h"
#include "VornCore/Frame/DynamicFrame.h"
#include "VornCore/Sources/LocalFlowSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn::testing {

inline FlowDataFramePtr fileFrame(const std::string& path, const std::string& name = "Sales")
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(path))));
}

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

// The VornError `run` throws; fails the test when it throws none.
inline VornError dynamicFrameErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const VornError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a VornError";
    return VornError("none");
}

inline std::string unresolvedMessage(const Uuid& id)
{
    return "Dynamic frame query references a frame that cannot be resolved: " + id.toString();
}

} // namespace vorn::testing

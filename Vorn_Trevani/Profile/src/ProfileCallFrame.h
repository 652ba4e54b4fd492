#pragma once
// The frame's snapshot under a task id of its own: cancelling it stops that
// one engine call, never the frame's preview or distributions, which run
// under the frame's id. The content (and so every cache the engine keys by
// it) is the frame's.

#include <VornCore/Preview/AnalysisFrame.h>

#include <memory>

namespace vorn {

[[nodiscard]] inline std::shared_ptr<const AnalysisFrame> profileCallFrame(const AnalysisFrame& snapshot)
{
    auto call = std::make_shared<AnalysisFrame>(snapshot);
    call->id = Uuid::random();
    call->record = cvorn::CFlowDataFrame(
        call->id.toString(), snapshot.record.name(), snapshot.record.source(), snapshot.record.transforms());
    return call;
}

} // namespace vorn

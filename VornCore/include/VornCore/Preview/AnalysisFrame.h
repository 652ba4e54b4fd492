#pragma once
// What an analysis needs of a frame, taken on the frame's own (main) thread
// so that the analysis can run on a worker: the engine's record of the frame
// and the frame's identity. A plain value, safe to hand to another thread.

#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Sources/FlowSource.h"

#include "CVornCore/Records/CFlowDataFrame.h"

#include <memory>
#include <string>

namespace vorn {

struct AnalysisFrame {
    // Throws VornError when the frame does not convert (FlowDataFrame::toCFlowDataFrame).
    explicit AnalysisFrame(const FlowDataFrame& frame)
        : record(frame.toCFlowDataFrame())
        , id(frame.id())
        , name(frame.name())
        , sourceType(frame.source().flowSourceType())
    {
    }

    // The same frame under a task id of its own: cancelling it
    // (PreviewEngine::cancelCall) stops that one engine call, never the
    // frame's other work, which runs under the frame's id. The content (and
    // so every cache the engine keys by it) is the frame's.
    [[nodiscard]] std::shared_ptr<const AnalysisFrame> underCallId() const
    {
        auto call = std::make_shared<AnalysisFrame>(*this);
        call->id = Uuid::random();
        call->record = cvorn::CFlowDataFrame(call->id.toString(), record.name(), record.source(), record.transforms());
        return call;
    }

    cvorn::CFlowDataFrame record;
    Uuid id;
    std::string name;
    FlowSourceType sourceType;
};

} // namespace vorn

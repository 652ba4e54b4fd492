#pragma once
// What an analysis needs of a frame, taken on the frame's own (main) thread
// so that the analysis can run on a worker: the engine's record of the frame
// and the frame's identity. A plain value, safe to hand to another thread.

#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Sources/FlowSource.h"

#include "CVornCore/Records/CFlowDataFrame.h"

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

    cvorn::CFlowDataFrame record;
    Uuid id;
    std::string name;
    FlowSourceType sourceType;
};

} // namespace vorn

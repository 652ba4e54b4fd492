#pragma once
// One conversion of a frame graph into engine records, shared by the frame
// conversion and the conversions of the sources that read other frames.
//
// Frames form a graph: union, join and user-query sources hold other frames
// by reference, the same frame may be read along several paths, and a
// crafted document may even lead a frame back to itself. The builder
// converts each distinct frame object once per call and hands out the same
// immutable record wherever it is read again, so a graph with sharing costs
// one conversion per frame, not one per path; a frame reached again while
// it is still being converted is a cycle, reported as VornError instead of
// recursing without end.
//
// Lives for one conversion call, on the caller's (main) thread.

#include "CVornCore/Records/CFlowDataFrame.h"
#include "VornCore/Frame/FlowDataFrame.h"

#include <unordered_map>

namespace vorn::detail {

class FrameRecordBuilder {
public:
    // The record of the frame a conversion starts from, by value. It is on
    // the path while its source is converted, so a member frame that leads
    // back to it is a cycle.
    [[nodiscard]] cvorn::CFlowDataFrame rootRecord(const FlowDataFrame& frame);
    // The record of a frame a source reads: converted on the first visit,
    // shared afterwards. Throws VornError when `frame` is still being
    // converted (a cycle).
    [[nodiscard]] cvorn::CFlowDataFramePtr memberRecord(const FlowDataFrame& frame);

private:
    [[nodiscard]] cvorn::CFlowDataFrame convert(const FlowDataFrame& frame);

    // Every frame met in this call: its record once converted, null while
    // it is being converted (on the path from the start).
    std::unordered_map<const FlowDataFrame*, cvorn::CFlowDataFramePtr> m_records;
};

// The record of `source`, its member frames converted through `builder`.
[[nodiscard]] cvorn::CAnyFlowSource toCAnyFlowSource(const AnyFlowSource& source, FrameRecordBuilder& builder);

} // namespace vorn::detail

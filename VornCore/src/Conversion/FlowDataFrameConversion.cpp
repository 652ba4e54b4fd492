// The frame's engine record tree and its content hash.

#include "Conversion/FlowDataFrameConversion.h"

#include "VornCore/Errors/VornError.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "Conversion/TransformConversion.h"

#include <memory>
#include <utility>
#include <vector>

namespace vorn {

namespace detail {

cvorn::CFlowDataFrame FrameRecordBuilder::rootRecord(const FlowDataFrame& frame)
{
    m_records.emplace(&frame, nullptr);
    return convert(frame);
}

cvorn::CFlowDataFramePtr FrameRecordBuilder::memberRecord(const FlowDataFrame& frame)
{
    const auto [entry, isNew] = m_records.emplace(&frame, nullptr);
    if (!isNew) {
        if (!entry->second)
            throw VornError("The frame \"" + frame.name()
                + "\" reads from itself through the frames of its source, so it cannot be run.");
        return entry->second;
    }
    // The map may rehash while the member's own sources are converted, so
    // the entry is looked up again afterwards instead of kept.
    auto record = std::make_shared<const cvorn::CFlowDataFrame>(convert(frame));
    m_records[&frame] = record;
    return record;
}

cvorn::CFlowDataFrame FrameRecordBuilder::convert(const FlowDataFrame& frame)
{
    // A copy of the source value: the wrapped source stays alive for the
    // whole conversion whatever the frame does meanwhile.
    const AnyFlowSource source = frame.source();
    cvorn::CAnyFlowSource sourceRecord = toCAnyFlowSource(source, *this);

    const std::vector<AnyTransform>& steps = frame.transforms();
    std::vector<cvorn::CAnyTransform> transforms;
    transforms.reserve(steps.size());
    for (const AnyTransform& step : steps)
        transforms.push_back(toCAnyTransform(step));

    return cvorn::CFlowDataFrame(frame.id().toString(), frame.name(), std::move(sourceRecord), std::move(transforms));
}

} // namespace detail

cvorn::CFlowDataFrame FlowDataFrame::toCFlowDataFrame() const
{
    detail::FrameRecordBuilder builder;
    return builder.rootRecord(*this);
}

uint64_t FlowDataFrame::contentHash() const { return toCFlowDataFrame().hash(); }

} // namespace vorn

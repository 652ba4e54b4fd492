// The fetches of a dynamic frame: its frame record handed to the preview
// engine.

#include "VornCore/Frame/DynamicFrame.h"

#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/PreviewEngine.h"

#include <memory>

namespace vorn {

namespace {

// The value of a successful engine outcome; a failure becomes the VornError
// of its error record.
template <class T>
T valueOf(cvorn::COutcome<T> outcome)
{
    // This throw is the one path by which engine failures leave the fetches below, so they only
    // have to judge the value itself.
    if (!outcome.isSuccess())
        throw VornError(cvorn::GetOutcomeError(outcome));
    // The outcome is this function's own parameter, so its value can be moved out.
    return std::move(outcome.getValue());
}

} // namespace

// There are two levels of failure: a failed outcome throws inside valueOf, and a successful one
// that carries no preview throws here.
std::shared_ptr<MaterializedFrame> DynamicFrame::fetch(const PreviewEngine& engine,
    const ExternalCredentials& credentials) const
{
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    const auto result = valueOf(engine.engine.previewFrame(frame, limit(), credentials.toCExternalCredentials()));
    // Success alone does not promise a preview, so this test has to come before the dereference in
    // the return.
    if (!result)
        throw VornError("The engine returned no preview for the dynamic frame");
    return std::make_shared<MaterializedFrame>(*result);
}

std::shared_ptr<ArrowStreamResult> DynamicFrame::fetchAsArrow(const PreviewEngine& engine,
    const ExternalCredentials& credentials) const
{
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    cvorn::CArrowStreamResultHandle handle
        = valueOf(engine.engine.previewFrameAsArrow(frame, limit(), credentials.toCExternalCredentials(), true));
    // The handle is tested while it is still owned here; after the move below it belongs to the
    // stream result.
    if (!handle.get())
        throw VornError("The engine returned no Arrow stream for the dynamic frame");
    return std::make_shared<ArrowStreamResult>(std::move(handle));
}

Schema DynamicFrame::fetchSchema(const PreviewEngine& engine, const ExternalCredentials& credentials) const
{
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    const auto schema = valueOf(engine.engine.getSchema(frame, credentials.toCExternalCredentials()));
    if (!schema)
        throw VornError("Could not fetch schema for dynamic frame");
    return Schema(*schema);
}

FrameShape DynamicFrame::fetchShape(const PreviewEngine& engine, const ExternalCredentials& credentials) const
{
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    const cvorn::CFrameShape shape = valueOf(engine.engine.getFrameShape(frame, credentials.toCExternalCredentials()));
    // The counts are tested before the casts, because a conversion to uint64_t cannot fail: a
    // count of -1 would turn into 18446744073709551615 and look like a real size.
    if (shape.nRows < 0 || shape.nColumns < 0)
        throw VornError("The engine reported a negative row or column count for the dynamic frame");
    return FrameShape(uint64_t(shape.nRows), uint64_t(shape.nColumns));
}

} // namespace vorn

// The fetches of a dynamic frame: its frame record handed to the preview
// engine.

#include "VornCore/Frame/DynamicFrame.h"

#include "VornCore/Preview/PreviewEngine.h"

#include "Preview/EngineOutcome.h"

#include <memory>

namespace vorn {

// The row limit travels beside the frame record as its own argument. The text given to `previewOf`
// is the message for an engine answer without a preview.
std::shared_ptr<MaterializedFrame> DynamicFrame::fetch(const PreviewEngine& engine,
    const ExternalCredentials& credentials) const
{
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    return detail::previewOf(engine.engine.previewFrame(frame, limit(), credentials.toCExternalCredentials()),
        "The engine returned no preview for the dynamic frame");
}

// Passes the same record, limit and credentials as `fetch`, but gives the result as an Arrow
// stream instead of a materialized frame.
std::shared_ptr<ArrowStreamResult> DynamicFrame::fetchAsArrow(const PreviewEngine& engine,
    const ExternalCredentials& credentials) const
{
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    return detail::streamOf(engine.engine.previewFrameAsArrow(frame, limit(), credentials.toCExternalCredentials(), true),
        "The engine returned no Arrow stream for the dynamic frame");
}

// No limit() is passed here, unlike in the two fetches above.
Schema DynamicFrame::fetchSchema(const PreviewEngine& engine, const ExternalCredentials& credentials) const
{
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    return detail::schemaOf(engine.engine.getSchema(frame, credentials.toCExternalCredentials()),
        "Could not fetch schema for dynamic frame");
}

FrameShape DynamicFrame::fetchShape(const PreviewEngine& engine, const ExternalCredentials& credentials) const
{
    // The record is built anew on each call, so a fetch reflects the frame as it stands at that
    // moment.
    const cvorn::CFlowDataFrame frame = toCFlowDataFrame();
    return detail::shapeOf(engine.engine.getFrameShape(frame, credentials.toCExternalCredentials()),
        "The engine reported a negative row or column count for the dynamic frame");
}

} // namespace vorn

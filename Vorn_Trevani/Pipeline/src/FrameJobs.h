#pragma once
// The frame jobs that the controller and the frame's own pipeline share.

#include "VornTrevani/Pipeline/DataFrameController.h"

#include <VornCore/Preview/AnalysisFrame.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// Main thread: the preview with the frame's filters (the frame has some),
// latest-wins on `manager`. With a controller the result replaces the views'
// preview and is announced; without one it is only stored.
void startFilteredPreview(DataFrame& frame, DataFrameController* controller, const std::shared_ptr<ProcessManager>& manager);

// A preview of other rows shown in place of the frame's own: the rows of
// `snapshot` become the frame's preview, schema and shape under `type`, the
// frame's own being kept (originalPreview…) while it showed them. Latest-wins
// on `manager`; `finished` hears, on the main thread, how the newest request
// ended (a superseded one is not reported).
struct PreviewJob {
    std::shared_ptr<const AnalysisFrame> snapshot;
    PreviewType type = PreviewType::Filters;
    std::string taskTitle;
    std::function<void(DataFrame&, const std::optional<VornError>&)> finished;
};
void startPreviewJob(DataFrame& frame, DataFrameController* controller, const std::shared_ptr<ProcessManager>& manager,
    PreviewJob job);

} // namespace vorn

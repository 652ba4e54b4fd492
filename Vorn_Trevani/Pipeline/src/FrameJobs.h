#pragma once
// The frame jobs that the controller and the frame's own pipeline share.

#include "VornTrevani/Pipeline/DataFrameController.h"

#include <memory>

namespace vorn {

// Main thread: the preview with the frame's filters (the frame has some),
// latest-wins on `manager`. With a controller the result replaces the views'
// preview and is announced; without one it is only stored.
void startFilteredPreview(DataFrame& frame, DataFrameController* controller, const std::shared_ptr<ProcessManager>& manager);

} // namespace vorn

#pragma once
// The model of the detail view of each kind of node: one per step kind (the
// four string steps share one, told its kind) and one per source kind.
// Total over the kinds. The views' factory (ChangeHistoryDetailView) wraps
// these; nothing else chooses a detail by kind.
//
// Main thread only.

#include "VornTrevani/StepDetails/StepDetailViewModel.h"

#include <VornCore/Sources/FlowSource.h>
#include <VornCore/Transforms/Transform.h>

#include <memory>

namespace vorn {

[[nodiscard]] std::unique_ptr<StepDetailViewModel> makeStepDetailViewModel(TransformType kind);
[[nodiscard]] std::unique_ptr<StepDetailViewModel> makeSourceDetailViewModel(FlowSourceType kind);

} // namespace vorn

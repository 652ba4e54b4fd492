#pragma once
// The failure of a preview request that was cancelled. Every failure of the
// preview engine is an EngineFailure with the SQL layer's codes and domain,
// so the core branches on one vocabulary.

#include "CVornCore/Sql/EngineFailure.h"

namespace cvorn::previewerror {

inline EngineFailure cancelled() { return EngineFailure(errorcode::taskCancelled, "The task was cancelled."); }

} // namespace cvorn::previewerror

#pragma once
// Where the user works when they ask the assistant, as the request's route
// is classified there. The assistant panel is a window of its own, so the
// view the user looks at in the document window is its selected tab:
//   - an exploration's tab: a chart, with the exploration's dataset frame
//     when that frame is still in the document;
//   - a frame's tab: that frame's dataset;
//   - otherwise, with a document, a dataset: the one frame selected on the
//     canvas, else the document's only frame (hidden ones count), else none;
//   - without a document: unknown.
//
// Main thread.

#include "VornTrevani/IntelligencePanel/IntelligenceAgentSession.h"

namespace vorn {

class Document;

[[nodiscard]] IntelligenceSubmissionContext routeContext(Document* document);

} // namespace vorn

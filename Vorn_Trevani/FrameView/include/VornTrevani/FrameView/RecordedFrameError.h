#pragma once
// What a frame's views know of its failed computation. The document's
// advisory centre keeps the frame's error (FrameAdvisories) and has the
// frame's controller announce every change (FrameState::error).
//
// Main thread only.

#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Uuid.h>

#include <optional>

namespace vorn {

class Document;

// The error of the frame's first error advisory; none when the frame has
// none (or that one carries no error), or the document no advisory centre.
[[nodiscard]] std::optional<VornError> recordedFrameError(const Document& document, const Uuid& frameId);

} // namespace vorn

/*
 * Looks up the first error advisory recorded for a frame, passing over advisories that are not
 * errors, and returns nullopt when the document has no advisories manager or nothing matches.
 */
#include "VornTrevani/FrameView/RecordedFrameError.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameAdvisories.h"

namespace vorn {

std::optional<VornError> recordedFrameError(const Document& document, const Uuid& frameId)
{
    const auto* advisories = document.manager<FrameAdvisories>();
    if (!advisories)
        return std::nullopt;
    for (const Advisory& advisory : advisories->advisories())
        if (advisory.frameId() == frameId && advisory.isError())
            return advisory.error();
    return std::nullopt;
}

} // namespace vorn

#include "VornTrevani/FrameView/RecordedFrameError.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameAdvisories.h"
#include "VornTrevani/Platform/Notification.h"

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

bool namesFrame(const Notification& notification, const Uuid& frameId)
{
    const auto id = notification.string(QStringLiteral("frameId"));
    return id && Uuid::fromString(id->toStdString()) == frameId;
}

} // namespace vorn

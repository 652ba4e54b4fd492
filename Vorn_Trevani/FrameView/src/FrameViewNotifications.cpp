/*
 * Looks the controller up on each call; without one the announcement is dropped, not kept for
 * later.
 */
#include "VornTrevani/FrameView/FrameViewNotifications.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"

namespace vorn {

void postSettingsDidChange(DataFrame& frame)
{
    if (FrameController* controller = frame.controller())
        controller->announce(FrameChange::settings);
}

} // namespace vorn

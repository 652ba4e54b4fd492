#pragma once
// Notifications about one frame's display that the frame's views follow.
// Posted with the frame's controller as object (see FrameNotifications.h).

#include "VornTrevani/Document/DataFrameSettings.h"
#include "VornTrevani/Platform/NotificationName.h"

#include <QMetaType>

namespace vorn {

class DataFrame;

namespace FrameViewNotifications {
// "settings": the frame's new DataFrameSettings.
VORN_NOTIFICATION_NAME(dataFrameSettingsDidChange, "dataFrameSettingsDidChange")
} // namespace FrameViewNotifications

// Announces the frame's current settings from its controller (nothing when
// the frame has no document or controller yet: its views read the settings
// when they are built).
void postSettingsDidChange(DataFrame& frame);

} // namespace vorn

Q_DECLARE_METATYPE(vorn::DataFrameSettings)

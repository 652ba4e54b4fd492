#include "VornTrevani/FrameView/FrameViewNotifications.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameNotifications.h"

namespace vorn {

void postSettingsDidChange(DataFrame& frame)
{
    const QObject* sender = frameControllerObject(frame);
    if (!sender)
        return;
    NotificationCenter::shared().post(FrameViewNotifications::dataFrameSettingsDidChange(), const_cast<QObject*>(sender),
        {{QStringLiteral("settings"), QVariant::fromValue(frame.settings)}});
}

} // namespace vorn

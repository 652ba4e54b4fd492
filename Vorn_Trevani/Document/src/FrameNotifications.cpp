/*
 * Lets code listen to notifications about one frame. These are posted with the frame's controller
 * as their object, so each delivery is compared with the controller the document currently holds.
 */
#include "VornTrevani/Document/FrameNotifications.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <QPointer>

namespace vorn {

const QObject* frameControllerObject(const DataFrame& frame)
{
    const Document* document = frame.document();
    if (!document)
        return nullptr;
    return dynamic_cast<const QObject*>(document->existingFrameController(frame.id()).get());
}

NotificationCenter::ObserverId observeFrameNotification(const NotificationName& name, DataFrame& frame,
    const QObject* context, std::function<void(const Notification&)> handler)
{
    QPointer<DataFrame> weak(&frame);
    return NotificationCenter::shared().addObserver(name, context,
        [weak, handler = std::move(handler)](const Notification& notification) {
            // Without the null test, a notification with no object would match a frame that has no
            // controller yet.
            if (!weak || !notification.object)
                return;
            // Looked up at delivery time, so a controller created after subscribing is still
            // recognised.
            if (notification.object.data() == frameControllerObject(*weak))
                handler(notification);
        });
}

} // namespace vorn

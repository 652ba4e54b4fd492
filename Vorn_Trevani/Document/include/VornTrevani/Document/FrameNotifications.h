#pragma once
// Subscribing a per-frame view to its frame's notifications. A frame's
// controller posts them with itself as the object; the controller may not
// exist yet when the view subscribes (the document makes it on first
// demand), so the sender is checked when a notification arrives, against the
// frame's controller at that moment. A view therefore never reacts to another
// frame's changes, before or after its own controller exists.
//
// Main thread only.

#include "VornTrevani/Platform/NotificationCenter.h"

#include <functional>

namespace vorn {

class DataFrame;

// The frame's registered controller as the notifications' sender, or null.
[[nodiscard]] const QObject* frameControllerObject(const DataFrame& frame);

// Calls `handler` for `name` posted by `frame`'s controller while `context`
// (and the frame) live.
NotificationCenter::ObserverId observeFrameNotification(const NotificationName& name, DataFrame& frame,
    const QObject* context, std::function<void(const Notification&)> handler);

} // namespace vorn

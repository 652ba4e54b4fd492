#pragma once
// The application-wide notification of the canvas's connections, declared by
// the canvas that owns it next to the application's shared names (same namespaces, so
// posters and observers spell every name the same way).
//
// Posted on the application's notification centre, object the document.

#include "VornTrevani/Platform/NotificationName.h"

#include <QString>

namespace vorn {

namespace NotificationNames {

// Payload: connection (the connection's id as UUID text). A connection was
// added, removed or had its mode toggled.
VORN_NOTIFICATION_NAME(canvasConnectionDidChange, "canvasConnectionDidChange")

} // namespace NotificationNames

namespace NotificationKeys {

inline QString connection() { return QStringLiteral("connection"); }

} // namespace NotificationKeys

} // namespace vorn

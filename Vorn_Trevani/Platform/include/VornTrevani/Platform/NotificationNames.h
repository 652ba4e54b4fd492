#pragma once
// The application notifications shared across components that hold no
// references to each other, and the payload keys that travel with them.
// Notifications that belong to one component are declared by their owner.
//
// Each name is made once, on first use, from its exact text. Posters fill the
// payload under the keys below; observers read it with the typed readers of
// Notification, which answer nothing for a missing or ill-typed key.

#include "VornTrevani/Platform/NotificationName.h"

#include <QString>

namespace vorn {

namespace NotificationNames {

// Payload: vornEditorSchemas. Object: the poster.
VORN_NOTIFICATION_NAME(updateVornEditorSchemas, "updateVornEditorSchemas")
// Payload: query. Object: the frame.
VORN_NOTIFICATION_NAME(setEditorQuery, "setEditorQuery")
// Payload: id (pane identifier), isCollapsed.
VORN_NOTIFICATION_NAME(toggleCollapsibleView, "toggleCollapsibleView")
// Payload: query.
VORN_NOTIFICATION_NAME(clearQueryPreview, "clearQueryPreview")
// Payload: query.
VORN_NOTIFICATION_NAME(applyQueryPreview, "applyQueryPreview")
// Payload: title (required), message. A request of one document, not posted
// on the centre: the sheets hand it to their document's
// DocumentSheetsManager::showAlert.
VORN_NOTIFICATION_NAME(showAlert, "ShowAlert")
// Payload: cell_value (may be absent). Object: the frame's document.
VORN_NOTIFICATION_NAME(selectedCellChanged, "selectedCellChanged")
// Empty payload. Object: the frame's document.
VORN_NOTIFICATION_NAME(selectedCellDeselected, "selectedCellDeselected")
// Payload: selected_frame_ids (UUID texts). Object: the document.
VORN_NOTIFICATION_NAME(selectedFramesChanged, "selectedFramesChanged")
// Payload: code.
VORN_NOTIFICATION_NAME(loginWithCode, "loginWithCode")

} // namespace NotificationNames

// Payload keys, exactly as posters and observers spell them.
namespace NotificationKeys {

inline QString vornEditorSchemas() { return QStringLiteral("vornEditorSchemas"); }
inline QString id() { return QStringLiteral("id"); }
inline QString value() { return QStringLiteral("value"); }
inline QString query() { return QStringLiteral("query"); }
inline QString isCollapsed() { return QStringLiteral("isCollapsed"); }
inline QString title() { return QStringLiteral("title"); }
inline QString message() { return QStringLiteral("message"); }
inline QString dataFrame() { return QStringLiteral("dataFrame"); }
inline QString column() { return QStringLiteral("column"); }
inline QString indexSet() { return QStringLiteral("indexSet"); }
inline QString cellValue() { return QStringLiteral("cell_value"); }
inline QString selectedFrameIds() { return QStringLiteral("selected_frame_ids"); }
inline QString code() { return QStringLiteral("code"); }

} // namespace NotificationKeys

} // namespace vorn

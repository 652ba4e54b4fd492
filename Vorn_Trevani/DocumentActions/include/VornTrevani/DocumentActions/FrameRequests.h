#pragma once
// Requests to the views that show a frame, posted on the application's
// notification centre; the views look the frame up by its id, and a frame
// nobody shows simply ignores them.
//
// Main thread only.

#include "VornTrevani/Platform/NotificationName.h"

#include <VornCore/Foundation/Uuid.h>

#include <QString>

#include <cstdint>

namespace vorn {

class DataFrame;
class Document;

namespace NotificationNames {
// Payload: frameId (UUID text), column.
VORN_NOTIFICATION_NAME(goToColumn, "goToColumn")
// Payload: frameId (UUID text), rowNumber.
VORN_NOTIFICATION_NAME(jumpToRow, "jumpToRow")
} // namespace NotificationNames

namespace NotificationKeys {
inline QString frameId() { return QStringLiteral("frameId"); }
inline QString rowNumber() { return QStringLiteral("rowNumber"); }
} // namespace NotificationKeys

void postGoToColumn(const Uuid& frameId, const QString& column);
void postJumpToRow(const Uuid& frameId, int64_t rowNumber);

// The id of the editor area of a frame (of the id of a tab) in the window:
// "<ID>-utilityArea-Tab" in a tab, "<ID>-utilityArea-Canvas" on the canvas.
[[nodiscard]] QString editorAreaId(const Uuid& id, bool inTab);
// Asks that editor area to close (`collapse`) or open ("toggleCollapsibleView").
void postToggleEditorArea(const QString& areaId, bool collapse);

// Puts `query` into the frame's query editor: sets the frame's query text,
// opens its editor area when it is closed (of the tab when a tab is
// selected, else of the canvas), then posts "setEditorQuery" with the frame
// as object.
void setEditorQuery(Document& document, const QString& query, DataFrame& frame);

} // namespace vorn

#pragma once
// The drag-and-drop and clipboard flavours by which columns and canvas items
// travel between the views of a document, and the notification that asks a canvas item to rename itself.
// Each identifier is a MIME format name on QMimeData.

#include "VornTrevani/Platform/NotificationName.h"

#include <QString>

namespace vorn::PasteboardTypes {

// The id of the frame the dragged columns belong to (upper-case UUID text).
inline QString frameId() { return QStringLiteral("com.vorn-trevani.frame-id"); }
// The dragged column names (a list of strings).
inline QString columns() { return QStringLiteral("com.vorn-trevani.columns"); }
// One dragged column name.
inline QString columnName() { return QStringLiteral("com.vorn-trevani.column-name"); }
// Widths of the dragged columns (a list of numbers); read by the canvas only.
inline QString columnWidths() { return QStringLiteral("com.vorn-trevani.column-widths"); }
// Copied frames, folders and charts as one JSON payload (the canvas's
// copy and paste).
inline QString canvasItems() { return QStringLiteral("com.vorn-trevani.canvas-items"); }
// A whole project document as JSON bytes; read by the canvas only.
inline QString document() { return QStringLiteral("com.vorn-trevani.document"); }

} // namespace vorn::PasteboardTypes

namespace vorn::NotificationNames {

// Object: the document whose canvas asks (observers check it). Payload:
// "id", the UUID of the item to rename.
VORN_NOTIFICATION_NAME(renameCanvasElement, "RenameCanvasElement")

} // namespace vorn::NotificationNames

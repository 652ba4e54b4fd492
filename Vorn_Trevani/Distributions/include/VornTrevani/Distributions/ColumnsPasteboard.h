#pragma once
// Columns copied from a frame's table travel on the clipboard as one JSON
// payload under "com.vorn-trevani.columns" — {"documentId", "dataFrame" (the
// whole frame record), "columns" (the names)} — so that a paste can rebuild
// them anywhere: into another frame of the project through the
// insert-columns sheet, or as a new frame that keeps only those columns. The
// same clipboard entry keeps the copied cells as tab-separated text, as
// every copy of the table does, for other applications.
//
// The payload is outside input: a payload that does not read (missing key,
// wrong type, broken frame record) pastes nothing and is reported.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QByteArray>
#include <QPointF>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace vorn {

class DataFrame;
class Document;

struct ColumnsObjectData {
    Uuid documentId;
    std::shared_ptr<DataFrame> dataFrame;
    std::vector<std::string> columns;
};

// The payload's bytes for these columns of the frame (none for an id that
// names no frame of the document).
[[nodiscard]] std::optional<QByteArray> columnsPayload(const Document& document, const Uuid& frameId,
    const std::vector<std::string>& columns);
// Reads a payload; none when it does not read.
[[nodiscard]] std::optional<ColumnsObjectData> readColumnsPayload(const QByteArray& bytes);

// The paste of a columns payload into the frame the selection names: the
// insert-columns sheet opens for it (before its selected column, when one
// column is selected), or, when the columns came from that very frame (or
// no sheet can be shown), a new frame of the columns. Columns the source
// frame no longer has (they were cut) cannot be joined in: they become a
// new frame from the payload's record of the source, with an alert that
// says so. False when the clipboard holds no payload that reads.
bool pasteColumnsIntoFrame(Document& document, const Uuid& frameId, std::optional<long long> atPosition,
    const QMimeData& clipboard);

} // namespace vorn

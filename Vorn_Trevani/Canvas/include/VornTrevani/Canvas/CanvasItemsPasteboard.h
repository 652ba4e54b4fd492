#pragma once
// Copied canvas items (frames, folders and charts) travel on the clipboard as
// one JSON payload under "com.vorn-trevani.canvas-items":
// {"documentId", "dataFrames" (whole frame records), "folders", "explorations"
// (chart records)}, written in that order; older payloads may also carry
// "canvasCharts", the legacy chart places, merged into their charts on
// reading. Next to it the clipboard holds the copied frames' names, then the
// charts', one per line, for other applications.
//
// Pasting inserts copies with new ids, names made unique from "Copy of "
// and their old name, folders pointing at the copies of their copied frames
// (children that were not copied are dropped), charts reading from the copy
// of their dataset frame when it was copied along, and canvas places in one
// diagonal cascade 50 points apart from the paste location: frames first,
// then the charts on the canvas. Everything pasted is stacked above the
// document's items in payload order and added in one undo step.
//
// The payload is outside input: one that does not read (broken JSON, a
// missing "documentId" or "dataFrames", a record that does not decode)
// pastes nothing; the caller says so to the user.
//
// Main thread only.

#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <VornCore/Foundation/Uuid.h>

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QMimeData;

namespace vorn {

class DataChart;
class DataFolder;
class DataFrame;
class Document;

struct CanvasItemsObjectData {
    Uuid documentId;
    std::vector<std::shared_ptr<DataFrame>> dataFrames;
    std::vector<std::shared_ptr<DataFolder>> folders;
    std::vector<std::shared_ptr<DataChart>> explorations;
};

// The clipboard contents of copying the document's items with these ids (in
// document order; ids without an item are skipped): the payload and the
// plain text. None when nothing was found or the payload could not be
// written (reported to the crash-reporting client).
[[nodiscard]] std::unique_ptr<QMimeData> canvasItemsMimeData(const Document& document, const std::set<Uuid>& ids);

// Reads a payload; none when it does not read.
[[nodiscard]] std::optional<CanvasItemsObjectData> readCanvasItemsPayload(const QByteArray& bytes);

enum class CanvasItemsPaste {
    nothing,    // the clipboard holds no canvas items
    pasted,     // the copies were added (one undo step)
    unreadable, // the clipboard's canvas items do not read: nothing was added
};

// Pastes the clipboard's canvas items at a canvas point; without one at the
// top-left corner of the canvas's visible content rectangle, or at the
// canvas's origin while no canvas is loaded.
CanvasItemsPaste pasteCanvasItems(Document& document, const QMimeData& clipboard, std::optional<QPointF> location);

// What the user is told when the clipboard's canvas items do not read.
[[nodiscard]] Alert unreadableCanvasItemsAlert();

} // namespace vorn

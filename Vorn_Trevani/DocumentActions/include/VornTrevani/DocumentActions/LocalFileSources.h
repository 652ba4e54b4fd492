#pragma once
// Local files the user dropped or opened become frames of a document.
//
// addLocalFileSources classifies and checks each file on a pool thread (see
// LocalFileCheck) and returns at once. Each data file then becomes a frame
// on the main thread, in the order the checks finish: named uniquely, placed
// on the canvas in a cascade (each next frame 50 points right and down, 50
// higher in z-order), recorded as a used source, added with undo and opened
// in a tab as openItemsInTabs decides. Excel workbooks are gathered: once
// every file is done, one table-import sheet is requested for all of them
// (placed where the next frame would have gone), or, while the document's
// window has no such sheet, they are refused. Project and connection files
// are skipped (they are opened elsewhere); every other file that cannot be
// added is listed in one alert of the document's window.
//
// Only the frames made here are reported (FrameAdded): a file the checks
// refuse, a workbook handed on to the table-import sheet and a frame the
// document would not make are not.
//
// Main thread. A document that goes away meanwhile simply gets nothing.

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class DataFrame;
class Document;

// Called on the main thread once for each frame made, right after it was
// added to `document`, with the path it was made of as given.
using FrameAdded = std::function<void(Document& document, const std::shared_ptr<DataFrame>& frame, const QString& path)>;

// `location`: where the user dropped the files on the canvas; none places
// them at the canvas's visible area (the zero rectangle without a canvas).
// A file opened from the shell comes the same way, alone.
void addLocalFileSources(Document& document, const QStringList& paths, std::optional<QPointF> location = std::nullopt,
    FrameAdded onFrameAdded = {});

// The extensions of the files a drop onto a frame accepts, lower-case and
// sorted: supportedDataFileExtensions() as a list. Compare a file's extension
// lower-cased (isSupportedDataFile does).
[[nodiscard]] const QStringList& supportedFileExtensions();
[[nodiscard]] bool isSupportedDataFile(const QString& path);

} // namespace vorn

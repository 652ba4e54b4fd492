#pragma once
// Putting an exploration's chart on the document's canvas ("Add Chart") and
// taking it off again. A chart is on the canvas while it has a canvas link;
// a new one goes beside its data frame, clear of the other elements, above
// every element (the document's next z-order), is connected to its frame
// for reading and takes the name the user gave. Adding and removing are
// undone on the document's undo manager.
//
// Main thread only.

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class DataChart;
class Document;

inline constexpr double canvasExtent = 10000;
inline constexpr double defaultChartWidth = 1400;
inline constexpr double defaultChartHeight = 900;

// Where a new chart goes: beside its data frame's rectangle (`source`), the
// size of the visible area (1400 × 900 when it is empty), clear of
// `occupied`; without a source (or an empty one), the visible area itself.
[[nodiscard]] QRectF newChartCanvasRect(const QRectF& visible, const std::optional<QRectF>& source,
    const std::vector<QRectF>& occupied);

// The rectangle the chart's data frame stands in: its element on the canvas,
// else its stored rectangle; none without a dataset frame.
[[nodiscard]] std::optional<QRectF> sourceFrameCanvasRect(const Document& document, const DataChart& chart);
// The elements on the canvas, or every shown item's rectangle without one.
[[nodiscard]] std::vector<QRectF> occupiedCanvasRects(const Document& document);

// Places the chart (name trimmed of spaces and tabs; a blank name does
// nothing and answers false), connects it to its dataset frame unless it
// already is, renames it (a refused name keeps the old one) and shows it on
// the canvas element list. One undo step for the placement.
bool addChartToCanvas(Document& document, DataChart& chart, const QString& name);
// Takes the chart's canvas link away (undoable); its connection stays.
void removeChartFromCanvas(Document& document, DataChart& chart);

} // namespace vorn

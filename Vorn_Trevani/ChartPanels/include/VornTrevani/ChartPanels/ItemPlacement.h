#pragma once
// Two small rules of the chart window's item panels: which chart elements
// are the free-standing items a user places by hand, and where a new frame
// goes beside an existing one on an unbounded canvas without touching
// another frame.
//
// Pure; any thread. Rectangles are in canvas points, y growing downward.

#include <ChartSpec/Chart/ChartItem.h>

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace vorn {

// True exactly for text, rectangle, image and annotation items: the ones
// that can be deleted, duplicated and copied whole.
[[nodiscard]] bool isChartItem(const chart::ChartItem& item);

// The 32 places beside `anchor`, 40 points apart: for each ring 0…3 right,
// below, left, above, then right-below, left-below, right-above, left-above.
[[nodiscard]] std::vector<QRectF> candidateFrames(QSizeF size, const QRectF& anchor);

// The first candidate inside the canvas (0, 0, extent) whose rectangle,
// grown by 20 on every side, meets none of the frames (empty ones ignored);
// else a place right of the rightmost frame at the anchor's top, held
// inside the canvas.
[[nodiscard]] QRectF findFreeFrame(const std::vector<QRectF>& frames, QSizeF size, const QRectF& anchor, QSizeF extent);

} // namespace vorn

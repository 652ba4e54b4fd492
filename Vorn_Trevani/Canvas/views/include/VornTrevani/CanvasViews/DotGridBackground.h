#pragma once
// The canvas's dot grid: one tile used as a graphics view's background brush,
// so that it scales with the zoom and costs one cached pixmap. The change
// history's graph draws on the same ground.
//
// At its own size a dot stands every 24 points. Zoomed out, a tile scaled
// down draws its dot only where a screen pixel happens to fall on it, in
// bands; the tile for a magnification keeps its dots at least 12 pixels
// apart and a pixel wide on screen, by spacing them 48 or 96 points.

#include <QBrush>
#include <QPalette>

namespace vorn {

// How far apart the grid's dots stand, in canvas points, at a magnification.
[[nodiscard]] int dotGridSpacing(double scale);
[[nodiscard]] QBrush dotGridBackground(const QPalette& palette, double scale = 1);

} // namespace vorn

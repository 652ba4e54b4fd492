#pragma once
// The canvas's dot grid: one tile used as a graphics view's background brush,
// so that it scales with the zoom and costs one cached pixmap. The change
// history's graph draws on the same ground.
//
// At its own size a round gray dot four points wide stands every 25 points.
// Zoomed out, a tile scaled down draws its dot only where a screen pixel
// happens to fall on it, in bands; the tile for a magnification keeps its
// dots at least 12 pixels apart and a pixel wide on screen, by spacing them
// 50 or 100 points.
//
// The change history's graph lies on a grid of its own look (round dots 20
// points apart on the window's colour), painted by the same tile.

#include <QBrush>
#include <QColor>
#include <QPalette>

namespace vorn {

// How far apart the grid's dots stand, in canvas points, at a magnification.
[[nodiscard]] int dotGridSpacing(double scale);
[[nodiscard]] QBrush dotGridBackground(const QPalette& palette, double scale = 1);

// One tile of a dot grid: a dot of `dotSize` points (round, or square as the
// canvas draws it) in the middle of a `spacing`-point square of `ground`.
struct DotGridTile {
    int spacing = 24;
    double dotSize = 2;
    bool round = false;
    QColor dot;
    QColor ground;
};
[[nodiscard]] QBrush dotGridBackground(const DotGridTile& tile);

} // namespace vorn

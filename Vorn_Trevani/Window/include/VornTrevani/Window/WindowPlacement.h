#pragma once
// Where a new document window goes: centred on the visible area of a screen
// (the screen minus panels and docks), never starting left of that area and
// never with its top edge above it. For a window taller than the area the
// top-edge rule wins; the right and bottom edges are not clamped.
//
// Coordinates are Qt's: y grows downwards, so "top above the area" means a
// y smaller than the area's top.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vorn {

[[nodiscard]] QRect centeredWindowFrame(const QRect& visibleArea, const QRect& frame);

// The size a new window takes: `wanted`, made smaller where the visible area,
// less the window manager's frame (title bar and borders) around the window,
// has less room, so that a small screen shows the whole window, footer
// included. Never below 1 × 1.
[[nodiscard]] QSize fittedWindowSize(const QRect& visibleArea, const QSize& wanted, const QMargins& frameMargins);

// The largest minimum size a document window asks for. Its layout may want
// more, but a laptop screen of 1366 × 768 less its panels and the title bar
// must hold the whole window, footer included, and let the user shrink it.
inline constexpr QSize largestMinimumWindowSize(1024, 640);

// The smallest size the user may give a window that opens at `firstSize`:
// what its layout needs, but at most largestMinimumWindowSize and never more
// than the size it opened with (which fits the screen).
[[nodiscard]] QSize minimumWindowSize(const QSize& layoutMinimum, const QSize& firstSize);

// Where a new window goes when other windows of its kind have their top left
// corners (`taken`) where it would stand: one `step` down and to the right at
// a time until the corner is free, and when the steps reach the edge of the
// visible area, again from the area's top left. A window that would cross
// the area's right or bottom edge is made smaller to stay inside, down to
// `minimumSize` (frame included); a frame that finds no free place stays
// where it was.
[[nodiscard]] QRect cascadedWindowFrame(const QRect& visibleArea, const QRect& frame, const QList<QPoint>& taken, int step,
    const QSize& minimumSize);

} // namespace vorn

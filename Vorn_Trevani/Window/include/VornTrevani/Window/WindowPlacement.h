#pragma once
// Where a new document window goes: centred on the visible area of a screen
// (the screen minus panels and docks), never starting left of that area and
// never with its top edge above it. For a window taller than the area the
// top-edge rule wins; the right and bottom edges are not clamped.
//
// Coordinates are Qt's: y grows downwards, so "top above the area" means a
// y smaller than the area's top.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace vorn {

[[nodiscard]] QRect centeredWindowFrame(const QRect& visibleArea, const QRect& frame);

// The size a new window takes: `wanted`, made smaller where the visible area,
// less the window manager's frame (title bar and borders) around the window,
// has less room, so that a small screen shows the whole window, footer
// included. Never below 1 × 1.
[[nodiscard]] QSize fittedWindowSize(const QRect& visibleArea, const QSize& wanted, const QMargins& frameMargins);

} // namespace vorn

#pragma once
// Where a new document window goes: centred on the visible area of a screen
// (the screen minus panels and docks), never starting left of that area and
// never with its top edge above it. For a window taller than the area the
// top-edge rule wins; the right and bottom edges are not clamped.
//
// Coordinates are Qt's: y grows downwards, so "top above the area" means a
// y smaller than the area's top.

#include <QRect>

namespace vorn {

[[nodiscard]] QRect centeredWindowFrame(const QRect& visibleArea, const QRect& frame);

} // namespace vorn

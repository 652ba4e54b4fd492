#pragma once
// The "Resize" submenu of an element: Maximize, Center, Tile to left and
// right, and under "More Options" the top and bottom halves and the four
// quarters. Choosing one fits the element into that part of what is on
// screen (CanvasSurface::placeElement).
//
// Main thread only; the surface is held weakly.

#include "VornTrevani/Canvas/CanvasPlacement.h"

#include <VornCore/Foundation/Uuid.h>

#include <QMenu>
#include <QPointer>

namespace vorn {

class CanvasSurface;

class ResizeMenu : public QMenu {
    Q_OBJECT

public:
    ResizeMenu(CanvasSurface& surface, const Uuid& elementId, QWidget* parent = nullptr);

    // The placement an entry stands for (none for "More Options").
    [[nodiscard]] static std::optional<CopyMode> placementOf(const QAction* action);
};

} // namespace vorn

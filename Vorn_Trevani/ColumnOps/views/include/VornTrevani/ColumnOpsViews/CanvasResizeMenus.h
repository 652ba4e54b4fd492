#pragma once
// What a frame's menu asks of the document's canvas: the canvas's "Resize"
// submenu for the frame's element (Maximize, Center, the halves and
// quarters of what is on screen). The document's canvas view controller
// offers it next to DocumentCanvas; a frame's menu finds it through
// Document::canvas(), so a frame header's menu, in a tab or on a card,
// places the frame's card as the canvas's own menu does.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

class QMenu;
class QWidget;

namespace vorn {

class CanvasResizeMenus {
public:
    virtual ~CanvasResizeMenus() = default;
    // A new submenu titled "Resize" for the element of `itemId` (the parent
    // owns it).
    [[nodiscard]] virtual QMenu* makeResizeMenu(const Uuid& itemId, QWidget* parent) = 0;
};

} // namespace vorn

#pragma once
// The context menu of one chart element (from the structure outline or the
// chart): Rename, Duplicate, Bring Forward, Send Backward, Copy, Paste and
// Delete, each enabled when the menu is made by what the element allows,
// each acting on the element through the tab's controller.
//
// Main thread only.

#include <string>

class QMenu;
class QWidget;

namespace vorn {

class ExplorationContentController;

// A new menu (the caller owns it); its actions hold the controller weakly.
[[nodiscard]] QMenu* makeItemContextMenu(ExplorationContentController& controller, const std::string& elementId,
    QWidget* parent = nullptr);

} // namespace vorn

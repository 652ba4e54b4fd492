#pragma once
// The context menu of one chart element (from the structure outline or the
// chart): Rename, Duplicate, Bring Forward, Send Backward, Copy, Paste and
// Delete, each enabled when the menu is made by what the element allows,
// each acting on the element through the tab's item edits.
//
// Main thread only.

#include <string>

class QMenu;
class QWidget;

namespace vorn {

class ExplorationChartCommit;
class ExplorationItemEdits;

// A new menu (the caller owns it), enabled by the commit's live chart; its
// actions hold the item edits weakly.
[[nodiscard]] QMenu* makeItemContextMenu(ExplorationItemEdits& items, const ExplorationChartCommit& commit,
    const std::string& elementId, QWidget* parent = nullptr);

} // namespace vorn

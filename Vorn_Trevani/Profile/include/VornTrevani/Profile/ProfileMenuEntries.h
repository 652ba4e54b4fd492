#pragma once
// The menu entries that open a frame's profile, registered beside its page
// (registerProfilePage, views/): "Profile..." in the menu bar's Visualize
// menu (the toolbar item's command and rule), in a frame tab's menu, in a
// frame's context menu and in a column's menu, each enabled only while the
// window has the page.
//
// Main thread only.

namespace vorn {

class PageMenuRegistry;

void registerProfileMenuEntries(PageMenuRegistry& menus);

} // namespace vorn

#pragma once
// The menu entries that open a frame's change history, registered beside its
// page (registerChangeHistoryPage, views/): "Show Change History" in the menu
// bar's Frame menu, in a frame tab's menu and in a frame's context menu,
// each enabled only while the window has the page.
//
// Main thread only.

namespace vorn {

class Document;
class PageMenuRegistry;

void registerChangeHistoryMenuEntries(PageMenuRegistry& menus);

// Frame > Show Change History: opens the one target frame's change history;
// false (nothing opened) for none or several targets, or without the page.
bool showFrameChangeHistory(Document& document);

} // namespace vorn

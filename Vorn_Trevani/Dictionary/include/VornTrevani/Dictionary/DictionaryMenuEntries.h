#pragma once
// The menu entries that open a frame's data dictionary, registered beside its
// page (registerDictionaryPage, views/): "Show Dictionary" in the menu bar's
// Frame menu, in a frame tab's menu and in a frame's context menu. A
// dictionary's own tab has the frame tab's menu.
//
// Main thread only.

namespace vorn {

class Document;
class PageMenuRegistry;

void registerDictionaryMenuEntries(PageMenuRegistry& menus);

// Frame > Show Dictionary: opens the one target frame's dictionary tab, as
// the frame header's button does; false (nothing opened) for none or several.
bool showFrameDictionary(Document& document);

} // namespace vorn

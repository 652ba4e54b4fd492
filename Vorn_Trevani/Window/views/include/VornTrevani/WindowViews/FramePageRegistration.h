#pragma once
// A frame's own tab page: its DataFrameContainer, shown for the tab with the
// frame's id; its table takes the keyboard focus, and the Rename of its
// header's menu asks in the window's prompt (a tab's header has no name to
// edit). Registered once by the application. Main thread only.

namespace vorn {

class DocumentPageRegistry;

void registerFramePage(DocumentPageRegistry& pages);

} // namespace vorn

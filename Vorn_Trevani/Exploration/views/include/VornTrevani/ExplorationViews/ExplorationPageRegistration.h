#pragma once
// A chart's tab page: its ExplorationPage, shown for the tab with the chart's
// own id. While it shows, its shelves stand in the inspector pane; the chart
// takes the keyboard focus. Registered once by the application. Main thread
// only.

namespace vorn {

class DocumentPageRegistry;

void registerExplorationPage(DocumentPageRegistry& pages);

} // namespace vorn

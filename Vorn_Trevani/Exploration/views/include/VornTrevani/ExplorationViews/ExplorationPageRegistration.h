#pragma once
// A chart's tab page: its ExplorationPage, shown for the tab with the chart's
// own id. While it shows, its shelves stand in the inspector pane; the chart
// takes the keyboard focus. Registered once by the application, which also
// gives new charts the appearance's theme (installAppearanceChartTheme).
// Main thread only.

namespace vorn {

class DocumentPageRegistry;

void registerExplorationPage(DocumentPageRegistry& pages);

// A chart made while no theme was ever applied takes "dark" on a dark
// application palette, else "default" (appearanceDefaultThemeId).
void installAppearanceChartTheme();

} // namespace vorn

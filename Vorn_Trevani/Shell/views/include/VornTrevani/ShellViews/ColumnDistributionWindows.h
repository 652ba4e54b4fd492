#pragma once
// A column's distribution window as the window registry keeps it: opened
// from the column's distribution card, one window per column, brought
// forward again when opened a second time, closed with its frame.
//
// Main thread only.

namespace vorn {

class WindowManager;

// Makes `windows` the registry of the distribution cards' column windows.
void registerColumnDistributionWindows(WindowManager& windows);

} // namespace vorn

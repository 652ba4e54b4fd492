#pragma once
// What the document toolbar's buttons do to the document.
//
// The pane toggles record their analytics event ("Project Sidebar Toggled",
// "Project Inspector Toggled") and then, when the window's pane exists, slide
// it open or shut. "New Chart" opens the chart of the first selected frame
// (made when the frame has none) and "Profile..." its profile tab; without a
// selected frame both play the alert sound and change nothing. "Add Source"
// asks for the source import sheet.
//
// Main thread only.

namespace vorn {

class Document;

void toggleSidebar(Document& document);
void toggleInspector(Document& document);
void addSource(Document& document);
void exploreFrame(Document& document);
void profileFrame(Document& document);

} // namespace vorn

#pragma once
// View > Show Previous Tab and Show Next Tab, without the menu: they step
// through a project's open tabs as clicking them in the tab bar does, with
// the canvas before the first tab and after the last one.
//
// Previous: from the first tab to the canvas, from another tab to the one
// before it, from the canvas to the last tab. Next is the mirror image. Each
// answers false (the menu beeps) when there is no tab, or the selected tab
// is not among the open ones.
//
// View > Show Sidebar / Hide Sidebar slides the window's sidebar open or
// shut as the toolbar's toggle does (its analytics event included); the
// three section entries open the sidebar on that section (the document
// navigator, the advisory centre, the data dictionary), as the advisory
// indicators do. Each answers false (the menu beeps) when the window has no
// sidebar.
//
// View > Zoom In, Zoom Out and Zoom › Actual Size step the canvas's zoom to
// the neighbouring preset or 100 %, while the canvas shows (no tab
// selected); they answer false at the end of the range. Open in Canvas
// leaves the selected tab for the canvas and, once the canvas is shown,
// reveals that tab's item there (centred, selected, in front). Open in Tab
// opens a tab for each selected frame on the canvas, the last one selected.
//
// Main thread only.

#include "VornTrevani/Document/DocumentLayoutManager.h"

namespace vorn {

class Document;

bool showPreviousTab(Document& document);
bool showNextTab(Document& document);

// True when the window's sidebar is open; false without one.
[[nodiscard]] bool isSidebarShown(const Document& document);
bool toggleSidebarPane(Document& document);
// Opens the sidebar on `section`; the navigator's outline then takes the keyboard.
bool showSidebarSection(Document& document, SidebarSectionType section);
// True when the sidebar is open on `section`.
[[nodiscard]] bool isSidebarSectionShown(const Document& document, SidebarSectionType section);

[[nodiscard]] bool canZoomCanvas(const Document& document);
bool zoomCanvasIn(Document& document);
bool zoomCanvasOut(Document& document);
bool zoomCanvasToActualSize(Document& document);
[[nodiscard]] bool canOpenInCanvas(const Document& document);
bool openInCanvas(Document& document);
[[nodiscard]] bool canOpenInTab(const Document& document);
bool openInTab(Document& document);

} // namespace vorn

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
// Main thread only.

namespace vorn {

class Document;

bool showPreviousTab(Document& document);
bool showNextTab(Document& document);

} // namespace vorn

#pragma once
// "Open in Canvas" for one item: the window shows its canvas (no tab is
// selected), and once the canvas has had time to show, the item's element
// is brought into the middle of the view, selected and in front.
//
// The canvas is left on a later turn of the main loop, so a menu or button
// that asked for it has finished its own event first. Main thread only.

#include <VornCore/Foundation/Uuid.h>

namespace vorn {

class DocumentTabBarManager;

// How long the canvas is given to show before the element is revealed.
inline constexpr int canvasRevealDelayMs = 500;

void revealInCanvas(DocumentTabBarManager& manager, const Uuid& itemId);

} // namespace vorn

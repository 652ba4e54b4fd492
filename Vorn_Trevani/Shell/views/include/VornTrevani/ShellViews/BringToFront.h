#pragma once
// Shows a window in front of the others and makes it the active one.
//
// Main thread only (GUI).

class QWidget;

namespace vorn {

void bringToFront(QWidget& window);

} // namespace vorn

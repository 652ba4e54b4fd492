#pragma once
// Tab and Shift+Tab in the order a person reads a window, whatever order
// its parts were made in: a window whose pages and panes are made later
// (a tab's page on its first showing, a pane on its first opening) would
// otherwise put their controls at the end of Qt's focus chain, after the
// controls that follow them on screen.
//
// The order walks the window's widgets depth first; the children of each
// widget are read as a person reads them: side by side (their heights
// overlap by more than half of the shorter) from left to right, else from
// top to bottom. A widget laid over a sibling made before it (a split's
// divider bar over its handle, a bar floating over a view) is read where it
// lies among that sibling's parts. A stop is what Qt takes as one: a shown,
// enabled control with Tab focus and no focus proxy, of some size. Controls that take Tab
// themselves (a grid, a code editor) keep doing so; this only decides where
// the keyboard goes once Tab leaves a control.
//
// Main thread only.

#include <QList>

class QWidget;

namespace vorn {

// Every shown widget of `window` (itself first) in reading order.
[[nodiscard]] QList<QWidget*> widgetsInReadingOrder(QWidget& window);

// The stops of `window` in reading order.
[[nodiscard]] QList<QWidget*> tabStopsInReadingOrder(QWidget& window);

// Moves the keyboard of `window` to the next (or previous) stop after the
// widget that has it, round the end; false when there is no stop to go to.
// For a window's focusNextPrevChild().
bool focusNextInReadingOrder(QWidget& window, bool forward);

} // namespace vorn

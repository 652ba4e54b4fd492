#pragma once
// Where the application's windows open: inside the available area of a
// screen (the screen less the desktop's panels), their title bar and frame
// included, so a person can always reach the title to move the window and
// its close button.
//
// Before a window is first shown the window manager has not framed it yet:
// the frame is estimated from the style's title bar height, and measured
// again when the window first shows, which moves it inside once more if the
// estimate fell short.
//
// Main thread only.

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace vorn {

// `frame` moved (and, where larger, shrunk) to lie inside `area`; a frame
// inside already stays where it is.
[[nodiscard]] QRect fittedInside(QRect frame, const QRect& area);

// The frame the window manager gives (or will give) `window` around its
// contents.
[[nodiscard]] QMargins windowFrameMargins(const QWidget& window);

// Sizes `window` to `wanted` (at most the available area) and centres it on
// the screen of `near` (else the primary screen), frame inside.
void placeInsideAvailableArea(QWidget& window, QSize wanted, const QWidget* near = nullptr);
// Moves `window` where it stands so that its frame lies inside the
// available area of its screen, now and once more when it first shows.
void keepInsideAvailableArea(QWidget& window);

} // namespace vorn

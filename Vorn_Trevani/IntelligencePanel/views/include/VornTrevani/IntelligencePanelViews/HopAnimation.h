#pragma once
// The hop between the panel's cards and the assistant's toolbar button: a
// snapshot of the visible cards swells by 8 % in place (the first third of
// 0.25 s), then flies along an arc into the button while shrinking, fading
// out at the very end; the expand hop plays the same path backwards. The
// snapshot moves in a click-through overlay window above both windows, so
// the panel itself can be hidden at once.
//
// Without a compositing window manager an overlay would paint an opaque box:
// the hop is skipped there (the panel simply closes or opens).
//
// Main thread only.

#include <QPointF>
#include <QRectF>

#include <functional>

class QWidget;

namespace vorn {

struct HopPath {
    QRectF source;
    QRectF target;
    // The screen's y axis grows downwards: "up" is −y.
    [[nodiscard]] QPointF controlPoint() const;
    // The snapshot's frame at progress t (0 = source, 1 = target).
    [[nodiscard]] QRectF frameAt(qreal t) const;
};

// The snapshot's opacity at progress t.
[[nodiscard]] qreal hopCollapseOpacity(qreal t);
[[nodiscard]] qreal hopExpandOpacity(qreal t);

// Whether the screen composites translucent windows (xcb with a compositing
// manager, Wayland). Offscreen and plain X servers (xvfb) do not.
[[nodiscard]] bool windowSystemComposites();

enum class HopDirection { collapse, expand };

// Plays the hop between `sourceRect` of `source` (its coordinates; the
// source's rectangle when empty) and `target`'s rectangle. `source` is
// hidden while the snapshot flies and shown again at the end. `done` runs at
// the end, or at once when the hop cannot be prepared.
void runHop(HopDirection direction, QWidget* source, QWidget* target, QRectF sourceRect, std::function<void()> done);

} // namespace vorn

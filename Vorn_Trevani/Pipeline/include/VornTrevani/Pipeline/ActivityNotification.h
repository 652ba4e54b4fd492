#pragma once
// What the activity notification card says and where it stands, apart from
// its widgets:
// - the card a frame view lays over its table: "Optimizing Dataset" while the
//   document's first listed task is a checkpoint, nothing otherwise;
// - the floating card's place: centred over an anchor, its bottom edge 10
//   pixels above the anchor's top edge, or centred on the screen;
// - the overlay's place in its host and the spring its card comes and goes
//   with.
//
// Geometry is in Qt's screen coordinates (y grows downwards), in logical
// pixels. Pure functions; any thread.

#include "VornTrevani/Platform/ActivityTask.h"

#include <QEasingCurve>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace vorn {

// The texts, symbol and cancellability a card is made with.
struct ActivityNotificationContent {
    QString title;
    QString description;
    QString symbol;
    bool isCancellable = false;

    bool operator==(const ActivityNotificationContent&) const = default;
};

namespace activityNotification {

inline constexpr int cardHeight = 60;
// The width the floating panel (and any standalone card) gives its card.
inline constexpr int panelWidth = 280;
// The width of the card over a frame view.
inline constexpr int overlayWidth = 260;
// Between the floating panel's bottom edge and its anchor's top edge.
inline constexpr int anchorGap = 10;
// The overlay card's centre lies this far above its host's vertical centre.
inline constexpr int overlayRaise = 100;

// The usual ease-in-ease-out timing: a cubic Bézier through (0.42, 0) and (0.58, 1).
[[nodiscard]] QEasingCurve easeInEaseOut();

// How the floating panel fades in and out.
struct AnimationConfig {
    int durationMs = 200;
    QEasingCurve easing = easeInEaseOut();

    static AnimationConfig standard() { return {}; }
};

// An underdamped spring released at 0 towards 1: `response` is the period
// of one undamped swing, `dampingFraction` the share of critical damping.
struct Spring {
    double response = 0.35;
    double dampingFraction = 0.8;

    // The position 0…1 (slightly above 1 while it overshoots) `seconds` after
    // the start; exactly 1 from settleSeconds() on.
    [[nodiscard]] double position(double seconds) const;
    // When the spring is within a thousandth of its rest and is treated as still.
    [[nodiscard]] double settleSeconds() const;
};

// The spring the overlay card enters and leaves with (response 0.35 s,
// damping fraction 0.8).
inline constexpr double springResponseSeconds = 0.35;
inline constexpr double springDampingFraction = 0.8;
inline constexpr Spring overlaySpring {springResponseSeconds, springDampingFraction};
[[nodiscard]] double springPosition(double seconds);
[[nodiscard]] double springSettleSeconds();

// The card for the frame overlay: only when the first task is exactly a
// checkpoint task (a preview task first hides it even when a checkpoint follows).
[[nodiscard]] std::optional<ActivityNotificationContent> frameOverlayContent(const std::vector<ActivityTaskPtr>& tasks);

// Top-left corner of the floating panel: centred horizontally on the anchor
// with its bottom edge `anchorGap` above the anchor's top, or centred in
// `screen` when there is no anchor (an empty or absent rectangle).
[[nodiscard]] QPoint panelOrigin(const std::optional<QRect>& anchorOnScreen, const QRect& screen);

// The overlay card's rectangle in a host of `hostSize`: centred horizontally,
// its centre `overlayRaise` above the host's vertical centre.
[[nodiscard]] QRect overlayCardRect(const QSize& hostSize);

} // namespace activityNotification

} // namespace vorn

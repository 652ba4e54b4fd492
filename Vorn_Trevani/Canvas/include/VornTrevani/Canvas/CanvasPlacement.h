#pragma once
// Where elements go on the canvas: the named parts of a rectangle (the
// placement modes of an element's resize menu) and the rectangle new items
// are placed in. Canvas coordinates, y growing downward. Pure functions.

#include <QRectF>

#include <array>
#include <optional>

namespace vorn {

enum class CopyMode {
    Full,
    Center,
    HalfTop,
    HalfLeft,
    HalfRight,
    HalfBottom,
    QuarterTopLeft,
    QuarterTopRight,
    QuarterBottomLeft,
    QuarterBottomRight,
};

inline constexpr std::array allCopyModes{CopyMode::Full, CopyMode::Center, CopyMode::HalfTop, CopyMode::HalfLeft,
    CopyMode::HalfRight, CopyMode::HalfBottom, CopyMode::QuarterTopLeft, CopyMode::QuarterTopRight,
    CopyMode::QuarterBottomLeft, CopyMode::QuarterBottomRight};

// The part of `rect` the mode names: all of it, its middle 60 %, a half or a
// quarter (a top part has the smaller y).
[[nodiscard]] QRectF copyRect(const QRectF& rect, CopyMode mode);

// The rectangle new items go into, given the visible part of the canvas (none
// while the canvas has no surface): the middle 60 % of what is visible, at
// least 840 by 540 points, growing right and down from that part's origin.
// Without a surface a 1400 by 900 rectangle centred on the canvas's middle;
// with nothing visible an 840 by 540 one centred there.
[[nodiscard]] QRectF placementRect(const std::optional<QRectF>& visible);

} // namespace vorn

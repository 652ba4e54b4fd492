#pragma once
// How an icon-only button draws its symbol: secondary label colour, or the
// accent colour with the filled variant of the symbol while it stands for an
// active state; darker (light appearance) or brighter (dark appearance) while
// pressed; at half opacity in an inactive window. The font is 14.5 points,
// regular, unless the owner gives one; a size, when given, is the whole
// clickable square.
//
// The values here are the style's rules, headless; IconButton (views) paints
// by them.

#include <QSize>

#include <optional>

namespace vorn {

struct IconButtonStyle {
    static constexpr double defaultPointSize = 14.5;

    std::optional<bool> isActive;
    std::optional<double> pointSize;
    std::optional<QSize> size;

    [[nodiscard]] bool active() const { return isActive.value_or(false); }
    [[nodiscard]] double resolvedPointSize() const { return pointSize.value_or(defaultPointSize); }
};

// Brightness added to the symbol's colour: 0 unless pressed; pressed: +0.5 in
// dark appearance, −0.25 (active) or −0.75 in light appearance.
[[nodiscard]] double iconButtonBrightness(bool isPressed, bool isDark, bool isActive);
// 0.5 in an inactive window, else 1.
[[nodiscard]] double iconButtonOpacity(bool windowIsActive);

} // namespace vorn

#pragma once
// The colours and opacities of the tab bar's drawing: the tab background
// layers, the close mark's fill, the dividers between tabs and the overflow
// shadows. Appearance ("dark") is read from the palette's lightness.
//
// Main thread only (GUI).

#include <QColor>
#include <QPalette>

namespace vorn::tabBarPalette {

[[nodiscard]] bool isDark(const QPalette& palette);
[[nodiscard]] QColor accent(const QPalette& palette);

// The accent tint of a selected tab: by appearance, inactive window first,
// then pressed or dragged.
[[nodiscard]] double selectedTintOpacity(bool dark, bool windowActive, bool pressedOrDragged);
// The white wash over a tab in dark appearance.
[[nodiscard]] double darkWashOpacity(bool selected, bool windowActive, bool pressed, bool dragged);

struct CloseMarkFill {
    QColor color;
    double opacity = 0;
};
// The fill behind the close mark: pressed, else hovered, else none (opacity 0).
[[nodiscard]] CloseMarkFill closeMarkFill(const QPalette& palette, bool tabSelected, bool pressed, bool hovered);

// Dividers: white (dark) or black (light) at 12 %.
[[nodiscard]] QColor dividerColor(bool dark);
// The overflow shadow's overall opacity.
[[nodiscard]] double overflowShadowOpacity(bool dark, bool windowActive);
// Its width: 5 points in dark appearance, 7 in light.
[[nodiscard]] int overflowShadowWidth(bool dark);

} // namespace vorn::tabBarPalette

#pragma once
// The named colours the controls offer as "system" colours (a palette, the
// default gradient, a category palette, the stroke of a new outline). The
// desktop has no such named colours, so they come from this one fixed sRGB
// table, the same in light and dark appearance; every owner takes them from
// here so a "blue" is the same blue everywhere.

#include "ChartSpec/Values/Color.h"

namespace vorn::systemColors {

namespace detail {
constexpr chart::Color bytes(int red, int green, int blue)
{
    return chart::Color::srgb(red / 255.0, green / 255.0, blue / 255.0, 1);
}
} // namespace detail

inline constexpr chart::Color red = detail::bytes(0xFF, 0x3B, 0x30);
inline constexpr chart::Color orange = detail::bytes(0xFF, 0x95, 0x00);
inline constexpr chart::Color yellow = detail::bytes(0xFF, 0xCC, 0x00);
inline constexpr chart::Color green = detail::bytes(0x34, 0xC7, 0x59);
inline constexpr chart::Color mint = detail::bytes(0x00, 0xC7, 0xBE);
inline constexpr chart::Color teal = detail::bytes(0x30, 0xB0, 0xC7);
inline constexpr chart::Color cyan = detail::bytes(0x32, 0xAD, 0xE6);
inline constexpr chart::Color blue = detail::bytes(0x00, 0x7A, 0xFF);
inline constexpr chart::Color indigo = detail::bytes(0x58, 0x56, 0xD6);
inline constexpr chart::Color purple = detail::bytes(0xAF, 0x52, 0xDE);
inline constexpr chart::Color pink = detail::bytes(0xFF, 0x2D, 0x55);
inline constexpr chart::Color brown = detail::bytes(0xA2, 0x84, 0x5E);
inline constexpr chart::Color gray = detail::bytes(0x8E, 0x8E, 0x93);
// The light grey of checkerboards behind translucent colours (two thirds white).
inline constexpr chart::Color lightGray = chart::Color::srgb(2.0 / 3, 2.0 / 3, 2.0 / 3, 1);
inline constexpr chart::Color white = chart::Color::srgb(1, 1, 1, 1);
inline constexpr chart::Color black = chart::Color::srgb(0, 0, 0, 1);

} // namespace vorn::systemColors

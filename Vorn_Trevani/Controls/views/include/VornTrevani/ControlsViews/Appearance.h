#pragma once
// Light or dark appearance, read from the palette's lightness (Qt 6.4 has no
// colour-scheme API). Main thread only.

#include <QPalette>

namespace vorn {

[[nodiscard]] inline bool isDarkAppearance(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace vorn

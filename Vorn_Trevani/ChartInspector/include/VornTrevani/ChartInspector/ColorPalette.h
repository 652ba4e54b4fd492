#pragma once
// The named swatch palettes of the colour popover: Basic (30 colours),
// System (14), Subdued (30) and Autumn (29), offered in that order. Each
// factory builds a fresh value. Names are translated ("Basic" is the key).
//
// Pure values; any thread (the names are translated on the calling thread).

#include "ChartSpec/Values/Color.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::inspector {

struct ColorPalette {
    // Row by row, left to right.
    std::vector<chart::Color> colors;
    QString name;

    static ColorPalette basic();
    static ColorPalette system();
    static ColorPalette subdued();
    static ColorPalette autumn();
    // Basic, System, Subdued, Autumn.
    static std::vector<ColorPalette> defaultPalettes();
    // Six hexadecimal digits around any "#" and blanks, opaque; else none.
    static std::optional<chart::Color> colorFromHex(const QString& text);

    friend bool operator==(const ColorPalette&, const ColorPalette&) = default;
};

} // namespace vorn::inspector

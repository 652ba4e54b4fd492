#pragma once
// A colour from hexadecimal text, as the chart colour palettes, gradient
// stops and the assistant's chart tools read it: blanks and line breaks
// around the text and every "#" in it are ignored; six digits give red,
// green and blue with alpha 1, eight digits red, green, blue and alpha, each
// byte divided by 255 (sRGB). Any other length, or any character that is not
// a hexadecimal digit ("12345G"), gives no colour.
//
// Pure; any thread.

#include "ChartSpec/Values/Color.h"

#include <optional>
#include <string_view>

class QString;

namespace vorn {

[[nodiscard]] std::optional<chart::Color> colorFromHex(std::string_view text);
[[nodiscard]] std::optional<chart::Color> colorFromHex(const QString& text);

} // namespace vorn

#pragma once
// Hexadecimal colour texts of the inspector's controls. Pure; any thread.

#include "ChartSpec/Values/Color.h"

#include <QString>

#include <optional>

namespace vorn::inspector {

// What a hex input field keeps at the end of an edit: trimmed, one leading
// "#" dropped, upper-cased; three or six digits as they are; otherwise only
// the digits, at most six (which may leave 0, 1, 2, 4 or 5). An empty text
// gives none: the field keeps what it showed. "  #a1b2c3 " → "A1B2C3",
// "12-34-56-78" → "123456", "xyz" → "".
[[nodiscard]] std::optional<QString> normalizedHexInput(const QString& text);

// The swatch colours' reader: blanks around and every "#" dropped, then
// exactly six hexadecimal digits, opaque. "#61AEF" and "#61AEF0FF" give none.
[[nodiscard]] std::optional<chart::Color> sixDigitHexColor(const QString& text);

// Red, green and blue as two upper-case digits each, no "#" ("FF0000"):
// the accessibility value of a colour well and the picker's hex field. Each
// component is limited to 0...1 and rounded half away from zero (a grey of
// 0.5 is 808080).
[[nodiscard]] QString rgbHexDigits(const chart::Color& color);

// The fill section's hex field: the colour's hex string without "#", its
// first six digits, upper case (alpha never shows).
[[nodiscard]] QString fillHexText(const chart::Color& color);

// A component 0...1 as a byte, rounded half away from zero, limited to
// 0...255 (no number gives 0).
[[nodiscard]] int componentByte(double component);

} // namespace vorn::inspector

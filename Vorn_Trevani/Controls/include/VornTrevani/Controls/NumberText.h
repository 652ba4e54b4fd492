#pragma once
// Numbers as the number fields of the inspector and the shared controls read
// and write them.
//
// Reading: the whole text is a floating-point literal in the C locale, an
// optional sign, digits with an optional point (".5" and "5." too) and an
// optional exponent ("1e2"). No blanks, grouping, units or commas ("1,5"
// does not read). "nan", "inf" and hexadecimal floats ("0x1p3") are refused
// like any other bad text, and so is a number too large for a double
// ("1e400"); one too small to tell from zero reads as 0.
//
// Writing: decimal form is the shortest text that reads back as the same
// value, always with a fraction ("3.0", "0.25"), in exponent form with a
// signed two-digit exponent below 0.0001 or from 2^53 up ("1e-05",
// "1e+16"). Whole form truncates toward zero ("-2.9" shows "-2"); a value
// outside the 64-bit integer range shows its nearest end, and a value that
// is no number shows "0", so the text never depends on an undefined
// conversion.
//
// Pure; any thread.

#include <QString>

#include <optional>

namespace vorn {

[[nodiscard]] std::optional<double> readNumber(const QString& text);
[[nodiscard]] QString decimalText(double value);
[[nodiscard]] QString wholeText(double value);
[[nodiscard]] inline QString numberText(double value, bool showsDecimal)
{
    return showsDecimal ? decimalText(value) : wholeText(value);
}

// Raised to `minimum` when below it, then lowered to `maximum` when above it.
// The result is always finite: limits that are not finite are taken as the
// largest finite doubles, and a value that is no number becomes the lower
// limit (0 when both limits are open).
[[nodiscard]] double clampNumber(double value, double minimum, double maximum);

// Halves away from zero (2.5 gives 3, -2.5 gives -3); values beyond the int
// range give its nearest end, a value that is no number 0.
[[nodiscard]] int roundedToInt(double value);

} // namespace vorn

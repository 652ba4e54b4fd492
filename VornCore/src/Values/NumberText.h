#pragma once
// Display texts of floating-point cell values. Private to the values module.

#include <string>

namespace vorn::detail {

// The shortest decimal text that reads back as the same value ("0.1",
// "1e-05", "nan", "-inf").
std::string shortestText(double value);
std::string shortestText(float value);

// Decimal notation, no exponent, no grouping, with the fewest digits that
// read back as the same value (8.14, never 8.140000000000001; "0" for -0).
std::string fixedDecimalText(double value);

// A whole number without locale or fraction: "%.0f" ("-0" for negative zero).
std::string wholeNumberText(double value);

// Decimal style in the current ICU default locale: at most 15 fraction
// digits, no grouping. Safe to call from several threads at once.
std::string localizedDecimalText(double value);

} // namespace vorn::detail

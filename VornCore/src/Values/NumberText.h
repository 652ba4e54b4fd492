#pragma once
// Display texts of floating-point values. Private to the core.

#include <string>

namespace vorn::detail {

// The shortest decimal text that reads back as the same value ("0.1",
// "1e-05", "nan", "-inf").
std::string shortestText(double value);
std::string shortestText(float value);

// The text of a DOUBLE or FLOAT value wherever one is shown (the grid, the
// previews, value lists, the inspector): the engine's own, so that a value
// reads alike in every view and as its cast to text reads. The shortest
// decimal text that reads back as the same value, a whole number with ".0",
// in plain notation from 1e-4 up to (not including) 1e16 and with an
// exponent outside: "19.0", "14998.95", "0.0001", "1e-05", "1e+16", "-0.0",
// "nan", "inf", "-inf". No locale: the text is the same for every user.
std::string floatingPointText(double value);
std::string floatingPointText(float value);

} // namespace vorn::detail

#pragma once
// Text helpers of the preview results. Private to the preview module.

#include <string>
#include <string_view>

namespace vorn::preview {

// True when `bytes` is well-formed UTF-8 (strict: no surrogates, no overlongs).
bool isValidUtf8(std::string_view bytes);

// The shortest decimal text that reads back as the same value, always with a
// fraction or an exponent: "1.5", "2.0", "0.1", "1e-05", "1e+16", "inf", "nan".
// Plain notation from 1e-4 up to (not including) 1e16, exponents outside.
std::string floatText(double value);
std::string floatText(float value);

} // namespace vorn::preview

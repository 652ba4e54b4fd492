/*
 * Writes floating-point values through std::to_chars in two styles: the bare shortest form, and
 * the engine's form, which picks plain or exponent notation by magnitude. Double and float share
 * the templates, so a float gets just the digits a float needs.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace vorn::detail {

namespace {

template <class Float>
std::string shortest(Float value)
{
    // One text for every NaN, whatever its sign bit.
    if (std::isnan(value))
        return "nan";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class Float>
std::string engineText(Float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const Float magnitude = std::fabs(value);
    // Zero lies below 1e-4 and is let in by name; otherwise it would read 0e+00.
    const bool plain = magnitude == 0 || (magnitude >= Float(1e-4) && magnitude < Float(1e16));
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
        plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string out(buffer, result.ptr);
    // 19 comes out of to_chars without a point and becomes 19.0; 0.5 has one already.
    if (plain && out.find('.') == std::string::npos)
        out += ".0";
    return out;
}

} // namespace

std::string shortestText(double value) { return shortest(value); }
std::string shortestText(float value) { return shortest(value); }

std::string floatingPointText(double value) { return engineText(value); }
std::string floatingPointText(float value) { return engineText(value); }

} // namespace vorn::detail

/*
 * Converts colours to and from "#" hex text and a JSON object with r, g, b and a. Hex text stores
 * a component as one byte, so writing it clamps to 0...1 and rounds to steps of 1/255, whereas the
 * JSON codec passes the doubles on without clamping or rounding. Malformed hex text gives an empty
 * optional rather than an error.
 */
#include "ChartSpec/Values/Color.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include <VornCore/Foundation/HexDigit.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorn::chart {

namespace {

// A two-character piece read as an unsigned byte in base 16, as the standard
// integer parse does: hex digits of either case after an optional "+".
std::optional<int> hexByte(std::string_view piece)
{
    // "+f" therefore reads as 15, while a lone "+" is left empty and rejected below.
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : piece) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// A component as a byte: nearest integer to component x 255, halves away
// from zero, after clamping into 0...1.
int componentByte(double component)
{
    // NaN has to be caught first: std::clamp would pass it through, and converting it to int is
    // undefined.
    const double clamped = std::isnan(component) ? 0.0 : std::clamp(component, 0.0, 1.0);
    return static_cast<int>(std::round(clamped * 255.0));
}

} // namespace

std::optional<Color> Color::fromHexString(std::string_view text)
{
    if (text.empty() || text.front() != '#')
        return std::nullopt;
    const std::string_view digits = text.substr(1);
    std::string pieces[4];
    size_t count = 0;
    switch (digits.size()) {
    case 3:
        // The short form doubles each digit, so "#f80" gives the pieces "ff", "88" and "00", that
        // is 255, 136 and 0.
        for (size_t i = 0; i < 3; ++i)
            pieces[i] = std::string(2, digits[i]);
        count = 3;
        break;
    case 6:
    case 8:
        count = digits.size() / 2;
        for (size_t i = 0; i < count; ++i)
            pieces[i] = std::string(digits.substr(2 * i, 2));
        break;
    default:
        return std::nullopt;
    }
    // Alpha starts at 1, so the three- and six-digit forms are opaque. Eight digits overwrite it:
    // a final "80" gives 128 / 255, about 0.502.
    double components[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < count; ++i) {
        const auto byte = hexByte(pieces[i]);
        if (!byte)
            return std::nullopt;
        components[i] = *byte / 255.0;
    }
    return Color::srgb(components[0], components[1], components[2], components[3]);
}

std::string Color::hexString() const
{
    char text[12];
    // Alpha is left out only when it is at least 1. A value of 0.999 still takes the eight-digit
    // form, although it rounds to "ff".
    if (alpha >= 1)
        std::snprintf(text, sizeof text, "#%02x%02x%02x", componentByte(red), componentByte(green), componentByte(blue));
    else
        std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", componentByte(red), componentByte(green), componentByte(blue),
            componentByte(alpha));
    return text;
}

Color Codec<Color>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const double red = reader.read<double>("r");
    const double green = reader.read<double>("g");
    const double blue = reader.read<double>("b");
    // A missing "a" means opaque; the other three keys have no default.
    const double alpha = reader.read<double>("a", 1.0);
    return Color::srgb(red, green, blue, alpha);
}

Json Codec<Color>::encode(const Color& color)
{
    return KeyedWriter()
        .write("r", color.red)
        .write("g", color.green)
        .write("b", color.blue)
        .write("a", color.alpha)
        .take();
}

} // namespace vorn::chart

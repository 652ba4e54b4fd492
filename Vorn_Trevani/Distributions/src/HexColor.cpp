/*
 * Turns hex color text into an sRGB color, or nullopt when it is not six or eight hex digits. The
 * QString overload trims and refuses non-ASCII text, then hands over to the string_view overload,
 * which does the parsing.
 */
#include "VornTrevani/Distributions/HexColor.h"

#include <VornCore/Foundation/HexDigit.h>

#include <QString>

#include <string>

namespace vorn {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::optional<chart::Color> colorFromHex(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (c != '#')
            digits.push_back(c);
    }
    // These two lengths keep the loop below in bounds: every pair is complete and at most four
    // bytes are filled. Six digits leave alpha at 255, so "#FF8000" gives 255, 128, 0, 255.
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    double bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexDigitValue(digits[i]);
        const int low = hexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i / 2] = high * 16 + low;
    }
    return chart::Color::srgb(bytes[0] / 255, bytes[1] / 255, bytes[2] / 255, bytes[3] / 255);
}

std::optional<chart::Color> colorFromHex(const QString& text)
{
    // Blanks beyond ASCII (a no-break space) are trimmed too; anything else
    // that is not ASCII cannot be a digit.
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    return colorFromHex(std::string_view(trimmed.toStdString()));
}

} // namespace vorn

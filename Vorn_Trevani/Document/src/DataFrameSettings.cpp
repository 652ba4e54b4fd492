/*
 * Converts the font type to and from its stored text through one name table, and writes and reads
 * the frame settings as JSON with a fallback for each number on writing and a DecodingError for an
 * unknown font on reading.
 */
#include "VornTrevani/Document/DataFrameSettings.h"

#include "VornCore/Foundation/Json.h"
#include <array>

namespace vorn {

namespace {
// Position is the mapping: index 2, "calibri", is the font whose enum value is 2. Reordering
// entries changes what already stored names mean.
constexpr std::array<std::string_view, 4> fontNames{"mono", "timesNewRoman", "calibri", "system"};
}

std::string_view rawValue(FontType font) noexcept
{
    return fontNames[static_cast<size_t>(font)];
}

// The match is exact and case sensitive, so "Mono" or empty text yields no font.
std::optional<FontType> fontTypeFromRawValue(std::string_view text) noexcept
{
    for (size_t i = 0; i < fontNames.size(); ++i)
        if (fontNames[i] == text)
            return static_cast<FontType>(i);
    return std::nullopt;
}

Json DataFrameSettings::toJson(const NonFiniteReporter& report) const
{
    Json out = Json::object();
    out["font"] = std::string(rawValue(font));
    out["fontSize"] = finiteOr(fontSize, 12, "settings.fontSize", report);
    out["columnsWidth"] = finiteOr(columnsWidth, 100, "settings.columnsWidth", report);
    return out;
}

DataFrameSettings DataFrameSettings::fromJson(const Json& value)
{
    json::requireObject(value, "the frame settings");
    DataFrameSettings settings;
    const std::string font = json::string(value, "font");
    const auto type = fontTypeFromRawValue(font);
    if (!type)
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "Cannot initialize FontType from invalid String value " + font + ".");
    settings.font = *type;
    settings.fontSize = json::number(value, "fontSize");
    settings.columnsWidth = json::number(value, "columnsWidth");
    return settings;
}

} // namespace vorn

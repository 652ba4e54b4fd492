/*
 * Converts font weights, fonts and stroke styles to and from JSON. A weight travels as its integer
 * raw value and is matched against the list of known weights on the way in. Stroke styles are
 * decoded through their constructor, so its width rule covers them too.
 */
#include "ChartSpec/Items/Font.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

// Searches the known weights for an exact match; a number between two weights is not rounded but
// gives nullopt. A new weight has to be in allFontWeights to be found.
std::optional<FontWeight> fontWeightFromRawValue(int64_t weight)
{
    for (const FontWeight candidate : allFontWeights) {
        if (rawValue(candidate) == weight)
            return candidate;
    }
    return std::nullopt;
}

Json Codec<FontWeight>::encode(FontWeight weight) { return rawValue(weight); }

FontWeight Codec<FontWeight>::decode(const Json& value, std::string_view what)
{
    const int64_t weight = json::asInt64(value, what);
    if (const auto found = fontWeightFromRawValue(weight))
        return *found;
    // No return follows, so this call must not come back; it reports the rejected number.
    dataCorrupted("Cannot initialize FontWeight from invalid Int value " + std::to_string(weight));
}

Font Codec<Font>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    Font font;
    // All four keys are read without a fallback, so a font has to be spelled out in full.
    font.family = reader.read<std::string>("family");
    font.size = reader.read<double>("size");
    font.weight = reader.read<FontWeight>("weight");
    font.italic = reader.read<bool>("italic");
    return font;
}

Json Codec<Font>::encode(const Font& font)
{
    return KeyedWriter()
        .write("family", font.family)
        .write("size", font.size)
        .write("weight", font.weight)
        .write("italic", font.italic)
        .take();
}

// A negative width becomes 0, so -2 is stored as 0 and 1.5 stays 1.5. NaN also ends up as 0,
// because it fails the comparison.
StrokeStyle::StrokeStyle(Color color, double width, LineCap cap, LineJoin join, std::vector<double> dashArray)
    : m_color(color)
    , m_width(width >= 0 ? width : 0)
    , m_cap(cap)
    , m_join(join)
    , m_dashArray(std::move(dashArray))
{
}

StrokeStyle Codec<StrokeStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const Color color = reader.read<Color>("color");
    const double width = reader.read<double>("width");
    const LineCap cap = reader.read<LineCap>("cap", LineCap::butt);
    const LineJoin join = reader.read<LineJoin>("join", LineJoin::miter);
    auto dashArray = reader.read<std::vector<double>>("dashArray", {});
    return StrokeStyle(color, width, cap, join, std::move(dashArray));
}

Json Codec<StrokeStyle>::encode(const StrokeStyle& stroke)
{
    return KeyedWriter()
        .write("color", stroke.color())
        .write("width", stroke.width())
        .write("cap", stroke.cap())
        .write("join", stroke.join())
        .write("dashArray", stroke.dashArray())
        .take();
}

} // namespace vorn::chart

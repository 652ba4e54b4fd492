/*
 * Converts fills, shadows and series encodings to and from JSON. A fill is a tagged object like
 * the bindings, with a "type" that decides which further key is read; shadows and series encodings
 * are flat objects in which some keys may be absent. The ShadowSpec constructor is here too, and
 * decoded shadows pass through it, so its limit on blur applies to loaded data as well.
 */
#include "ChartSpec/Values/FillStyle.h"
#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Values/SeriesEncoding.h"
#include "ChartSpec/Values/ShadowSpec.h"

namespace vorn::chart {

namespace {

enum class FillType { solid, gradient, none };

} // namespace

template <>
struct EnumText<FillType> {
    static constexpr std::string_view typeName = "FillStyle.FillType";
    static constexpr std::array<std::pair<FillType, std::string_view>, 3> cases {{
        {FillType::solid, "solid"},
        {FillType::gradient, "gradient"},
        {FillType::none, "none"},
    }};
};

FillStyle Codec<FillStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<FillType>("type")) {
    case FillType::solid:
        return FillStyle::solid(reader.read<Color>("color"));
    case FillType::gradient:
        return FillStyle::gradient(reader.read<GradientSpec>("gradient"));
    case FillType::none:
        return FillStyle::none();
    }
    dataCorrupted("Unknown fill type");
}

Json Codec<FillStyle>::encode(const FillStyle& fill)
{
    KeyedWriter writer;
    if (const auto* solid = std::get_if<FillStyle::Solid>(&fill.value))
        writer.write("type", FillType::solid).write("color", solid->color);
    else if (const auto* gradient = std::get_if<FillStyle::Gradient>(&fill.value))
        writer.write("type", FillType::gradient).write("gradient", gradient->gradient);
    else
        writer.write("type", FillType::none);
    return writer.take();
}

ShadowSpec::ShadowSpec(Color color, double offsetX, double offsetY, double blur, double spread)
    : m_color(color)
    , m_offsetX(offsetX)
    , m_offsetY(offsetY)
    , m_blur(blur >= 0 ? blur : 0)
    , m_spread(spread)
{
}

ShadowSpec Codec<ShadowSpec>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const Color color = reader.read<Color>("color");
    const double offsetX = reader.read<double>("offsetX");
    const double offsetY = reader.read<double>("offsetY");
    const double blur = reader.read<double>("blur");
    // "spread" may be left out and then counts as 0; the four keys above have no default.
    const double spread = reader.read<double>("spread", 0.0);
    return ShadowSpec(color, offsetX, offsetY, blur, spread);
}

Json Codec<ShadowSpec>::encode(const ShadowSpec& shadow)
{
    return KeyedWriter()
        .write("color", shadow.color())
        .write("offsetX", shadow.offsetX())
        .write("offsetY", shadow.offsetY())
        .write("blur", shadow.blur())
        .write("spread", shadow.spread())
        .take();
}

SeriesEncoding Codec<SeriesEncoding>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    SeriesEncoding series;
    series.field = reader.read<std::string>("field");
    series.layout = reader.read<SeriesLayout>("layout");
    // Without a domain the field stays an empty optional, which is distinct from an empty list.
    series.domain = reader.readIfPresent<std::vector<std::string>>("domain");
    // The fallback of 0.1 applies just when the key is absent. The encoder writes the key each
    // time, so a saved value doesn't depend on this default.
    series.innerPadding = reader.read<double>("innerPadding", 0.1);
    return series;
}

Json Codec<SeriesEncoding>::encode(const SeriesEncoding& series)
{
    return KeyedWriter()
        .write("field", series.field)
        .write("layout", series.layout)
        .writeOrNull("domain", series.domain)
        .write("innerPadding", series.innerPadding)
        .take();
}

} // namespace vorn::chart

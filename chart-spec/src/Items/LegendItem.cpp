/*
 * Builds legend items and converts them, their source and their style to and from JSON. A legend
 * names the mark and channel it describes through its source, which has no fallback when decoded,
 * while nearly everything else has one. Item decoding calls on the source and style codecs for the
 * nested objects, and encoding mirrors it key by key, so a key added on one side must be added on
 * the other.
 */
#include "ChartSpec/Items/LegendItem.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

LegendItem::LegendItem(std::string id, LegendSource source)
    : ChartItemFields(std::move(id))
    , source(std::move(source))
{
    // A legend built in code starts relative to the top right anchor with offsets -16 and 16.
    // Callers who want another place assign position afterwards.
    position = ItemPosition::relative(Anchor::topRight, -16, 16);
}

// Used by the decoder. It leaves position as it came in with the common fields, so the top right
// default above does not overwrite a decoded position.
LegendItem::LegendItem(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

LegendSource Codec<LegendSource>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    LegendSource source;
    // Both keys are required, since a source without a mark id or a channel would not say what the
    // legend describes.
    source.markId = reader.read<std::string>("markId");
    source.channel = reader.read<LegendChannel>("channel");
    return source;
}

Json Codec<LegendSource>::encode(const LegendSource& source)
{
    return KeyedWriter().write("markId", source.markId).write("channel", source.channel).take();
}

LegendStyle Codec<LegendStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // The fallbacks come from a default-constructed style, so the numbers and colors live in the
    // type alone and changing them there also changes what decoding yields. For example, an object
    // holding just "padding" gets that padding and the type's own values for sizes, fonts and
    // spacing.
    const LegendStyle defaults;
    LegendStyle style;
    style.titleColor = reader.read<Color>("titleColor", defaults.titleColor);
    style.titleFontSize = reader.read<double>("titleFontSize", defaults.titleFontSize);
    style.titleFontFamily = reader.read<std::string>("titleFontFamily", defaults.titleFontFamily);
    style.labelColor = reader.read<Color>("labelColor", defaults.labelColor);
    style.labelFontSize = reader.read<double>("labelFontSize", defaults.labelFontSize);
    style.labelFontFamily = reader.read<std::string>("labelFontFamily", defaults.labelFontFamily);
    style.symbolSize = reader.read<double>("symbolSize", defaults.symbolSize);
    style.symbolSpacing = reader.read<double>("symbolSpacing", defaults.symbolSpacing);
    style.itemSpacing = reader.read<double>("itemSpacing", defaults.itemSpacing);
    style.padding = reader.read<double>("padding", defaults.padding);
    // The two optional colors take no fallback from defaults: a missing key assigns an empty
    // optional. The encoder writes null for an empty one, so the key still appears in the output.
    style.backgroundColor = reader.readIfPresent<Color>("backgroundColor");
    style.borderColor = reader.readIfPresent<Color>("borderColor");
    style.borderWidth = reader.read<double>("borderWidth", defaults.borderWidth);
    style.cornerRadius = reader.read<double>("cornerRadius", defaults.cornerRadius);
    style.gradientLength = reader.read<double>("gradientLength", defaults.gradientLength);
    style.gradientThickness = reader.read<double>("gradientThickness", defaults.gradientThickness);
    style.gradientCornerRadius = reader.read<CornerRadii>("gradientCornerRadius", defaults.gradientCornerRadius);
    style.tickCount = reader.read<int64_t>("tickCount", defaults.tickCount);
    return style;
}

Json Codec<LegendStyle>::encode(const LegendStyle& style)
{
    return KeyedWriter()
        .write("titleColor", style.titleColor)
        .write("titleFontSize", style.titleFontSize)
        .write("titleFontFamily", style.titleFontFamily)
        .write("labelColor", style.labelColor)
        .write("labelFontSize", style.labelFontSize)
        .write("labelFontFamily", style.labelFontFamily)
        .write("symbolSize", style.symbolSize)
        .write("symbolSpacing", style.symbolSpacing)
        .write("itemSpacing", style.itemSpacing)
        .write("padding", style.padding)
        .writeOrNull("backgroundColor", style.backgroundColor)
        .writeOrNull("borderColor", style.borderColor)
        .write("borderWidth", style.borderWidth)
        .write("cornerRadius", style.cornerRadius)
        .write("gradientLength", style.gradientLength)
        .write("gradientThickness", style.gradientThickness)
        .write("gradientCornerRadius", style.gradientCornerRadius)
        .write("tickCount", style.tickCount)
        .take();
}

LegendItem Codec<LegendItem>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    LegendItem item(readItemFields(reader, LegendItem::tag, "LegendItem"));
    // The source is the legend's one required key besides what readItemFields asks for.
    item.source = reader.read<LegendSource>("source");
    item.title = reader.readIfPresent<std::string>("title");
    item.orientation = reader.read<LegendOrientation>("orientation", LegendOrientation::vertical);
    item.entryOrder = reader.read<LegendEntryOrder>("entryOrder", LegendEntryOrder::automatic);
    item.labelOverrides = reader.read<std::map<std::string, std::string>>("labelOverrides", {});
    item.hiddenValues = reader.read<std::vector<std::string>>("hiddenValues", {});
    // The stored fallback is 0, so code that uses maxEntries has to expect 0 from documents that
    // never set it.
    item.maxEntries = reader.read<int64_t>("maxEntries", 0);
    item.symbolKind = reader.read<LegendSymbolKind>("symbolKind", LegendSymbolKind::automatic);
    item.style = reader.read<LegendStyle>("style", LegendStyle {});
    return item;
}

Json Codec<LegendItem>::encode(const LegendItem& item)
{
    KeyedWriter writer;
    writeItemFields(writer, LegendItem::tag, item);
    writer.write("source", item.source)
        .writeOrNull("title", item.title)
        .write("orientation", item.orientation)
        .write("entryOrder", item.entryOrder)
        .write("labelOverrides", item.labelOverrides)
        .write("hiddenValues", item.hiddenValues)
        .write("maxEntries", item.maxEntries)
        .write("symbolKind", item.symbolKind)
        .write("style", item.style);
    return writer.take();
}

} // namespace vorn::chart

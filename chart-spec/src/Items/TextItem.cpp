/*
 * Builds text items and converts them to and from JSON, with the common item fields handled first
 * and the text settings after them.
 */
#include "ChartSpec/Items/TextItem.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

TextItem::TextItem(std::string id, ItemPosition position, std::string text, Font font)
    : ChartItemFields(std::move(id))
    , text(std::move(text))
    , font(std::move(font))
{
    // The parameter hides the inherited member, hence this->.
    this->position = std::move(position);
}

TextItem::TextItem(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

TextItem Codec<TextItem>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    TextItem item(readItemFields(reader, TextItem::tag, "TextItem"));
    // Text, font and color have no fallback, so decoding fails if one of them is missing.
    // Alignment falls back to leading, vertical alignment to top and rotation to 0.
    item.text = reader.read<std::string>("text");
    item.font = reader.read<Font>("font");
    item.color = reader.read<Color>("color");
    item.alignment = reader.read<TextAlignment>("alignment", TextAlignment::leading);
    item.rotation = reader.read<double>("rotation", 0.0);
    item.verticalAlignment = reader.read<TextVerticalAlignment>("verticalAlignment", TextVerticalAlignment::top);
    return item;
}

Json Codec<TextItem>::encode(const TextItem& item)
{
    KeyedWriter writer;
    writeItemFields(writer, TextItem::tag, item);
    // Values equal to the fallbacks are written as well, so a saved item does not depend on what
    // the decoder would fill in.
    writer.write("text", item.text)
        .write("font", item.font)
        .write("color", item.color)
        .write("alignment", item.alignment)
        .write("rotation", item.rotation)
        .write("verticalAlignment", item.verticalAlignment);
    return writer.take();
}

} // namespace vorn::chart

/*
 * Builds rectangle items, which are the common item fields plus a mark style, and converts them to
 * and from JSON.
 */
#include "ChartSpec/Items/RectItem.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

RectItem::RectItem(std::string id, ItemPosition position, MarkStyle style)
    : ChartItemFields(std::move(id))
    , style(std::move(style))
{
    // The parameter hides the inherited member, so this-> is needed to assign the item's own
    // position.
    this->position = std::move(position);
}

RectItem::RectItem(ChartItemFields fields, MarkStyle style)
    : ChartItemFields(std::move(fields))
    , style(std::move(style))
{
}

RectItem Codec<RectItem>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // Read in a separate statement so that errors in the common fields are reported before errors
    // in the style.
    ChartItemFields fields = readItemFields(reader, RectItem::tag, "RectItem");
    return RectItem(std::move(fields), reader.read<MarkStyle>("style"));
}

Json Codec<RectItem>::encode(const RectItem& item)
{
    KeyedWriter writer;
    writeItemFields(writer, RectItem::tag, item);
    writer.write("style", item.style);
    return writer.take();
}

} // namespace vorn::chart

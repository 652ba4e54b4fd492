/*
 * Builds image items and converts them and their style to and from JSON. Decoding lets
 * readItemFields take the common item fields first, constructs the item from them, then fills in
 * the image's own keys. Encoding writes the two groups in that same order, under the same key
 * names.
 */
#include "ChartSpec/Items/ImageItem.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/Precondition.h"

namespace vorn::chart {

ImageItem::ImageItem(std::string id, ItemPosition position, std::string assetId, double naturalWidth, double naturalHeight)
    : ChartItemFields(std::move(id))
    , assetId(std::move(assetId))
    , naturalWidth(naturalWidth)
    , naturalHeight(naturalHeight)
{
    // The parameter of the same name has already been moved from, so the check has to go through
    // this-> to see the stored id.
    precondition(!this->assetId.empty(), "an image item needs a non-empty asset id");
    this->position = std::move(position);
}

ImageItem::ImageItem(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

ImageStyle Codec<ImageStyle>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ImageStyle style;
    style.opacity = reader.read<double>("opacity", 1.0);
    style.fit = reader.read<ImageFit>("fit", ImageFit::contain);
    style.cornerRadius = reader.read<double>("cornerRadius", 0.0);
    return style;
}

Json Codec<ImageStyle>::encode(const ImageStyle& style)
{
    return KeyedWriter().write("opacity", style.opacity).write("fit", style.fit).write("cornerRadius", style.cornerRadius).take();
}

ImageItem Codec<ImageItem>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ImageItem item(readItemFields(reader, ImageItem::tag, "ImageItem"));
    // The asset id is the one image key without a fallback; a document that omits the natural
    // sizes gets 0 for both.
    item.assetId = reader.read<std::string>("assetId");
    item.naturalWidth = reader.read<double>("naturalWidth", 0.0);
    item.naturalHeight = reader.read<double>("naturalHeight", 0.0);
    item.rotation = reader.read<double>("rotation", 0.0);
    // Without a "style" key the item takes a default-constructed ImageStyle, not the fallbacks
    // listed in the style decoder.
    item.style = reader.read<ImageStyle>("style", ImageStyle {});
    return item;
}

Json Codec<ImageItem>::encode(const ImageItem& item)
{
    KeyedWriter writer;
    writeItemFields(writer, ImageItem::tag, item);
    writer.write("assetId", item.assetId)
        .write("naturalWidth", item.naturalWidth)
        .write("naturalHeight", item.naturalHeight)
        .write("rotation", item.rotation)
        .write("style", item.style);
    return writer.take();
}

} // namespace vorn::chart

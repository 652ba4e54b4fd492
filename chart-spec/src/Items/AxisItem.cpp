/*
 * Builds axis items and converts them to and from JSON. The decoder reads the common item fields,
 * then the axis settings, and nested values such as the domain, grid and style go through codecs
 * of their own. The encoder leaves some keys out when they carry nothing, and the decoder's
 * fallbacks restore the same values.
 */
#include "ChartSpec/Items/AxisItem.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

AxisItem::AxisItem(std::string id, AxisEdge axisEdge, ScaleType scaleType)
    : ChartItemFields(std::move(id))
    , axisEdge(axisEdge)
    , scaleType(scaleType)
{
}

// Sets the common part alone; decode assigns the edge, scale type and domain afterwards.
AxisItem::AxisItem(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

AxisItem Codec<AxisItem>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AxisItem item(readItemFields(reader, AxisItem::tag, "AxisItem"));
    // Edge, scale type and domain are read without a fallback, since the decoder has no neutral
    // choice to put in their place.
    item.axisEdge = reader.read<AxisEdge>("axisEdge");
    item.scaleType = reader.read<ScaleType>("scaleType");
    item.domain = reader.read<DomainSpec>("domain");
    item.label = reader.readIfPresent<std::string>("label");
    item.tickCount = reader.read<TickCount>("tickCount", TickCount::defaultCount());
    item.tickFormat = reader.read<TickFormat>("tickFormat", TickFormat::none());
    item.grid = reader.readIfPresent<Grid>("grid");
    item.style = reader.read<AxisStyle>("style", AxisStyle::defaultStyle());
    // The fallback applies when the key is missing; an explicit 0 is kept as 0.
    item.bandPadding = reader.read<double>("bandPadding", 0.1);
    item.inset = reader.read<EdgeInsets>("inset", EdgeInsets::zero());
    item.sort = reader.readIfPresent<AxisSort>("sort");
    item.visibleWindow = reader.readIfPresent<AxisVisibleWindow>("visibleWindow");
    return item;
}

Json Codec<AxisItem>::encode(const AxisItem& item)
{
    KeyedWriter writer;
    writeItemFields(writer, AxisItem::tag, item);
    writer.write("axisEdge", item.axisEdge)
        .write("scaleType", item.scaleType)
        .write("domain", item.domain)
        .writeOrNull("label", item.label)
        .write("tickCount", item.tickCount)
        .write("tickFormat", item.tickFormat)
        .writeOrNull("grid", item.grid)
        .write("style", item.style)
        .write("bandPadding", item.bandPadding);
    // A zero inset is left out of the JSON. That loses nothing, because decode falls back to
    // EdgeInsets::zero(); the two must change together.
    if (!item.inset.isZero())
        writer.write("inset", item.inset);
    writer.writeIfPresent("sort", item.sort).writeIfPresent("visibleWindow", item.visibleWindow);
    return writer.take();
}

} // namespace vorn::chart

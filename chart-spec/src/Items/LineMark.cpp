/*
 * Builds line marks, lists the data fields they use and converts them to and from JSON. Decoding
 * needs x, y and a series array; the remaining line settings have fallbacks.
 */
#include "ChartSpec/Items/LineMark.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

LineMark::LineMark(std::string id, ChannelBinding x, ChannelBinding y)
    : ChartItemFields(std::move(id))
    , x(std::move(x))
    , y(std::move(y))
{
}

LineMark::LineMark(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

std::vector<std::string> LineMark::referencedFields() const
{
    // Fields are listed in binding order and repeats are kept. With x on "date", y on "price",
    // stroke on "region" and one series encoding on "region", and no other field bound, the result
    // is date, price, region, region. Bindings without a field name add nothing.
    std::vector<std::string> fields;
    appendField(fields, x.fieldName());
    appendField(fields, y.fieldName());
    appendField(fields, stroke.fieldName());
    appendField(fields, opacity.fieldName());
    for (const SeriesEncoding& encoding : series)
        fields.push_back(encoding.field);
    appendLabelField(fields, label);
    return fields;
}

LineMark Codec<LineMark>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    LineMark mark(readItemFields(reader, LineMark::tag, "LineMark"));
    mark.x = reader.read<ChannelBinding>("x");
    mark.y = reader.read<ChannelBinding>("y");
    mark.stroke = reader.read<ColorBinding>("stroke", ColorBinding::constant(defaultLineColor));
    mark.strokeWidth = reader.read<double>("strokeWidth", 1.5);
    mark.dashArray = reader.read<std::vector<double>>("dashArray", {});
    mark.opacity = reader.read<NumberBinding>("opacity", NumberBinding::constant(1));
    mark.curve = reader.read<CurveType>("curve", CurveType::linear);
    mark.gaps = reader.read<bool>("gaps", false);
    mark.ordered = reader.read<bool>("ordered", false);
    // Goes through the shared helper instead of a plain read so that a missing array is reported
    // with a hint about migration. The encoder therefore writes "series" even when it is empty.
    mark.series = decodeSeriesEncodings(reader);
    mark.label = reader.readIfPresent<MarkLabel>("label");
    return mark;
}

Json Codec<LineMark>::encode(const LineMark& mark)
{
    KeyedWriter writer;
    writeItemFields(writer, LineMark::tag, mark);
    writer.write("x", mark.x)
        .write("y", mark.y)
        .write("stroke", mark.stroke)
        .write("strokeWidth", mark.strokeWidth)
        .write("dashArray", mark.dashArray)
        .write("opacity", mark.opacity)
        .write("curve", mark.curve)
        .write("gaps", mark.gaps)
        .write("ordered", mark.ordered)
        .write("series", mark.series)
        .writeOrNull("label", mark.label);
    return writer.take();
}

} // namespace vorn::chart

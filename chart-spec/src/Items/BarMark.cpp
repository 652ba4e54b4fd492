/*
 * Builds bar marks, lists the data fields they use, and converts them to and from JSON. The y
 * channel is the one a bar cannot do without; x, x0 and x1 are optional, and the codec and the
 * field listing both treat them so. Decoding starts from the common item fields and then assigns
 * the bar's own settings.
 */
#include "ChartSpec/Items/BarMark.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

// Takes no x, which stays at its declared default until the caller sets it.
BarMark::BarMark(std::string id, ChannelBinding y)
    : ChartItemFields(std::move(id))
    , y(std::move(y))
{
}

BarMark::BarMark(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

// Walks the bindings in a fixed order and tests each optional one before dereferencing it. Keep it
// in step with the bindings that decode fills, since a binding left out here goes unreported.
std::vector<std::string> BarMark::referencedFields() const
{
    std::vector<std::string> fields;
    if (x)
        appendField(fields, x->fieldName());
    appendField(fields, y.fieldName());
    if (x0)
        appendField(fields, x0->fieldName());
    if (x1)
        appendField(fields, x1->fieldName());
    appendField(fields, y0.fieldName());
    appendField(fields, fill.fieldName());
    if (stroke)
        appendField(fields, stroke->fieldName());
    appendField(fields, opacity.fieldName());
    // A series encoding carries its field name directly, so the name is pushed without going
    // through a binding.
    for (const SeriesEncoding& encoding : series)
        fields.push_back(encoding.field);
    appendLabelField(fields, label);
    return fields;
}

BarMark Codec<BarMark>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    BarMark mark(readItemFields(reader, BarMark::tag, "BarMark"));
    mark.x = reader.readIfPresent<ChannelBinding>("x");
    mark.y = reader.read<ChannelBinding>("y");
    mark.x0 = reader.readIfPresent<ChannelBinding>("x0");
    mark.x1 = reader.readIfPresent<ChannelBinding>("x1");
    // A bar without "y0" gets the constant 0 there, so encoding it afterwards writes the key
    // explicitly.
    mark.y0 = reader.read<ChannelBinding>("y0", ChannelBinding::value(0.0));
    mark.fill = reader.read<ColorBinding>("fill", ColorBinding::constant(defaultMarkColor));
    mark.stroke = reader.readIfPresent<ColorBinding>("stroke");
    mark.strokeWidth = reader.read<double>("strokeWidth", 0.0);
    mark.dashArray = reader.read<std::vector<double>>("dashArray", {});
    mark.opacity = reader.read<NumberBinding>("opacity", NumberBinding::constant(1));
    // The helper gets the whole reader, not a single value, so it does its own key lookup.
    mark.cornerRadius = decodeCornerRadii(reader);
    mark.series = decodeSeriesEncodings(reader);
    mark.label = reader.readIfPresent<MarkLabel>("label");
    return mark;
}

Json Codec<BarMark>::encode(const BarMark& mark)
{
    KeyedWriter writer;
    writeItemFields(writer, BarMark::tag, mark);
    // Optional channels go through writeOrNull, whereas y and y0 hold a value in every mark and
    // use plain write.
    writer.writeOrNull("x", mark.x)
        .write("y", mark.y)
        .writeOrNull("x0", mark.x0)
        .writeOrNull("x1", mark.x1)
        .write("y0", mark.y0)
        .write("fill", mark.fill)
        .writeOrNull("stroke", mark.stroke)
        .write("strokeWidth", mark.strokeWidth)
        .write("dashArray", mark.dashArray)
        .write("opacity", mark.opacity)
        .write("cornerRadius", mark.cornerRadius)
        .write("series", mark.series)
        .writeOrNull("label", mark.label);
    return writer.take();
}

} // namespace vorn::chart

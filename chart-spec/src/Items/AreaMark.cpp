/*
 * Builds area marks, lists the data fields they draw on, and converts them to and from JSON.
 * Decoding first reads the fields common to chart items, constructs the mark from them and then
 * fills in its own channels and styling; encoding writes the common part first and then the same
 * keys.
 */
#include "ChartSpec/Items/AreaMark.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

AreaMark::AreaMark(std::string id, ChannelBinding x, ChannelBinding y)
    : ChartItemFields(std::move(id))
    , x(std::move(x))
    , y(std::move(y))
{
}

// Used by decode: it takes over the common fields and leaves x and y at their declared defaults,
// so the caller has to assign both.
AreaMark::AreaMark(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

// Collects names in a fixed order, channels first and label last. A new binding on the mark has to
// be added here as well, or its field will be missing from the list.
std::vector<std::string> AreaMark::referencedFields() const
{
    std::vector<std::string> fields;
    appendField(fields, x.fieldName());
    appendField(fields, y.fieldName());
    appendField(fields, y0.fieldName());
    // The optional bindings are dereferenced, so each needs its own presence test.
    if (x0)
        appendField(fields, x0->fieldName());
    appendField(fields, fill.fieldName());
    if (stroke)
        appendField(fields, stroke->fieldName());
    appendField(fields, opacity.fieldName());
    for (const SeriesEncoding& encoding : series)
        fields.push_back(encoding.field);
    appendLabelField(fields, label);
    return fields;
}

AreaMark Codec<AreaMark>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // Reading the common fields first means a wrong "type" is reported before any missing channel.
    AreaMark mark(readItemFields(reader, AreaMark::tag, "AreaMark"));
    mark.x = reader.read<ChannelBinding>("x");
    mark.y = reader.read<ChannelBinding>("y");
    // Without "y0" the binding is the constant 0, whereas a missing "x0" stays empty.
    mark.y0 = reader.read<ChannelBinding>("y0", ChannelBinding::value(0.0));
    mark.x0 = reader.readIfPresent<ChannelBinding>("x0");
    mark.fill = reader.read<ColorBinding>("fill", ColorBinding::constant(defaultMarkColor));
    mark.stroke = reader.readIfPresent<ColorBinding>("stroke");
    mark.strokeWidth = reader.read<double>("strokeWidth", 0.0);
    mark.dashArray = reader.read<std::vector<double>>("dashArray", {});
    mark.opacity = reader.read<NumberBinding>("opacity", NumberBinding::constant(1));
    mark.curve = reader.read<CurveType>("curve", CurveType::linear);
    mark.gaps = reader.read<bool>("gaps", false);
    mark.ordered = reader.read<bool>("ordered", false);
    mark.series = decodeSeriesEncodings(reader);
    mark.label = reader.readIfPresent<MarkLabel>("label");
    return mark;
}

Json Codec<AreaMark>::encode(const AreaMark& mark)
{
    KeyedWriter writer;
    writeItemFields(writer, AreaMark::tag, mark);
    writer.write("x", mark.x)
        .write("y", mark.y)
        .write("y0", mark.y0)
        .writeOrNull("x0", mark.x0)
        .write("fill", mark.fill)
        .writeOrNull("stroke", mark.stroke)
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

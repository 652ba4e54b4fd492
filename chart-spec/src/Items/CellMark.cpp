/*
 * Builds cell marks, lists the fields they draw on, and converts them to and from JSON. A cell
 * needs both x and y; colour, opacity, corners and label have fallbacks or may be absent. The
 * decoder constructs the mark from the common item fields and then fills in the rest.
 */
#include "ChartSpec/Items/CellMark.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

CellMark::CellMark(std::string id, ChannelBinding x, ChannelBinding y)
    : ChartItemFields(std::move(id))
    , x(std::move(x))
    , y(std::move(y))
{
}

// Leaves both channels at their declared defaults, so it suits decode, which assigns them right
// after.
CellMark::CellMark(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

// Goes through the position channels, the colours, the opacity and finally the label. The stroke
// is optional and is skipped when empty.
std::vector<std::string> CellMark::referencedFields() const
{
    std::vector<std::string> fields;
    appendField(fields, x.fieldName());
    appendField(fields, y.fieldName());
    appendField(fields, fill.fieldName());
    if (stroke)
        appendField(fields, stroke->fieldName());
    appendField(fields, opacity.fieldName());
    appendLabelField(fields, label);
    return fields;
}

CellMark Codec<CellMark>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    CellMark mark(readItemFields(reader, CellMark::tag, "CellMark"));
    mark.x = reader.read<ChannelBinding>("x");
    mark.y = reader.read<ChannelBinding>("y");
    mark.fill = reader.read<ColorBinding>("fill", ColorBinding::constant(defaultMarkColor));
    mark.stroke = reader.readIfPresent<ColorBinding>("stroke");
    // With no width given the stroke width is 0, even if a stroke colour is present.
    mark.strokeWidth = reader.read<double>("strokeWidth", 0.0);
    mark.opacity = reader.read<NumberBinding>("opacity", NumberBinding::constant(1));
    mark.cornerRadius = decodeCornerRadii(reader);
    mark.label = reader.readIfPresent<MarkLabel>("label");
    return mark;
}

Json Codec<CellMark>::encode(const CellMark& mark)
{
    KeyedWriter writer;
    writeItemFields(writer, CellMark::tag, mark);
    writer.write("x", mark.x)
        .write("y", mark.y)
        .write("fill", mark.fill)
        .writeOrNull("stroke", mark.stroke)
        .write("strokeWidth", mark.strokeWidth)
        .write("opacity", mark.opacity)
        .write("cornerRadius", mark.cornerRadius)
        .writeOrNull("label", mark.label);
    return writer.take();
}

} // namespace vorn::chart

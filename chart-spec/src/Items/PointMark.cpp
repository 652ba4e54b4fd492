/*
 * Builds point marks, lists the data fields they use and converts them to and from JSON. Decoding
 * requires x, y and shape, and supplies fallbacks for the other visual bindings.
 */
#include "ChartSpec/Items/PointMark.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

PointMark::PointMark(std::string id, ChannelBinding x, ChannelBinding y)
    : ChartItemFields(std::move(id))
    , x(std::move(x))
    , y(std::move(y))
{
}

PointMark::PointMark(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

std::vector<std::string> PointMark::referencedFields() const
{
    std::vector<std::string> fields;
    appendField(fields, x.fieldName());
    appendField(fields, y.fieldName());
    appendField(fields, markerSize.fieldName());
    appendField(fields, shape.fieldName());
    appendField(fields, fill.fieldName());
    // Stroke is the one optional binding here, so it is tested before its field name is asked for.
    // Repeated names are kept: x and fill both bound to "region" give two entries.
    if (stroke)
        appendField(fields, stroke->fieldName());
    appendField(fields, opacity.fieldName());
    appendLabelField(fields, label);
    return fields;
}

PointMark Codec<PointMark>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    PointMark mark(readItemFields(reader, PointMark::tag, "PointMark"));
    mark.x = reader.read<ChannelBinding>("x");
    mark.y = reader.read<ChannelBinding>("y");
    mark.markerSize = reader.read<NumberBinding>("markerSize", NumberBinding::constant(36));
    // A missing shape gets no fallback, and the message points to the migration that upgrades old
    // forms. The check has to come before the read, which would otherwise report the missing key
    // without that hint.
    if (!reader.valueOf("shape"))
        reader.keyNotFound("shape",
            "expected a \"shape\" binding object \u2014 legacy bare-string/absent shapes are upgraded by "
            "ChartSpecMigration.migrate(_:)");
    mark.shape = reader.read<ShapeBinding>("shape");
    mark.fill = reader.read<ColorBinding>("fill", ColorBinding::constant(defaultMarkColor));
    mark.stroke = reader.readIfPresent<ColorBinding>("stroke");
    mark.strokeWidth = reader.read<double>("strokeWidth", 0.0);
    // Points fall back to an opacity of 0.8, where line and rule marks use 1.
    mark.opacity = reader.read<NumberBinding>("opacity", NumberBinding::constant(0.8));
    mark.label = reader.readIfPresent<MarkLabel>("label");
    return mark;
}

Json Codec<PointMark>::encode(const PointMark& mark)
{
    KeyedWriter writer;
    writeItemFields(writer, PointMark::tag, mark);
    writer.write("x", mark.x)
        .write("y", mark.y)
        .write("markerSize", mark.markerSize)
        .write("shape", mark.shape)
        .write("fill", mark.fill)
        .writeOrNull("stroke", mark.stroke)
        .write("strokeWidth", mark.strokeWidth)
        .write("opacity", mark.opacity)
        .writeOrNull("label", mark.label);
    return writer.take();
}

} // namespace vorn::chart

/*
 * Builds rule marks, lists the data fields they use and converts them to and from JSON. Unlike the
 * line and point marks, a rule may leave out x, y or both.
 */
#include "ChartSpec/Items/RuleMark.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

RuleMark::RuleMark(std::string id, std::optional<ChannelBinding> x, std::optional<ChannelBinding> y)
    : ChartItemFields(std::move(id))
    , x(std::move(x))
    , y(std::move(y))
{
}

RuleMark::RuleMark(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

std::vector<std::string> RuleMark::referencedFields() const
{
    std::vector<std::string> fields;
    // The optional must be tested before it is dereferenced. A rule with only y bound to "target"
    // and constant stroke and opacity yields just that one name.
    if (x)
        appendField(fields, x->fieldName());
    if (y)
        appendField(fields, y->fieldName());
    appendField(fields, stroke.fieldName());
    appendField(fields, opacity.fieldName());
    return fields;
}

RuleMark Codec<RuleMark>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    RuleMark mark(readItemFields(reader, RuleMark::tag, "RuleMark"));
    // Neither coordinate is required, so a missing key leaves the member empty instead of failing.
    mark.x = reader.readIfPresent<ChannelBinding>("x");
    mark.y = reader.readIfPresent<ChannelBinding>("y");
    mark.stroke = reader.read<ColorBinding>("stroke", ColorBinding::constant(defaultLineColor));
    mark.strokeWidth = reader.read<double>("strokeWidth", 1.0);
    mark.dashArray = reader.read<std::vector<double>>("dashArray", {});
    mark.opacity = reader.read<NumberBinding>("opacity", NumberBinding::constant(1));
    return mark;
}

Json Codec<RuleMark>::encode(const RuleMark& mark)
{
    KeyedWriter writer;
    writeItemFields(writer, RuleMark::tag, mark);
    // An unset coordinate is written as null, so both keys appear in the output.
    writer.writeOrNull("x", mark.x)
        .writeOrNull("y", mark.y)
        .write("stroke", mark.stroke)
        .write("strokeWidth", mark.strokeWidth)
        .write("dashArray", mark.dashArray)
        .write("opacity", mark.opacity);
    return writer.take();
}

} // namespace vorn::chart

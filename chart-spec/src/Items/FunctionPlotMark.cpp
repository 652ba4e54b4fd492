/*
 * Builds marks that plot an expression over a domain, and converts them to and from JSON. The
 * public constructor checks the domain's length, while the decoder starts from the common item
 * fields and assigns the expression, domain and styling itself. The encoder writes each of the
 * mark's own settings, including those equal to a fallback, so changing a fallback later does not
 * alter marks already saved.
 */
#include "ChartSpec/Items/FunctionPlotMark.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/Precondition.h"

namespace vorn::chart {

FunctionPlotMark::FunctionPlotMark(std::string id, std::string expression, std::vector<double> domain)
    : ChartItemFields(std::move(id))
    , expression(std::move(expression))
    , domain(std::move(domain))
{
    // The this-> matters: a plain domain would name the parameter, which has been moved from by
    // now. Two entries such as {0, 10} pass, and {0} fails.
    precondition(this->domain.size() == 2, "a function plot's domain holds a start and an end");
}

// Leaves the expression and domain for decode to fill in.
FunctionPlotMark::FunctionPlotMark(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

FunctionPlotMark Codec<FunctionPlotMark>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    FunctionPlotMark mark(readItemFields(reader, FunctionPlotMark::tag, "FunctionPlotMark"));
    mark.expression = reader.read<std::string>("expression");
    mark.domain = reader.read<std::vector<double>>("domain");
    // Expression and domain have to be given; from here on a missing key takes the value shown.
    mark.sampleCount = reader.read<int64_t>("sampleCount", 200);
    mark.plotStyle = reader.read<PlotStyle>("plotStyle", PlotStyle::line);
    // Stroke and fill fall back to different colours, and both are kept whichever plot style is
    // chosen.
    mark.stroke = reader.read<ColorBinding>("stroke", ColorBinding::constant(defaultLineColor));
    mark.strokeWidth = reader.read<double>("strokeWidth", 1.5);
    mark.dashArray = reader.read<std::vector<double>>("dashArray", {});
    mark.fill = reader.read<ColorBinding>("fill", ColorBinding::constant(defaultMarkColor));
    mark.baseline = reader.read<double>("baseline", 0.0);
    mark.opacity = reader.read<NumberBinding>("opacity", NumberBinding::constant(1));
    mark.curve = reader.read<CurveType>("curve", CurveType::monotone);
    return mark;
}

Json Codec<FunctionPlotMark>::encode(const FunctionPlotMark& mark)
{
    KeyedWriter writer;
    writeItemFields(writer, FunctionPlotMark::tag, mark);
    writer.write("expression", mark.expression)
        .write("domain", mark.domain)
        .write("sampleCount", mark.sampleCount)
        .write("plotStyle", mark.plotStyle)
        .write("stroke", mark.stroke)
        .write("strokeWidth", mark.strokeWidth)
        .write("dashArray", mark.dashArray)
        .write("fill", mark.fill)
        .write("baseline", mark.baseline)
        .write("opacity", mark.opacity)
        .write("curve", mark.curve);
    return writer.take();
}

} // namespace vorn::chart

/*
 * Converts the request to resolve a chart, its options and its result to and from JSON. The chart
 * travels under the key "spec" in both directions, and the options hold an optional series intent
 * and theme.
 */
#include "ChartSpec/Messages/ChartResolutionMessages.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

ResolveChartSeriesIntent Codec<ResolveChartSeriesIntent>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ResolveChartSeriesIntent intent;
    intent.column = reader.readIfPresent<std::string>("column");
    intent.layout = reader.read<SeriesLayout>("layout");
    return intent;
}

Json Codec<ResolveChartSeriesIntent>::encode(const ResolveChartSeriesIntent& intent)
{
    // An intent without a column writes null and keeps the key, whereas the options below drop
    // unset keys.
    return KeyedWriter().writeOrNull("column", intent.column).write("layout", intent.layout).take();
}

ResolveChartOptions Codec<ResolveChartOptions>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    return {reader.readIfPresent<ResolveChartSeriesIntent>("series"), reader.readIfPresent<std::string>("theme")};
}

Json Codec<ResolveChartOptions>::encode(const ResolveChartOptions& options)
{
    return KeyedWriter().writeIfPresent("series", options.series).writeIfPresent("theme", options.theme).take();
}

ResolveChartQuery Codec<ResolveChartQuery>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // The chart is read into a local first and then moved into the query, so errors in it surface
    // before errors in the options.
    Chart chart = reader.read<Chart>("spec");
    // Options may be missing entirely; the query then carries options with nothing set.
    return {std::move(chart), reader.read<ResolveChartOptions>("options", ResolveChartOptions {})};
}

Json Codec<ResolveChartQuery>::encode(const ResolveChartQuery& query)
{
    return KeyedWriter().write("spec", query.chart).write("options", query.options).take();
}

ResolveChartResult Codec<ResolveChartResult>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    return {reader.readIfPresent<Chart>("spec")};
}

Json Codec<ResolveChartResult>::encode(const ResolveChartResult& result)
{
    // A result without a chart still writes "spec", as null.
    return KeyedWriter().writeOrNull("spec", result.chart).take();
}

} // namespace vorn::chart

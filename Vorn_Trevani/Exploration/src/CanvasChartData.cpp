/*
 * Turns a chart and its exploration settings into a request for loading the chart's data. The
 * source is settled first, either the query the chart is bound to or its dataset frame. Then the
 * needed columns are collected, and a flow is built from source, filters and aggregation. A
 * request comes out only when source, engine and flow are all there; otherwise the result is an
 * empty optional.
 */
#include "VornTrevani/Exploration/CanvasChartData.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Exploration/ChartQueryFlow.h"
#include "VornTrevani/Exploration/ColumnReplacement.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <VornCore/Preview/AnalysisFrame.h>

namespace vorn {

// Looks at bar, area and line marks in item order and takes the first encoding of the first one
// that has a series. A mark with an empty series list is passed over, so a later mark can still
// supply the field.
std::optional<std::string> firstSeriesField(const chart::Chart& chart)
{
    for (const chart::ChartItem& item : chart.items) {
        const std::vector<chart::SeriesEncoding>* series = nullptr;
        if (const auto* bar = item.as<chart::BarMark>())
            series = &bar->series;
        else if (const auto* area = item.as<chart::AreaMark>())
            series = &area->series;
        else if (const auto* line = item.as<chart::LineMark>())
            series = &line->series;
        if (series && !series->empty())
            return series->front().field;
    }
    return std::nullopt;
}

std::shared_ptr<DataFrame> chartDatasetFrame(const DataChart& exploration)
{
    Document* document = exploration.document();
    const auto id = exploration.datasetFrameId();
    if (!document || !id)
        return nullptr;
    return std::dynamic_pointer_cast<DataFrame>(document->item(*id));
}

std::vector<SchemaItem> chartDatasetSchema(const DataChart& exploration)
{
    const auto frame = chartDatasetFrame(exploration);
    if (!frame || !frame->state() || !frame->state()->schema)
        return {};
    return frame->state()->schema->columns;
}

std::optional<ChartDataSource> chartDataSource(const DataChart& exploration)
{
    Document* document = exploration.document();
    if (!document)
        return std::nullopt;
    // A chart bound to an applied query reads the query's result, as its
    // tab does: one chart, one data.
    if (const auto& bound = exploration.dynamicFrameId()) {
        // If no record carries the bound id, the loop runs out and the dataset frame below serves
        // as the source instead.
        for (const DynamicFrameRecordPtr& record : document->dynamicFrames()) {
            if (record->id() != *bound)
                continue;
            DynamicFrameContents& contents = DynamicFrameContents::of(*document);
            const DynamicFrameContent* content = contents.content(*bound);
            if (!content) {
                // The column names come from the query's content, so without it there is no source
                // yet. The content is asked for here, and the caller has to call again to get a
                // source.
                contents.ensureContent(*bound);
                return std::nullopt;
            }
            ChartDataSource source;
            try {
                source.flow = dynamicFrameFlow(*record);
            } catch (const std::exception&) {
                return std::nullopt; // a frame the query reads is gone
            }
            for (const SchemaItem& item : content->schema.columns)
                source.columns.push_back(item.name);
            return source;
        }
    }
    const auto frame = chartDatasetFrame(exploration);
    if (!frame || !frame->flowDataFrame())
        return std::nullopt;
    ChartDataSource source;
    source.flow = frame->flowDataFrame();
    for (const SchemaItem& item : chartDatasetSchema(exploration))
        source.columns.push_back(item.name);
    return source;
}

std::optional<ChartDataRequest> resolveChartData(const chart::Chart& chart, const DataChart& exploration,
    const ChartDataEngineAccess& engine, bool plotsAllPoints)
{
    const auto source = chartDataSource(exploration);
    if (!source || !engine.engine)
        return std::nullopt;

    const ShelfColumns shelfColumns = firstMarkAxisColumns(chart);
    // A local copy: filling in the series column from the chart below leaves the exploration's own
    // state alone.
    ExplorationAggregateState aggregate = exploration.aggregateState();
    if (!aggregate.seriesColumn || aggregate.seriesColumn->empty())
        aggregate.seriesColumn = firstSeriesField(chart);
    const bool prepared = aggregate.isActive() || !exploration.filterState().allRules().empty();

    std::vector<RequestColumn> columns;
    if (prepared) {
        columns = aggregate.requestColumns(shelfColumns, chart.referencedFields());
    } else {
        // Without aggregation or filters the columns are read under their own names, so original
        // and lookup are the same. A chart that refers to no field then has nothing to load.
        for (const std::string& field : chart.referencedFields())
            columns.push_back({field, field});
        if (columns.empty())
            return std::nullopt;
    }
    std::vector<std::string> lookups;
    for (const RequestColumn& column : columns)
        lookups.push_back(column.lookup);
    const std::vector<std::string>& available = source->columns;

    // An empty column list is handed over as nullopt, not as a list that offers no columns.
    const ChartQueryFlow query = chartQueryFlow(source->flow,
        available.empty() ? std::nullopt : std::optional<std::vector<std::string>>(available),
        exploration.filterState(), aggregate, shelfColumns, lookups);
    if (!query.flow)
        return std::nullopt;
    // An aggregated query names its own output columns; the group-by step
    // fails by itself in the pipeline when a source column went missing.
    if (!query.isAggregated && !missingChartColumns(aggregate, shelfColumns, columns, available).empty())
        return std::nullopt;

    ChartDataRequest request;
    request.chart = chart;
    request.purpose = ChartDataRequest::Purpose::fillTable;
    request.input.engine = engine.engine;
    try {
        // Building the frame can throw for a flow the engine does not accept; that ends in no
        // request, like the other dead ends above.
        request.input.frame = std::make_shared<const AnalysisFrame>(*query.flow);
    } catch (const std::exception&) {
        return std::nullopt; // a pipeline the engine cannot take
    }
    request.flow = query.flow;
    request.input.credentials = engine.credentials;
    // Moved only at this point, since the check for missing columns above still reads the list.
    request.input.columns = std::move(columns);
    request.input.isAggregated = query.isAggregated;
    request.input.plotsAllPoints = plotsAllPoints;
    return request;
}

} // namespace vorn

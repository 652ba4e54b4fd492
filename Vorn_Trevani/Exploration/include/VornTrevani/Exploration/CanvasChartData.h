#pragma once
// The data request of a chart drawn outside its own tab (the canvas's chart
// elements): which copy of the dataset's pipeline to query, whether it is
// aggregated, which columns to read under which names, and through which
// engine. Built from what the document already knows — the stored chart,
// its filter and aggregate states and the dataset's cached schema — so it
// never waits for the engine; the loader does the rest on its workers.
//
// Main thread only: it reads the document's frames.

#include "VornTrevani/Exploration/ChartDataLoader.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Values/DataTable.h>
#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Preview/Schema.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataChart;
class DataFrame;
class PreviewEngine;

// The engine a request runs through (the document's).
struct ChartDataEngineAccess {
    std::shared_ptr<const PreviewEngine> engine;
    ExternalCredentials credentials;
};

// The series column the chart's marks imply: the first series field of its
// first bar, area or line mark that has one.
[[nodiscard]] std::optional<std::string> firstSeriesField(const chart::Chart& chart);

// The frame the chart reads (its dataset), when the document holds it.
[[nodiscard]] std::shared_ptr<DataFrame> chartDatasetFrame(const DataChart& exploration);
// The dataset's cached schema; empty while it is not known.
[[nodiscard]] std::vector<SchemaItem> chartDatasetSchema(const DataChart& exploration);

// What the chart reads: the result of its applied query when it is bound to
// one (its tab reads the same), else its dataset frame; with the columns
// known of it (empty while the dataset's schema is not known). None while
// the query's result is not computed yet (its computation is started, and
// DynamicFrameContents::contentDidUpdate tells when it is there), without a
// dataset frame, or without the document.
struct ChartDataSource {
    FlowDataFramePtr flow;
    std::vector<std::string> columns;
};
[[nodiscard]] std::optional<ChartDataSource> chartDataSource(const DataChart& exploration);

// The request that fills `chart` (the exploration's stored chart, already in
// its aggregated form) with rows, from chartDataSource; none when it cannot
// be filled now: no source or engine, no column referenced by a plain
// chart, or (unaggregated) a requested column the known schema lacks.
[[nodiscard]] std::optional<ChartDataRequest> resolveChartData(const chart::Chart& chart, const DataChart& exploration,
    const ChartDataEngineAccess& engine, bool plotsAllPoints = false);

} // namespace vorn

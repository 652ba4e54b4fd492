#include "VornTrevani/Exploration/ChartDataLoad.h"

#include <VornCore/Preview/PreviewEngine.h>

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

namespace vorn {

namespace {

Q_LOGGING_CATEGORY(lcChartLoad, "vorn.exploration.chartLoad")

chart::DataColumn columnOfKind(const std::string& name, const CastableType& type)
{
    if (type.isDate())
        return chart::DataColumn::temporal(name, {});
    if (type.isNumeric())
        return chart::DataColumn::numeric(name, {});
    return chart::DataColumn::categorical(name, {});
}

ChartDataUnavailable failed(const char* step)
{
    // Engine messages may quote the user's data: log only the step.
    qCDebug(lcChartLoad) << "chart data" << step << "failed";
    return {std::string(step) + " failed"};
}

} // namespace

std::vector<chart::DataColumn> matchChartDataColumns(const std::vector<RequestColumn>& columns,
    const std::vector<SchemaItem>& schema)
{
    std::vector<chart::DataColumn> out;
    for (const RequestColumn& column : columns) {
        const auto found = std::find_if(schema.begin(), schema.end(),
            [&](const SchemaItem& item) { return item.name == column.lookup; });
        if (found != schema.end())
            out.push_back(columnOfKind(column.original, found->type));
    }
    return out;
}

std::map<std::string, std::string> chartColumnRenames(const std::vector<RequestColumn>& columns)
{
    std::map<std::string, std::string> out;
    for (const RequestColumn& column : columns) {
        if (column.original != column.lookup)
            out[column.lookup] = column.original;
    }
    return out;
}

ChartDataOutcome runChartDataLoad(const ChartDataLoadInput& input, const std::atomic<bool>& cancelled)
{
    const PreviewEngine& engine = *input.engine;
    int64_t rowCount = 0;
    try {
        rowCount = engine.getShape(*input.frame, input.credentials).nRows;
    } catch (const std::exception&) {
        return failed("shape");
    }
    if (!input.isAggregated && !input.plotsAllPoints && rowCount > chartPointLimit)
        return ChartDataTooManyPoints {rowCount};
    if (cancelled)
        return ChartDataUnavailable {"cancelled"};
    Schema schema;
    try {
        schema = engine.getSchema(*input.frame, input.credentials);
    } catch (const std::exception&) {
        return failed("schema");
    }
    if (cancelled)
        return ChartDataUnavailable {"cancelled"};
    const auto limit = static_cast<int32_t>(std::clamp<int64_t>(rowCount, 1, INT32_MAX));
    std::shared_ptr<ArrowIPCResult> rows;
    try {
        rows = engine.getPreviewAsArrowIPC(*input.frame, input.credentials, limit, false);
    } catch (const std::exception&) {
        return failed("arrowIPC");
    }
    if (cancelled)
        return ChartDataUnavailable {"cancelled"};
    ChartData data;
    data.columns = matchChartDataColumns(input.columns, schema.columns);
    if (data.columns.empty()) {
        qCDebug(lcChartLoad) << "no columns matched:" << input.columns.size() << "wanted," << schema.columns.size()
                             << "in the schema";
        return ChartDataUnavailable {"no columns matched"};
    }
    data.arrowData = rows->copiedData();
    qCDebug(lcChartLoad) << "rows=" << rowCount << "cols=" << data.columns.size() << "arrow="
                         << QString::number(double(data.arrowData.size()) / 1048576.0, 'f', 1) << "MB";
    data.columnRenames = chartColumnRenames(input.columns);
    return data;
}

} // namespace vorn

#include "VornTrevani/Exploration/ChartDataLoad.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/PreviewEngine.h>

#include "VornTrevani/Platform/BackgroundPool.h"

#include <QLoggingCategory>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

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

ChartDataUnavailable failed(const char* step, const std::exception& error)
{
    // Engine messages may quote the user's data: log only the step.
    qCDebug(lcChartLoad) << "chart data" << step << "failed";
    return {std::string(step) + " failed", error.what()};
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

namespace {

bool isRaised(const std::atomic<bool>* flag) { return flag && flag->load(); }

// The bulk path: none when a batch is not readable in bulk (the row path
// then reads the column instead).
std::optional<std::vector<std::optional<double>>> bulkNumbers(ArrowPreviewData& preview, int64_t index,
    const std::atomic<bool>* cancelled, bool& stopped)
{
    const auto rows = static_cast<size_t>(std::max<int64_t>(preview.nRows(), 0));
    std::vector<std::optional<double>> values;
    for (const auto& batch : preview.batches()) {
        if (isRaised(cancelled)) {
            stopped = true;
            return std::nullopt;
        }
        if (values.size() >= rows)
            break;
        if (!preview.appendNumericValues(*batch, index, values))
            return std::nullopt;
    }
    values.resize(rows); // cut to the preview's rows, or pad with missing values
    return values;
}

} // namespace

std::optional<chart::DataColumn> dataFromPreview(const std::string& column, ArrowPreviewData& preview,
    const std::atomic<bool>* cancelled)
{
    const auto& columns = preview.columns();
    const auto found = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.name == column; });
    if (found == columns.end())
        return std::nullopt;
    const auto index = static_cast<int64_t>(found - columns.begin());
    const CastableType& type = found->castableType;
    const bool temporal = type.isDate();
    const bool numeric = !temporal && type.isNumeric();

    if ((numeric || temporal) && preview.streamExhausted()) {
        bool stopped = false;
        if (auto values = bulkNumbers(preview, index, cancelled, stopped))
            return temporal ? chart::DataColumn::temporal(column, std::move(*values))
                            : chart::DataColumn::numeric(column, std::move(*values));
        if (stopped)
            return std::nullopt;
    }

    constexpr int64_t cancelCheckRows = 65'536;
    const int64_t rows = std::max<int64_t>(preview.nRows(), 0);
    std::vector<std::optional<double>> numbers;
    std::vector<std::optional<std::string>> texts;
    for (int64_t row = 0; row < rows; ++row) {
        if (row % cancelCheckRows == 0 && isRaised(cancelled))
            return std::nullopt;
        // The readers pull the batches up to the row; a row the stream never
        // delivers reads as missing.
        if (temporal)
            numbers.push_back(preview.isNull(index, row) ? std::nullopt : preview.temporalValue(index, row));
        else if (numeric)
            numbers.push_back(preview.isNull(index, row) ? std::nullopt : preview.numericValue(index, row));
        else
            texts.push_back(preview.stringValue(index, row));
    }
    if (isRaised(cancelled))
        return std::nullopt;
    if (temporal)
        return chart::DataColumn::temporal(column, std::move(numbers));
    if (numeric)
        return chart::DataColumn::numeric(column, std::move(numbers));
    return chart::DataColumn::categorical(column, std::move(texts));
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

ChartSchemaRead::ChartSchemaRead(std::function<Result()> read)
    : m_read(std::move(read))
{
}

void ChartSchemaRead::run()
{
    {
        const std::lock_guard lock(m_mutex);
        if (std::exchange(m_claimed, true))
            return;
    }
    Result result = m_read();
    {
        const std::lock_guard lock(m_mutex);
        m_result = std::move(result);
        m_finished = true;
    }
    m_done.notify_all();
}

ChartSchemaRead::Result ChartSchemaRead::take()
{
    run();
    wait();
    const std::lock_guard lock(m_mutex);
    return *m_result;
}

void ChartSchemaRead::abandon()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!std::exchange(m_claimed, true)) {
            m_result = ChartDataUnavailable {"cancelled", {}};
            m_finished = true;
            return;
        }
    }
    wait();
}

void ChartSchemaRead::wait()
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_finished; });
}

ChartDataOutcome runChartDataLoad(const ChartDataLoadInput& input, const std::atomic<bool>& cancelled)
{
    const PreviewEngine& engine = *input.engine;
    // Only raw rows have a point limit: an aggregate, or a load the user let
    // plot every point, is read without counting its rows first (the count
    // is one more run of the whole query).
    const bool limited = !input.isAggregated && !input.plotsAllPoints;
    int64_t rowCount = -1;
    if (limited) {
        try {
            rowCount = engine.getShape(*input.frame, input.credentials).nRows;
        } catch (const std::exception& error) {
            return failed("shape", error);
        }
        if (rowCount > chartPointLimit)
            return ChartDataTooManyPoints {rowCount};
    }
    if (cancelled)
        return ChartDataUnavailable {"cancelled"};
    const auto schemaRead = std::make_shared<ChartSchemaRead>(
        [engine = input.engine, frame = input.frame, credentials = input.credentials]() -> ChartSchemaRead::Result {
            try {
                return engine->getSchema(*frame, credentials);
            } catch (const std::exception& error) {
                return failed("schema", error);
            }
        });
    backgroundPool().start([schemaRead] { schemaRead->run(); });
    const auto limit = limited ? static_cast<int32_t>(std::clamp<int64_t>(rowCount, 1, INT32_MAX)) : INT32_MAX;
    std::shared_ptr<ArrowIPCResult> rows;
    try {
        rows = engine.getPreviewAsArrowIPC(*input.frame, input.credentials, limit, false);
    } catch (const std::exception& error) {
        schemaRead->abandon(); // the other worker is done with the input before the load ends
        return failed("arrowIPC", error);
    }
    if (cancelled) {
        schemaRead->abandon();
        return ChartDataUnavailable {"cancelled"};
    }
    ChartSchemaRead::Result read = schemaRead->take();
    if (auto* failure = std::get_if<ChartDataUnavailable>(&read))
        return std::move(*failure);
    const Schema& schema = std::get<Schema>(read);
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

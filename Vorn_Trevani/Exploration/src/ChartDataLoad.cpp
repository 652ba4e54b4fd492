/*
 * Loads the data of a chart: an optional row count first, then the rows as Arrow IPC bytes on the
 * calling thread while a pool thread may read the schema. The outcome holds typed but empty
 * columns, the raw bytes and a map from the names in the bytes to the chart's names, or else a
 * reason why there is no data. Exceptions from the engine's shape, schema and row calls become
 * such reasons. Cancellation is a shared flag looked at between steps, so an engine call that has
 * begun runs to its end.
 */
#include "VornTrevani/Exploration/ChartDataLoad.h"

#include <CVornCore/Readers/ArrowIPCReader.h>
#include <VornCore/Preview/ArrowIPCResult.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/FrameShape.h>
#include <VornCore/Preview/PreviewEngine.h>

#include "VornTrevani/Platform/BackgroundPool.h"

#include <QLoggingCategory>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace vorn {

namespace {

Q_LOGGING_CATEGORY(lcChartLoad, "vorn.exploration.chartLoad")

chart::DataColumn columnOfKind(const std::string& name, const CastableType& type)
{
    // Dates are tested before numbers, here and in dataFromPreview, so a type that answers yes to
    // both is temporal in both places. The column carries no values, just its name and kind.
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

// The schema is searched by lookup name, but the column is made under its original name, which the
// chart knows. A column the schema lacks is left out, so the result may be shorter than the
// request, or empty.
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
            // Tells the caller that the empty result means cancellation and not an unreadable
            // batch, so it does not go on to the row path.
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

// Converts one preview column to a chart column, trying dates and numbers in bulk first. An empty
// result means that the preview has no column of that name or that the flag was raised.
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

    // The bulk path goes through the batches as they stand, so it has to wait until the stream has
    // ended; before that, its padding would pass off rows still to come as missing.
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
        // True at row 0 and then at every 65,536th row, which keeps the atomic read out of most
        // rounds.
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

// Maps the names found in the loaded bytes to the names the chart uses, for instance lookup
// "price_sum" to original "price". Equal names need no entry.
std::map<std::string, std::string> chartColumnRenames(const std::vector<RequestColumn>& columns)
{
    std::map<std::string, std::string> out;
    for (const RequestColumn& column : columns) {
        if (column.original != column.lookup)
            out[column.lookup] = column.original;
    }
    return out;
}

namespace {

// Bytes the reader reads in place, lent for one call: what it hands out
// is released before the call returns, while the bytes still live.
class LentBytes final : public cvorn::IPCBytes {
public:
    explicit LentBytes(const std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }
    [[nodiscard]] uint64_t size() const noexcept override { return m_bytes.size(); }
    [[nodiscard]] Piece read(uint64_t offset, uint64_t length) const override
    {
        return Piece {m_anchor, m_bytes.data() + offset, static_cast<size_t>(length)};
    }

private:
    // Held by reference, so the vector must outlive this object and the pieces read from it.
    const std::vector<uint8_t>& m_bytes;
    // Fills the owner slot of each piece with a dummy char; holding it does not keep the bytes
    // alive.
    std::shared_ptr<const void> m_anchor = std::make_shared<const char>(0);
};

bool isTextFormat(const char* format)
{
    // In Arrow's format strings, u is text with 32-bit offsets and U is text with 64-bit offsets.
    return format && (std::string_view(format) == "u" || std::string_view(format) == "U");
}

bool isIndexFormat(const char* format)
{
    // Arrow's integer codes from 8 to 64 bits, lower case signed and upper case unsigned. The size
    // check keeps out longer formats that merely start with one of these letters.
    static constexpr std::string_view indices = "cCsSiIlL";
    return format && std::string_view(format).size() == 1 && indices.find(format[0]) != std::string_view::npos;
}

bool isValid(const ArrowArray& array, int64_t row)
{
    const auto* validity = array.n_buffers > 0 ? static_cast<const uint8_t*>(array.buffers[0]) : nullptr;
    if (!validity)
        return true; // no bitmap: no missing values
    // Rows count from the array's offset, and the lowest bit of a byte comes first: offset 3 and
    // row 7 give bit 10, which is bit 2 of byte 1.
    const int64_t bit = array.offset + row;
    return (validity[bit / 8] >> (bit % 8)) & 1;
}

// The text of a row of a "u" or "U" array (the reader has checked its
// offsets against its data).
std::string_view textAt(const ArrowArray& array, bool large, int64_t row)
{
    const auto* data = static_cast<const char*>(array.buffers[2]);
    // A text runs from the offset at this position to the next one. With array offset 0, the
    // offsets 0, 3, 3, 8 give row 1 an empty text and row 2 five bytes.
    const int64_t at = array.offset + row;
    int64_t start = 0;
    int64_t end = 0;
    if (large) {
        const auto* offsets = static_cast<const int64_t*>(array.buffers[1]);
        start = offsets[at];
        end = offsets[at + 1];
    } else {
        const auto* offsets = static_cast<const int32_t*>(array.buffers[1]);
        start = offsets[at];
        end = offsets[at + 1];
    }
    return end > start && data ? std::string_view(data + start, size_t(end - start)) : std::string_view();
}

int64_t indexAt(const ArrowArray& array, char format, int64_t row)
{
    const void* values = array.buffers[1];
    const int64_t at = array.offset + row;
    switch (format) {
    case 'c': return static_cast<const int8_t*>(values)[at];
    case 'C': return static_cast<const uint8_t*>(values)[at];
    case 's': return static_cast<const int16_t*>(values)[at];
    case 'S': return static_cast<const uint16_t*>(values)[at];
    case 'i': return static_cast<const int32_t*>(values)[at];
    case 'I': return static_cast<const uint32_t*>(values)[at];
    case 'l': return static_cast<const int64_t*>(values)[at];
    default: return int64_t(static_cast<const uint64_t*>(values)[at]);
    }
}

} // namespace

// Collects the distinct values of a text column in order of first appearance. Plain text and text
// behind an integer dictionary are accepted. Other types, a missing column, cancellation, a read
// error or more than limit values give an empty optional, never a partial list.
std::optional<std::vector<std::string>> seriesValuesOfArrowIPC(const std::vector<uint8_t>& bytes,
    const std::string& column, size_t limit, const std::atomic<bool>* cancelled)
{
    if (bytes.empty())
        return std::nullopt;
    try {
        cvorn::ArrowIPCReader reader(std::make_shared<LentBytes>(bytes));
        cvorn::ArrowSchemaOwner schema;
        reader.exportSchema(schema.resetAndGet());
        int64_t index = -1;
        for (int64_t i = 0; i < schema->n_children; ++i)
            if (schema->children[i]->name && column == schema->children[i]->name) {
                index = i;
                break;
            }
        if (index < 0)
            return std::nullopt;
        const ArrowSchema& field = *schema->children[index];
        const bool dictionary = field.dictionary && isTextFormat(field.dictionary->format) && isIndexFormat(field.format);
        if (!dictionary && !isTextFormat(field.format))
            return std::nullopt;
        const bool large = std::string_view(dictionary ? field.dictionary->format : field.format) == "U";

        std::vector<std::string> values;
        std::unordered_set<std::string> seen;
        const auto add = [&](std::string text) {
            if (seen.insert(text).second)
                values.push_back(std::move(text));
            // Checked after the insert, so exactly limit distinct values are still allowed. With a
            // limit of 2, the rows a, b, a pass and a later c ends the read.
            return values.size() <= limit;
        };
        cvorn::ArrowArrayOwner batch;
        while (reader.next(batch.resetAndGet())) {
            if (isRaised(cancelled) || batch->n_children <= index)
                return std::nullopt;
            const ArrowArray& array = *batch->children[index];
            for (int64_t row = 0; row < array.length; ++row) {
                // A missing row is listed as the text NULL and shares one entry with rows that
                // really hold that text. In a dictionary column the value can be missing in two
                // places, at the index or at the dictionary entry.
                std::string text = "NULL";
                if (isValid(array, row)) {
                    if (dictionary) {
                        const int64_t at = indexAt(array, field.format[0], row);
                        if (isValid(*array.dictionary, at))
                            text = std::string(textAt(*array.dictionary, large, at));
                    } else {
                        text = std::string(textAt(array, large, row));
                    }
                }
                if (!add(std::move(text)))
                    return std::nullopt;
            }
        }
        return values;
    } catch (const std::exception&) {
        return std::nullopt; // the page reads the rows itself and says what is wrong
    }
}

ChartSchemaRead::ChartSchemaRead(std::function<Result()> read)
    : m_read(std::move(read))
{
}

// The first caller to set the claim does the read. A second one returns at once, perhaps before
// the result is there, which is why take also waits. The read runs outside the lock so that others
// can see the claim meanwhile.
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

// Does the read on this thread if the pool has not begun it, so the load never waits for a job
// that is still queued.
ChartSchemaRead::Result ChartSchemaRead::take()
{
    run();
    wait();
    const std::lock_guard lock(m_mutex);
    return *m_result;
}

// If the read has not begun, claiming it here makes the queued job return without calling the
// engine. If it is under way, this waits for its end, so the read no longer uses the engine once
// this returns.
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
    // Shared with the pool job, which may still sit in the queue after this load has returned. For
    // the same reason the read captures its own copies and no reference to the input.
    const auto schemaRead = std::make_shared<ChartSchemaRead>(
        [engine = input.engine, frame = input.frame, credentials = input.credentials]() -> ChartSchemaRead::Result {
            // A failure has to come back as a result: an exception leaving the read would skip the
            // step in run that marks it finished.
            try {
                return engine->getSchema(*frame, credentials);
            } catch (const std::exception& error) {
                return failed("schema", error);
            }
        });
    backgroundPool().start([schemaRead] { schemaRead->run(); });
    // The count becomes the row limit, kept between 1 and INT32_MAX: a count of 0 still asks for 1
    // row, and a count of 500 asks for 500.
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
    if (input.seriesColumn) {
        // The bytes use the lookup name while the chart column has the original one, so the
        // request supplies the first and the loaded column the kind. If the values cannot be
        // collected, the load still succeeds without them.
        const auto request = std::find_if(input.columns.begin(), input.columns.end(),
            [&](const RequestColumn& column) { return column.original == *input.seriesColumn; });
        const auto loaded = std::find_if(data.columns.begin(), data.columns.end(),
            [&](const chart::DataColumn& column) { return column.name() == *input.seriesColumn; });
        if (request != input.columns.end() && loaded != data.columns.end()
            && loaded->kind() == chart::DataKind::categorical)
            data.seriesValues = seriesValuesOfArrowIPC(data.arrowData, request->lookup, seriesValueLimit, &cancelled);
    }
    return data;
}

} // namespace vorn

// The frame operations of CPreviewEngine: a frame's record tree compiled into
// one query (FrameQueryCompiler), run on a database restricted to the
// frame's files, with checkpoints and cached previews in between.

#include "CVornCore/Preview/CPreviewEngine.h"

#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Readers/XlsxWorkbook.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/FrameQueryRunner.h"
#include "CVornCore/Sql/FrameRowArrival.h"
#include "CVornCore/Sql/FrameWalk.h"
#include "CVornCore/Sql/ParameterValue.h"
#include "CVornCore/Sql/RowLimitPushdown.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Hashing/StableHash.h"


#include "ChunkStream.h"
#include "EngineErrors.h"
#include "EngineState.h"
#include "FrameRun.h"

#include "Sql/LocalFileReader.h"
#include "Duck/ParquetValues.h"
#include "Readers/PrivateFolder.h"
#include "Readers/RowWidth.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

namespace cvorn {

namespace {

// --- What a frame reads, and the keys of its content.

CFlowDataFrame prefixOf(const CFlowDataFrame& frame, size_t steps)
{
    std::vector<CAnyTransform> transforms(frame.transforms().begin(), frame.transforms().begin() + std::ptrdiff_t(steps));
    return CFlowDataFrame(frame.id(), frame.name(), frame.source(), std::move(transforms));
}

std::string checkpointPath(const CPreviewEngine::State& state, uint64_t key)
{
    return (std::filesystem::path(state.checkpointsFolder) / (stablehash::hex16(key) + ".parquet")).string();
}

// The content keys of the frame's pipeline: [steps] keys the frame's first
// `steps` steps, the last one the whole frame. A key is the record hash of
// that prefix with the size and modification time of every local file the
// frame reads, and for remote tables this process's salt (their rows cannot
// be fingerprinted, so no other run may reuse them). Every prefix reads the
// same sources, so the frame tree is walked and its files examined once, and
// the prefixes' hashes are folded step after step as CFlowDataFrame::hash
// folds them: the keys of a frame of any length cost in proportion to its
// steps. `isCancelled`, when given, is asked as the steps are folded; a
// cancel throws error.task.cancelled. Empty when a local file cannot be
// examined.
std::vector<uint64_t> pipelineKeys(const CFlowDataFrame& frame, uint64_t salt, const std::function<bool()>& isCancelled = {})
{
    std::vector<uint64_t> fingerprints;
    bool usable = true;
    bool remote = false;
    walkFrameTree(frame, [&](const CFlowDataFrame& each) {
        const CAnyFlowSource& source = each.source();
        if (source.supportsContentFingerprint()) {
            if (const auto fingerprint = source.contentFingerprint())
                fingerprints.push_back(*fingerprint);
            else
                usable = false;
        }
        if (!source.InternalTableName().empty())
            remote = true;
    });
    std::vector<uint64_t> keys;
    if (!usable)
        return keys;
    const std::vector<CAnyTransform>& steps = frame.transforms();
    keys.reserve(steps.size() + 1);
    const uint64_t sourceHash = frame.source().hash();
    uint64_t stepsSeed = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        if (count > 0)
            stablehash::combine(stepsSeed, steps[count - 1].hash());
        if (isCancelled && count % 256 == 0 && isCancelled())
            throw previewerror::cancelled();
        uint64_t key = sourceHash ^ (stepsSeed << 1);
        for (uint64_t fingerprint : fingerprints)
            stablehash::combine(key, fingerprint);
        if (remote)
            stablehash::combine(key, salt);
        keys.push_back(key);
    }
    return keys;
}

// The keys withCheckpoint needs: none when there are no checkpoints.
std::vector<uint64_t> checkpointKeys(const CPreviewEngine::State& state, const CFlowDataFrame& frame,
    const std::function<bool()>& isCancelled = {})
{
    return state.checkpointsFolder.empty() ? std::vector<uint64_t>() : pipelineKeys(frame, state.sessionSalt, isCancelled);
}

// The frame with its longest checkpointed prefix read from the checkpoint's
// Parquet file, or the frame itself. `keys` are the frame's pipelineKeys.
CFlowDataFrame withCheckpoint(const CPreviewEngine::State& state, const CFlowDataFrame& frame,
    const std::vector<uint64_t>& keys)
{
    if (state.checkpointsFolder.empty() || keys.empty())
        return frame;
    std::error_code ignored;
    for (size_t steps = keys.size(); steps-- > 0;) {
        const std::string path = checkpointPath(state, keys[steps]);
        if (!std::filesystem::is_regular_file(path, ignored))
            continue;
        std::vector<CAnyTransform> rest(frame.transforms().begin() + std::ptrdiff_t(steps), frame.transforms().end());
        return CFlowDataFrame(frame.id(), frame.name(),
            CAnyFlowSource(CLocalFlowSource("checkpoint-" + stablehash::hex16(keys[steps]), path)), std::move(rest));
    }
    return frame;
}

// Whether the frame, or a frame it reads, runs SQL a user wrote: a user
// query or a custom column's expression, which may call the catalogue's
// functions.
bool runsUserSql(const CFlowDataFrame& frame)
{
    bool found = false;
    walkFrameTree(frame, [&](const CFlowDataFrame& each) {
        if (each.source().as<CUserProvidedQuerySource>())
            found = true;
        for (const CAnyTransform& step : each.transforms())
            found = found || step.as<CCustomColumnTransform>() != nullptr;
    });
    return found;
}

// How DuckDB reads one local file: as Parquet (its own extension, or a
// workbook or Arrow file read through its Parquet copy), as CSV text it
// parses itself (no copy stands in for it), or otherwise. A file that
// cannot be examined reads otherwise: the compiler reports why.
FileReading fileReadingOf(const CLocalFlowSource& local)
{
    const std::string extension = std::filesystem::path(local.path()).extension().string();
    if (extension == ".parquet" || extension == ".PARQUET")
        return FileReading::parquetColumns;
    if (const std::optional<SourceCopyPlan> plan = sourceCopyPlan(local))
        return plan->kind == SourceCopy::Kind::parquet ? FileReading::parquetColumns : FileReading::other;
    try {
        return sqlcompile::localFileFormat(local) == sqlcompile::LocalFileFormat::csv ? FileReading::csvText
                                                                                     : FileReading::other;
    } catch (const EngineFailure&) {
        return FileReading::other;
    }
}

bool readsParquet(const CLocalFlowSource& local) { return fileReadingOf(local) == FileReading::parquetColumns; }

// How the frame's files are read: all as Parquet, whose columns DuckDB reads
// apart (a query of some of them costs that much less), all as CSV text,
// or otherwise.
FileReading fileReadingOf(const CFlowDataFrame& frame)
{
    bool parquet = true;
    bool csv = true;
    walkFrameTree(frame, [&](const CFlowDataFrame& each) {
        const auto* local = each.source().as<CLocalFlowSource>();
        const FileReading reading = local ? fileReadingOf(*local) : FileReading::other;
        parquet = parquet && reading == FileReading::parquetColumns;
        csv = csv && reading == FileReading::csvText;
    });
    return parquet ? FileReading::parquetColumns : csv ? FileReading::csvText : FileReading::other;
}

// Stores the rows of one segment of a long pipeline (only its columns with
// `columnsOnly`) as a temporary table of `connection`, private to it (DuckDB
// spills a large one to the database's private folder); adds the table's
// name to `tables` and returns it. A cancel of the request interrupts the
// connection, and with it the statement.
std::string storeSegment(const DuckConnection& connection, const CompiledFrameQuery& segment, bool columnsOnly,
    std::vector<std::string>& tables)
{
    const std::string table = "__vorn_segment" + std::to_string(tables.size() + 1);
    const std::string sql
        = "CREATE TEMP TABLE " + quoteIdentifier(table) + " AS " + segment.sql + (columnsOnly ? "\nLIMIT 0" : "");
    requirePreparableQuery(sql);
    try {
        const DuckPreparedStatement prepared(connection, sql);
        bindParameters(prepared, segment.parameters);
        (void)prepared.execute();
    } catch (const EngineError& error) {
        throw engineFailureFrom(error, segment);
    }
    tables.push_back(table);
    return table;
}

} // namespace

// --- Running a frame.

FrameRun::FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original, const CExternalCredentials& credentials,
    const FrameRunOptions& options)
    : FrameRun(state, original, credentials, nullptr, options)
{
}

FrameRun::FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original, const CExternalCredentials& credentials,
    const std::vector<uint64_t>& keys, const FrameRunOptions& options)
    : FrameRun(state, original, credentials, &keys, options)
{
}

FrameRun::FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original, const CExternalCredentials& credentials,
    const std::vector<uint64_t>* keys, const FrameRunOptions& options)
    : request(state, original.id(),
          options.exportTask || !options.writableFolder.empty() ? TaskRegistry::Kind::export_
                                                                : TaskRegistry::Kind::preview)
    // The task runs from here, so a cancel reaches the hashing of a long pipeline too.
    , frame(withCheckpoint(state, original, keys ? *keys : checkpointKeys(state, original, request.cancellation().isCancelled)))
{
    copies = state.copies.prepare(frame, request.cancellation());
    request.open(frameSourcePaths(frame, &copies), options.writableFolder, options.keepWritableDatabase,
        options.background);
    userText = runsUserSql(frame);
    if (userText)
        request.defineCatalogueFunctions();
    remoteTables = state.connectors->tablesOf(frame, credentials, request.taskCancellation());
    remoteScope.emplace(request.remoteTables(), request.connection().handle(), remoteTables);
    if (options.rowsWanted && firstRowsComeFromFirstSourceRows(frame)) {
        if (const auto binding = remoteTables->find(frame.source().InternalTableName()))
            binding->setRowLimit(options.rowsWanted);
    }
    try {
        // A request for the first rows detects a new CSV file's layout while
        // it reads them; any other detects it first, for every later request.
        const auto detection = options.rowsWanted && !options.detectBeforeReading
            ? FrameQueryCompiler::CsvDetection::whileReading
            : FrameQueryCompiler::CsvDetection::beforeReading;
        // A long pipeline's segments are stored by the compile, and named in
        // `tables`.
        const auto tables = std::make_shared<std::vector<std::string>>();
        const auto compilerOn = [layouts = state.csvLayouts, sourceColumns = state.sourceColumns, detection, tables,
                                    columnsOnly = options.columnsOnly, columnsFromRun = options.columnsFromRun,
                                    cancel = request.taskCancellation(), remote = remoteTables](
                                    const DuckConnection& connection, const SourceCopyMap& copies) {
            FrameQueryCompiler compiler(connection, layouts.get(), &copies, detection);
            compiler.setSourceColumns(sourceColumns.get());
            compiler.setCancellation([cancel] { return cancel.requested(); });
            compiler.setColumnsFromRun(columnsFromRun);
            compiler.setRemotePlanner([remote](const std::string& table, const RemotePlan& plan) {
                return remote->offer(table, plan);
            });
            compiler.setMaterializer([&connection, tables, columnsOnly](const CompiledFrameQuery& segment) {
                return storeSegment(connection, segment, columnsOnly, *tables);
            });
            return compiler;
        };
        // Most compiles of a file already seen wait on nothing: they run
        // here. Detecting a CSV file's layout, binding and storing cannot be
        // interrupted: such a compile runs on its own, owning copies of what
        // it reads.
        if (std::optional<CompiledFrameQuery> quick
            = compilerOn(request.connection(), copies).compileWithoutWaiting(frame)) {
            compiled = std::move(*quick);
        } else {
            compiled = request.detached<CompiledFrameQuery>(
                [compilerOn, copies = copies, frame = frame](const DuckConnection& connection) {
                    return compilerOn(connection, copies).compile(frame);
                });
            segmentTables = *tables;
        }
    } catch (const EngineFailure&) {
        request.checkCancelled();
        // DuckDB rewords what the remote table function met: say it as it was.
        if (auto remote = remoteTables->failure())
            throw *remote;
        throw;
    }
    request.checkCancelled();
    // The steps the remote service computes come before its row limit.
    if (options.rowsWanted && !compiled.remoteComputedSteps.empty()
        && firstRowsComeFromFirstSourceRows(frame, compiled.remoteComputedSteps)) {
        if (const auto binding = remoteTables->find(frame.source().InternalTableName()))
            binding->setRowLimit(options.rowsWanted);
    }
    const CompiledFrameQuery query = compiled;
    request.refineFailures([query, tables = remoteTables](const EngineError& error) {
        if (auto remote = tables->failure())
            return *remote;
        return engineFailureFrom(error, query);
    });
}

FrameRun::~FrameRun()
{
    // The rows read are the results' own: the tables can go now.
    for (const std::string& table : segmentTables) {
        try {
            (void)request.connection().query("DROP TABLE IF EXISTS " + quoteIdentifier(table));
        } catch (const EngineError&) {
            // The connection goes with the request, and its tables with it.
        }
    }
}

QueryText FrameRun::wrapped(const std::string& select, const std::string& tail) const
{
    return {wrapQuery(compiled.sql, select, tail), compiled.parameters, userText};
}

ResultChunksPtr FrameRun::rows(int64_t limit, int64_t offset) const
{
    const std::optional<uint64_t> columns = compiled.columns.empty() ? std::nullopt : std::optional(columnCount());
    return request.firstRows({compiled.sql, compiled.parameters, userText},
        {limit, offset, frameRowArrival(frame), !segmentTables.empty(), fileReadingOf(frame), detectsWhileReading(),
            compiled.readerAlone},
        columns);
}

CountedRows FrameRun::countedRows(int64_t limit) const
{
    const std::optional<uint64_t> columns = compiled.columns.empty() ? std::nullopt : std::optional(columnCount());
    return request.countedRows({compiled.sql, compiled.parameters, userText}, limit, columns);
}

namespace {

// How many rows a request for `limit` rows from `offset` reads.
uint64_t rowsWantedFor(int64_t limit, int64_t offset = 0)
{
    return uint64_t(std::max<int64_t>(limit, 0)) + uint64_t(std::max<int64_t>(offset, 0));
}

// `read` of a run of the frame that reads rows at once, so that a frame
// that is its source alone is not bound beforehand for its columns (the run
// binds the whole query anyway). `keys` are the frame's content keys, or
// null to compute them.
template <class Read>
auto readingRows(CPreviewEngine::State& state, const CFlowDataFrame& frame, const CExternalCredentials& credentials,
    const std::vector<uint64_t>* keys, FrameRunOptions options, const Read& read)
{
    options.columnsFromRun = true;
    const auto runOf = [&](const FrameRunOptions& with) {
        return keys ? FrameRun(state, frame, credentials, *keys, with) : FrameRun(state, frame, credentials, with);
    };
    const FrameRun run = runOf(options);
    try {
        return read(run);
    } catch (const EngineFailure& failure) {
        if (!run.compiled.columnsFromRun || failure.code() == errorcode::taskCancelled)
            throw;
        // The compile that binds each frame first names the frame that
        // fails and how, as for every other request; when it binds, the
        // run's own failure stands.
        FrameRunOptions bound = options;
        bound.columnsFromRun = false;
        (void)runOf(bound);
        throw;
    }
}

// Rows [offset, offset + limit) of the frame, by a request for them. A first
// look at a CSV file that reads one column under a header holding a
// delimiter may be DuckDB's misreading of a file with a few bad lines: the
// frame is read again with its layout detected (and repaired) first.
// `keys` are the frame's content keys, or null to compute them.
// With `detectFirst`, a new CSV file's layout is detected before the rows are
// read (and kept for later requests), never by the reader as it reads them.
ResultChunksPtr firstRowsOf(CPreviewEngine::State& state, const CFlowDataFrame& frame,
    const CExternalCredentials& credentials, const std::vector<uint64_t>* keys, int64_t limit, int64_t offset = 0,
    bool detectFirst = false)
{
    FrameRunOptions options{rowsWantedFor(limit, offset)};
    options.detectBeforeReading = detectFirst;
    const auto read = [&] {
        return readingRows(state, frame, credentials, keys, options, [&](const FrameRun& run) {
            ResultChunksPtr rows = run.rows(limit, offset);
            return std::pair(run.detectsWhileReading() && firstLookMayMisreadCsv(rows->names()), std::move(rows));
        });
    };
    auto [doubtful, rows] = read();
    if (!doubtful)
        return rows;
    options.detectBeforeReading = true;
    return read().second;
}

// How previewRows keeps what it reads.
enum class PreviewKeeping {
    none,
    // In memory only: a first screen's rows, which a Parquet copy written
    // before they are handed on would delay (the launch's prefetch serves
    // them from memory, in the same engine).
    memory,
    memoryAndDisk,
};

// The rows of the frame's first `limit` rows, through the preview caches
// `keeping` names. `detectFirst` as for firstRowsOf.
ResultChunksPtr previewRows(CPreviewEngine::State& state, const CFlowDataFrame& frame, int32_t limit,
    PreviewKeeping keeping, const CExternalCredentials& credentials, bool detectFirst = false)
{
    const bool cache = keeping != PreviewKeeping::none;
    const std::vector<uint64_t> keys
        = cache ? pipelineKeys(frame, state.sessionSalt) : checkpointKeys(state, frame);
    const bool keyed = cache && !keys.empty();
    const std::string cacheKey = keyed ? stablehash::hex16(keys.back()) + "-" + std::to_string(limit) : std::string();
    if (keyed) {
        if (ResultChunksPtr rows = state.cachedPreview(cacheKey))
            return rows;
    }
    const bool onDisk = keyed && keeping == PreviewKeeping::memoryAndDisk && state.diskCaching
        && !state.prefetchCacheFolder.empty();
    const std::string diskPath = onDisk
        ? (std::filesystem::path(state.prefetchCacheFolder) / (cacheKey + ".parquet")).string()
        : std::string();
    std::error_code ignored;
    ResultChunksPtr rows;
    if (onDisk && std::filesystem::is_regular_file(diskPath, ignored)) {
        Request read(state, frame.id(), {diskPath});
        const QueryText query{readParquetQuery(diskPath), {}, false};
        rows = read.fetch(query, std::nullopt, FailureContext::data);
    } else {
        rows = firstRowsOf(state, frame, credentials, &keys, limit, 0, detectFirst);
        if (onDisk && state.parquet.write(*rows, diskPath)) {
            std::lock_guard lock(state.cacheMutex);
            state.writtenFiles.push_back({diskPath, frame.id(), keys, frameSourcePaths(frame)});
        }
    }
    if (keyed)
        state.keepPreview({cacheKey, frame.id(), keys, frameSourcePaths(frame), rows});
    return rows;
}

PreviewKeeping keepingOf(bool cachePreview)
{
    return cachePreview ? PreviewKeeping::memoryAndDisk : PreviewKeeping::none;
}

// The frame's rows as CFrameWrite sees them.
class FrameWrite final : public CFrameWrite {
public:
    FrameWrite(const FrameRun& run, std::string folder)
        : m_run(run)
        , m_folder(std::move(folder))
    {
    }
    const std::string& folder() const override { return m_folder; }
    const std::vector<std::string>& columns() const override { return m_run.compiled.columns; }
    void copyTo(const std::string& path, const std::string& options, const std::string& select) const override
    {
        const QueryText rows = select == "*" ? QueryText{m_run.compiled.sql, m_run.compiled.parameters} : m_run.wrapped(select, {});
        m_run.request.execute({"COPY (" + rows.sql + "\n) TO " + quoteLiteral(path) + " " + options, rows.parameters});
    }
    int64_t rowCount() const override { return m_run.request.scalar(m_run.wrapped("count(*)", {}), FailureContext::data); }
    void stream(const std::string& select,
        const std::function<void(duckdb_data_chunk, duckdb_arrow_options)>& each) const override
    {
        m_run.request.stream(m_run.wrapped(select, {}), each);
    }
    void arrowSchema(const std::string& select, ArrowSchema* out) const override
    {
        const std::shared_ptr<const CSchema> schema = m_run.request.schemaOf(m_run.wrapped(select, {}));
        std::vector<duckdb_logical_type> types;
        std::vector<const char*> names;
        for (const CSchemaItem& item : schema->items()) {
            types.push_back(item.original_type.handle());
            names.push_back(item.column.c_str());
        }
        try {
            const DuckArrowOptions options = m_run.request.connection().arrowOptions();
            throwOnErrorData(duckdb_to_arrow_schema(options.get(), types.data(), names.data(), types.size(), out));
        } catch (const EngineError& error) {
            throw EngineFailure(errorcode::arrowConversionFailed, error.what());
        }
    }
    void checkCancelled() const override { m_run.request.checkCancelled(); }
    std::vector<std::string> parquetTypes(const std::string& path) const override
    {
        return typesOf(m_run.request.schemaOf({readParquetQuery(path), {}}));
    }
    std::vector<std::string> frameTypes() const override { return typesOf(schema()); }
    std::shared_ptr<const CSchema> schema() const override
    {
        return m_run.request.schemaOf({m_run.compiled.sql, m_run.compiled.parameters}, m_run.columnCount());
    }

private:
    static std::vector<std::string> typesOf(const std::shared_ptr<const CSchema>& schema)
    {
        std::vector<std::string> types;
        for (const CSchemaItem& item : schema->items())
            types.push_back(duckTypeText(item.original_type.handle()));
        return types;
    }

    const FrameRun& m_run;
    std::string m_folder;
};

// Writes the checkpoint of the frame's first `steps` steps unless it exists.
// `keys` are the frame's pipelineKeys.
void writeCheckpoint(CPreviewEngine::State& state, const CFlowDataFrame& frame, const CExternalCredentials& credentials,
    const std::vector<uint64_t>& keys, size_t steps)
{
    if (state.checkpointsFolder.empty() || keys.empty())
        return;
    const std::string path = checkpointPath(state, keys[steps]);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored))
        return;
    const CFlowDataFrame prefix = prefixOf(frame, steps);
    const std::vector<uint64_t> prefixKeys(keys.begin(), keys.begin() + std::ptrdiff_t(steps) + 1);
    // Streamed by a COPY into a private folder beside the checkpoints and
    // renamed into place once complete, so no reader sees half a file. A
    // file whose Parquet form would change a column's type (DuckDB stores
    // some, HUGEINT or ENUM, as others) or its values (an interval's
    // microseconds) is not kept: a checkpoint must read back exactly as the
    // rows were.
    const PrivateFolder scratch(state.checkpointsFolder, ".checkpoint-");
    FrameRun run(state, prefix, credentials, prefixKeys, FrameRunOptions{std::nullopt, scratch.path()});
    const FrameWrite write(run, scratch.path());
    const std::shared_ptr<const CSchema> schema = write.schema();
    for (const CSchemaItem& item : schema->items()) {
        if (!parquetKeepsValues(item.original_type.handle()))
            return;
    }
    const std::string written = scratch.path() + "/checkpoint.parquet";
    write.copyTo(written, "(FORMAT parquet, COMPRESSION zstd)", "*");
    if (write.parquetTypes(written) != write.frameTypes())
        return;
    std::filesystem::rename(written, path);
    std::lock_guard lock(state.cacheMutex);
    state.writtenFiles.push_back({path, frame.id(), prefixKeys, frameSourcePaths(prefix)});
}

bool readsParquetDirectly(const CFlowDataFrame& frame)
{
    const auto* local = frame.source().as<CLocalFlowSource>();
    return local && readsParquet(*local);
}

} // namespace

COutcome<std::shared_ptr<CMaterializedFrame>> CPreviewEngine::previewFrame(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials& credentials) const
{
    return guarded<std::shared_ptr<CMaterializedFrame>>([&] {
        return std::make_shared<CMaterializedFrame>(firstRowsOf(*m_state, frame, credentials, nullptr, limit));
    });
}

COutcome<CArrowStreamResultHandle> CPreviewEngine::previewFrameAsArrow(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials& credentials, bool cachePreview) const
{
    return guarded<CArrowStreamResultHandle>(
        [&] { return makeStreamResult(previewRows(*m_state, frame, limit, keepingOf(cachePreview), credentials)); });
}

COutcome<CFirstRows> CPreviewEngine::previewFrameFirstRows(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials& credentials) const
{
    return guarded<CFirstRows>([&] {
        const ResultChunksPtr rows = previewRows(*m_state, frame, limit, PreviewKeeping::memory, credentials, true);
        if (!rows->schema())
            throw EngineFailure(errorcode::internalError, "The first rows came without their columns.");
        return CFirstRows{makeStreamResult(rows), rows->schema()};
    });
}

COutcome<CCountedPreview> CPreviewEngine::previewFrameCounted(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials& credentials) const
{
    return guarded<CCountedPreview>([&] {
        // Every row is read: a new CSV file's layout is detected first.
        const CountedRows counted = readingRows(
            *m_state, frame, credentials, nullptr, {}, [&](const FrameRun& run) { return run.countedRows(limit); });
        return CCountedPreview{makeStreamResult(counted.rows), int64_t(std::min<uint64_t>(counted.total, INT64_MAX))};
    });
}

COutcome<CArrowIPCResultHandle> CPreviewEngine::previewFrameAsArrowIPC(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials& credentials, bool cachePreview) const
{
    return guarded<CArrowIPCResultHandle>([&] {
        return ipcResultOf(*previewRows(*m_state, frame, limit, keepingOf(cachePreview), credentials));
    });
}

COutcome<CArrowStreamResultHandle> CPreviewEngine::previewFrameAsStreamingArrow(const CFlowDataFrame& frame,
    int64_t offset, int64_t limit, const CExternalCredentials& credentials) const
{
    return guarded<CArrowStreamResultHandle>([&] {
        return makeStreamResult(firstRowsOf(*m_state, frame, credentials, nullptr, limit, offset));
    });
}

COutcome<CArrowStreamResultHandle> CPreviewEngine::previewLocalParquetAsArrowStream(const std::string& path,
    int64_t fromRow, int64_t limit) const
{
    return guarded<CArrowStreamResultHandle>([&] {
        // A NUL in the path is refused as a failed outcome.
        const std::string sql = readParquetQuery(path);
        requireReadableParquetRows(path);
        Request run(*m_state, "", {path});
        return makeStreamResult(run.firstRows({sql, {}, false}, {limit, fromRow, RowArrival::early}, std::nullopt));
    });
}

COutcome<std::shared_ptr<CMaterializedColumn>> CPreviewEngine::previewCustomColumnResults(const CFlowDataFrame& frame,
    const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex, int32_t endIndex) const
{
    return guarded<std::shared_ptr<CMaterializedColumn>>([&] {
        std::vector<CAnyTransform> steps = frame.transforms();
        steps.emplace_back(CCustomColumnTransform(name, CCastableType(), expression, {}, std::nullopt));
        const CFlowDataFrame withColumn(frame.id(), frame.name(), frame.source(), std::move(steps));
        // No credentials come with this call: a remote table fails as missing them.
        FrameRun run(*m_state, withColumn, CExternalCredentials(), FrameRunOptions{rowsWantedFor(limit)});
        // The rows [startIndex, endIndex) of the first `limit` rows.
        const int64_t first = std::clamp<int64_t>(startIndex, 0, std::max<int32_t>(limit, 0));
        const int64_t last = std::clamp<int64_t>(endIndex, first, std::max<int32_t>(limit, 0));
        const std::string inner = wrapQuery(run.compiled.sql, quoteIdentifier(name), limitClause(limit));
        const QueryText query{wrapQuery(inner, "*", limitClause(last - first, first)), run.compiled.parameters};
        const ResultChunksPtr rows = run.request.fetch(query, 1, FailureContext::data);
        auto column = std::make_shared<CMaterializedColumn>();
        column->id = first;
        column->name = name;
        column->type = rows->castableTypes().empty() ? CCastableType() : rows->castableTypes().front();
        for (uint64_t row = 0; row < rows->rowCount(); ++row)
            column->cells.push_back(rows->value(0, row));
        return column;
    });
}

COutcome<std::shared_ptr<const CSchema>> CPreviewEngine::getSchema(const CFlowDataFrame& frame,
    const CExternalCredentials& credentials) const
{
    return guarded<std::shared_ptr<const CSchema>>([&] {
        FrameRun run(*m_state, frame, credentials, FrameRunOptions{std::nullopt, {}, false, true});
        return run.request.schemaOf({run.compiled.sql, run.compiled.parameters}, run.columnCount());
    });
}

COutcome<CFrameShape> CPreviewEngine::getFrameShape(const CFlowDataFrame& frame,
    const CExternalCredentials& credentials) const
{
    return guarded<CFrameShape>([&] {
        FrameRun run(*m_state, frame, credentials);
        const int64_t rows = run.request.scalar(run.wrapped("count(*)", {}), FailureContext::data);
        return CFrameShape{rows, static_cast<int64_t>(run.columnCount())};
    });
}

COutcome<std::vector<CUnreadLines>> CPreviewEngine::getUnreadLines(const CFlowDataFrame& frame,
    const CExternalCredentials& credentials) const
{
    return guarded<std::vector<CUnreadLines>>([&] {
        std::vector<CUnreadLines> found;
        walkFrameTree(frame, [&](const CFlowDataFrame& each) {
            const auto* local = each.source().as<CLocalFlowSource>();
            if (!local || sqlcompile::localFileFormat(*local) != sqlcompile::LocalFileFormat::csv)
                return;
            // The source alone, never a checkpoint of it: its layout is what
            // the frame reads the file with.
            const CFlowDataFrame source(each.id(), each.name(), each.source());
            const FrameRun run(*m_state, source, credentials, std::vector<uint64_t>{},
                FrameRunOptions{std::nullopt, {}, false, true});
            for (const CUnreadLines& unread : run.compiled.unreadLines)
                addUnreadLines(found, unread);
        });
        return found;
    });
}

void CPreviewEngine::createLocalCheckpoint(const CFlowDataFrame& frame, const CExternalCredentials& credentials) const
{
    (void)guarded<bool>([&] {
        writeCheckpoint(*m_state, frame, credentials, checkpointKeys(*m_state, frame), frame.transforms().size());
        return true;
    });
}

void CPreviewEngine::autoCreateCheckpoints(const CFlowDataFrame& frame, const CExternalCredentials& credentials) const
{
    (void)guarded<bool>([&] {
        const std::vector<uint64_t> keys = checkpointKeys(*m_state, frame);
        // The source's rows first: every later edit of the pipeline reuses them.
        if (!frame.transforms().empty() && !readsParquetDirectly(frame))
            writeCheckpoint(*m_state, frame, credentials, keys, 0);
        writeCheckpoint(*m_state, frame, credentials, keys, frame.transforms().size());
        return true;
    });
}

void CPreviewEngine::invalidateFrame(const CFlowDataFrame& frame) const
{
    const std::vector<uint64_t> keys = pipelineKeys(frame, m_state->sessionSalt);
    m_state->dropCaches([&](const std::string& frameId, const std::vector<uint64_t>& contentKeys,
                            const std::vector<std::string>&) {
        if (frameId == frame.id())
            return true;
        for (uint64_t key : contentKeys) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end())
                return true;
        }
        return false;
    });
    // Checkpoints of earlier runs for this content.
    std::error_code ignored;
    for (uint64_t key : keys) {
        if (!m_state->checkpointsFolder.empty())
            std::filesystem::remove(checkpointPath(*m_state, key), ignored);
    }
}

namespace {

// The frame's columns each cast to the type a destination writes it from,
// as the columns and the select list over the frame.
std::pair<std::vector<RemoteColumn>, std::string> writableColumns(const FrameRun& run,
    const std::function<DuckLogicalType(duckdb_logical_type)>& writableType)
{
    const std::shared_ptr<const CSchema> schema
        = run.request.schemaOf({run.compiled.sql, run.compiled.parameters}, run.columnCount());
    std::vector<RemoteColumn> columns;
    std::string select;
    for (const CSchemaItem& item : schema->items()) {
        DuckLogicalType writable = writableType(item.original_type.handle());
        select += (select.empty() ? "" : ", ") + std::string("CAST(") + quoteIdentifier(item.column) + " AS "
            + duckTypeText(writable.handle()) + ") AS " + quoteIdentifier(item.column);
        columns.push_back({item.column, std::move(writable)});
    }
    return {std::move(columns), std::move(select)};
}

// A destination that takes files: the rows are written with COPY into a
// private folder below the engine's checkpoints folder (the system's
// temporary folder when the engine has none), then loaded by the service.
void exportAsFiles(CPreviewEngine::State& state, const CFlowDataFrame& frame, const CAnyExportConfig& destination,
    const CExternalCredentials& credentials)
{
    const std::string parent
        = state.checkpointsFolder.empty() ? std::filesystem::temp_directory_path().string() : state.checkpointsFolder;
    const PrivateFolder scratch(parent, ".export.");
    FrameRun run(state, frame, credentials, FrameRunOptions{std::nullopt, scratch.path(), true});
    const std::unique_ptr<RemoteTableLoad> load
        = state.connectors->tableLoadFor(destination, credentials, run.request.taskCancellation());
    const auto [columns, select]
        = writableColumns(run, [&](duckdb_logical_type type) { return load->writableType(type); });
    load->prepare(columns);
    const std::string path = scratch.path() + "/" + load->fileName();
    const QueryText rows = run.wrapped(select, {});
    run.request.execute({"COPY (" + rows.sql + "\n) TO " + quoteLiteral(path) + " " + load->copyOptions(), rows.parameters});
    run.request.checkCancelled();
    load->load(path);
}

} // namespace

COutcome<bool> CPreviewEngine::exportFrameToRemoteTable(const CFlowDataFrame& frame,
    const CAnyExportConfig& destination, const CExternalCredentials& credentials) const
{
    return guarded<bool>([&] {
        const RemoteConnectors& connectors = *m_state->connectors;
        if (connectors.loadsFiles(destination)) {
            exportAsFiles(*m_state, frame, destination, credentials);
            return true;
        }
        FrameRun run(*m_state, frame, credentials, FrameRunOptions{std::nullopt, {}, true});
        const std::unique_ptr<RemoteService> service
            = connectors.serviceFor(destination, credentials, run.request.taskCancellation());
        const auto [columns, select]
            = writableColumns(run, [&](duckdb_logical_type type) { return service->writableType(type); });
        const std::unique_ptr<RemoteTableWriter> writer = service->createTable(connectors.tableNameOf(destination), columns);
        run.request.stream(run.wrapped(select, {}), [&](duckdb_data_chunk chunk, duckdb_arrow_options) { writer->write(chunk); });
        run.request.checkCancelled();
        writer->commit();
        return true;
    });
}

std::vector<std::string> CPreviewEngine::getExcelSheets(const std::string& path) const
{
    // An unreadable workbook lists no sheets.
    try {
        return XlsxWorkbook::open(path).sheetNames();
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<bool> CPreviewEngine::detectExcelHeaders(const std::string& path, const std::vector<std::string>& sheets) const
{
    std::vector<bool> headers(sheets.size(), true);
    try {
        const XlsxWorkbook workbook = XlsxWorkbook::open(path);
        for (size_t i = 0; i < sheets.size(); ++i) {
            try {
                headers[i] = XlsxSheetReader::firstRowIsHeader(workbook, sheets[i]);
            } catch (const std::exception&) {
                // The sheet's own failure shows when it is read.
            }
        }
    } catch (const std::exception&) {
    }
    return headers;
}

COutcome<bool> CPreviewEngine::writeFrame(const CFlowDataFrame& frame, const CExternalCredentials& credentials,
    const std::string& folder, const std::function<void(const CFrameWrite&)>& write) const
{
    return guarded<bool>([&] {
        FrameRunOptions options{std::nullopt, folder};
        options.keepWritableDatabase = true;
        FrameRun run(*m_state, frame, credentials, options);
        try {
            write(FrameWrite(run, folder));
        } catch (const EngineError& error) {
            throw run.request.failureOf(error, FailureContext::data);
        }
        run.request.checkCancelled();
        // The next export into another folder finds its database open.
        m_state->openSpareExportDatabase();
        return true;
    });
}

void CPreviewEngine::CancelExportsForFrame(const std::string& frameId) const
{
    m_state->tasks.cancelFrame(frameId, TaskRegistry::Kind::export_);
}

namespace {

// Interrupts `connection` once the file at `path` grows past `maxBytes`,
// looked at every few milliseconds while the watch lives: DuckDB's COPY
// has no bound of its own on what it writes.
class FileGrowthWatch {
public:
    FileGrowthWatch(std::string path, uint64_t maxBytes, const DuckConnection& connection)
        : m_thread([this, path = std::move(path), maxBytes, &connection] {
            std::unique_lock lock(m_mutex);
            while (!m_done) {
                std::error_code error;
                const uintmax_t size = std::filesystem::file_size(path, error);
                if (!error && size > maxBytes) {
                    m_passed = true;
                    connection.interrupt();
                    return;
                }
                m_wake.wait_for(lock, std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~FileGrowthWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FileGrowthWatch(const FileGrowthWatch&) = delete;
    FileGrowthWatch& operator=(const FileGrowthWatch&) = delete;

    [[nodiscard]] bool passed() const noexcept { return m_passed; }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_passed = false;
    std::thread m_thread; // last: starts once the members it reads exist
};

} // namespace

COutcome<CRowsCopyEnd> CPreviewEngine::copyFrameRows(const CFlowDataFrame& frame,
    const CExternalCredentials& credentials, const std::string& path, int64_t maxRows, uint64_t maxBytes) const
{
    return guarded<CRowsCopyEnd>([&] {
        const uint64_t wanted = uint64_t(std::max<int64_t>(maxRows, 0)) + 1;
        FrameRunOptions options{wanted, std::filesystem::path(path).parent_path().string()};
        const FrameRun run(*m_state, frame, credentials, options);
        // One row past the budget tells a frame that has more. Small row
        // groups reach the file as they are made, so its growth is seen.
        const QueryText rows = run.wrapped("*", "LIMIT " + std::to_string(wanted));
        try {
            const FileGrowthWatch watch(path, maxBytes, run.request.connection());
            try {
                run.request.execute({"COPY (" + rows.sql + "\n) TO " + quoteLiteral(path)
                        + " (FORMAT parquet, COMPRESSION zstd, ROW_GROUP_SIZE 8192)",
                    rows.parameters});
            } catch (const EngineFailure&) {
                if (!watch.passed())
                    throw;
                return CRowsCopyEnd::moreBytes;
            }
            // The last rows may reach the file after the watch last looked.
            std::error_code error;
            if (watch.passed() || std::filesystem::file_size(path, error) > maxBytes)
                return CRowsCopyEnd::moreBytes;
        } catch (const EngineError& error) {
            throw run.request.failureOf(error, FailureContext::data);
        }
        const int64_t copied = run.request.scalar(
            {"SELECT num_rows FROM parquet_file_metadata(" + quoteLiteral(path) + ")", {}}, FailureContext::data);
        return copied > maxRows ? CRowsCopyEnd::moreRows : CRowsCopyEnd::whole;
    });
}

} // namespace cvorn

#pragma once
// The shared state behind CPreviewEngine handles, and the machinery of one
// request: its task, its database, its connection, its failures.

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CError.h"
#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Preview/COutcome.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Preview/CSchema.h"
#include "CVornCore/Readers/SourceCopies.h"
#include "CVornCore/Sql/CsvLayoutCache.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/FrameRowArrival.h"
#include "CVornCore/Sql/RestrictedDatabase.h"
#include "Preview/EngineCalls.h"

#include "Remote/RemoteConnectors.h"
#include "Remote/RemoteTableFunction.h"

#include "DetachedWork.h"
#include "EngineErrors.h"
#include "FileRows.h"
#include "IdleCores.h"
#include "ParquetWriter.h"
#include "ResultChunks.h"
#include "RowBudgets.h"
#include "TaskRegistry.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

// What a request runs: one SELECT and its positional parameters.
struct QueryText {
    std::string sql;
    std::vector<CAnyDBValue> parameters;
    // Whether the text may hold SQL a user wrote (a user query, a custom
    // column's expression): such a text runs only as one SELECT. Texts run
    // in one go where they can, their parameters written in: DuckDB binds a
    // prepared statement over files again when it executes it, and binding
    // a CSV file whose layout it must detect reads the file's start.
    bool userText = true;
};

// The text that runs `query` in one go, its parameters written in (see
// inlineParameters), or nothing: the query is then prepared, and a text that
// may hold a user's SQL runs only once the prepared statement says it is a
// SELECT. Nothing for values that must be bound, and for a user's text
// unless it begins with the engine's own "SELECT " and DuckDB's parser
// (on `connection`) reads it as one statement: a statement that begins with
// SELECT is a query to that parser and nothing else.
[[nodiscard]] std::optional<std::string> textInOneGo(const QueryText& query, const DuckConnection& connection);

// Which generic code a DuckDB failure gets when nothing more specific fits.
enum class FailureContext { schema, data };

// How the files a query reads are read, as the race of first rows cares.
enum class FileReading {
    // Other sources, or files of several kinds.
    other,
    // Every file as Parquet, by columns: counting the query's rows reads only
    // the columns its filters read, and the files' metadata tells their rows.
    parquetColumns,
    // Every file as CSV text, parsed whole whatever is read of it: its size
    // and the length of its first lines tell about how many rows it holds.
    csvText,
};

// The rows a request reads of a query: `limit` rows (none below 1) from row
// `offset` (0 below 0) of a query whose rows arrive as `arrival` says.
struct RowWindow {
    int64_t limit = 0;
    int64_t offset = 0;
    RowArrival arrival = RowArrival::late;
    // The query reads tables of the request's own connection (a long
    // pipeline's stored segments), which no other connection sees.
    bool readsOwnTables = false;
    FileReading files = FileReading::other;
    // Binding the query detects a CSV file's layout (the reader's first look).
    bool detectsLayout = false;
    // The query is one file's reader alone (CompiledFrameQuery::readerAlone).
    bool readerAlone = false;
};

// A database queries run on: in-memory, able to read exactly the listed
// files and nothing else, and remote tables through the remote table
// function, which reads the tables that `remoteTables` lists for the
// connection running the query.
struct QueryDatabase {
    std::unique_ptr<RestrictedDatabase> restricted;
    std::shared_ptr<RemoteTableRegistry> remoteTables;

    [[nodiscard]] const DuckDatabase& database() const noexcept { return restricted->database(); }
};

// The query databases, with vorn_row_budget counting against `budgets` (when
// given) and the catalogue's functions defined on request, opened per set of
// files (and folder they may write in), the most recent `kept` kept.
// Opening and closing a database is not cheap: DuckDB hands the memory the
// process's last queries freed back to the system when a database starts
// its threads and again when it closes (a third of a second after a large
// query), so databases are reused. Thread-safe.
class QueryDatabases {
public:
    // `background`: databases whose threads run at a lower priority
    // (openBackgroundQueryDatabase).
    explicit QueryDatabases(std::shared_ptr<RowBudgets> budgets, size_t kept = 4, bool background = false)
        : m_budgets(std::move(budgets))
        , m_kept(kept)
        , m_background(background)
    {
    }
    // With a `writableFolder`, a database that may also write inside it,
    // made of the spare when one is ready or being made (which it waits for).
    [[nodiscard]] std::shared_ptr<const QueryDatabase> open(std::vector<std::string> files,
        const std::string& writableFolder = {});
    // The spare: a database whose files and folder are not known yet
    // (RestrictedDatabase::Opened), which the next open() of a new database
    // writing in a folder restricts and takes, so that the start of its
    // threads is off that open's time (an export's database is new for each
    // new destination folder). Made in two calls: reserveSpare() says
    // whether to make one (none is ready or being made, and from then on
    // one is being made), then makeSpare() opens it. Its threads take the
    // priority of the thread that calls makeSpare(), and the export runs on
    // them: call it at the priority exports run at. makeSpare() throws
    // EngineFailure as openQueryDatabase does (and then none is made).
    [[nodiscard]] bool reserveSpare();
    void makeSpare();
    // Whether a spare is ready or being made.
    [[nodiscard]] bool hasSpare();
    // The database open() would return if it is kept, opening none.
    [[nodiscard]] std::shared_ptr<const QueryDatabase> kept(const std::vector<std::string>& files,
        const std::string& writableFolder = {});
    // The memory_limit and max_temp_directory_size of the databases opened
    // from now on (0: DuckDB's default); those kept are dropped.
    void setMemoryLimit(uint64_t bytes);
    void setSpillLimit(uint64_t bytes);
    [[nodiscard]] DatabaseLimits limits();

private:
    [[nodiscard]] std::shared_ptr<const QueryDatabase> keptFor(const std::string& key);

    std::shared_ptr<RowBudgets> m_budgets;
    size_t m_kept;
    bool m_background;
    DatabaseLimits m_limits;
    // The spare taken, once it is made (null when none is ready or being made).
    [[nodiscard]] std::unique_ptr<RestrictedDatabase::Opened> takeSpare();

    std::mutex m_mutex;
    std::list<std::pair<std::string, std::shared_ptr<const QueryDatabase>>> m_recent;
    std::unique_ptr<RestrictedDatabase::Opened> m_spare;
    bool m_makingSpare = false;
    std::condition_variable m_spareMade;
};

// Opens one such database, which may also write inside `writableFolders`;
// with `budgets` it has vorn_row_budget. Throws EngineFailure.
// (QueryDatabase.cpp)
// Made of `opened` when given (RestrictedDatabase::Opened).
[[nodiscard]] std::shared_ptr<const QueryDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders = {}, const std::shared_ptr<RowBudgets>& budgets = nullptr,
    DatabaseLimits limits = {}, std::unique_ptr<RestrictedDatabase::Opened> opened = nullptr);
// The same, read-only, for work the user is not waiting on: DuckDB's worker
// threads, which start as the database opens, run at a lower priority
// (`backgroundNiceness` below the caller's, at most the lowest), so that while a user's preview runs in another
// database the processor goes to it first, and while nothing else runs they
// still have every core. The calling thread keeps its priority.
inline constexpr int backgroundNiceness = 10;
[[nodiscard]] std::shared_ptr<const QueryDatabase> openBackgroundQueryDatabase(const std::vector<std::string>& files,
    const std::shared_ptr<RowBudgets>& budgets = nullptr, DatabaseLimits limits = {});

struct CPreviewEngine::State {
    State(std::string prefetch, std::string checkpoints, std::shared_ptr<const RemoteConnectors> connectors);

    std::string prefetchCacheFolder;
    std::string checkpointsFolder;
    // Never null (noRemoteConnectors() when the engine was made without).
    const std::shared_ptr<const RemoteConnectors> connectors;
    std::atomic<bool> diskCaching{true};
    TaskRegistry tasks;
    std::shared_ptr<RowBudgets> rowBudgets = std::make_shared<RowBudgets>();
    QueryDatabases databases{rowBudgets};
    // The databases of exports, each writing inside the export staging
    // folder it was opened for (kept by the export engine across exports).
    QueryDatabases exportDatabases{nullptr, 2};
    // The databases of work the user is not waiting on (FrameRunOptions::background).
    QueryDatabases backgroundDatabases{rowBudgets, 2, true};
    // CPreviewEngine::ExpectExports was called.
    std::atomic<bool> exportsExpected{false};
    ParquetWriter parquet;
    // Shared with compiles that a cancelled request left running.
    std::shared_ptr<CsvLayoutCache> csvLayouts = std::make_shared<CsvLayoutCache>();
    std::shared_ptr<SourceColumnsCache> sourceColumns = std::make_shared<SourceColumnsCache>();
    // The sizes of Parquet files the race of first rows read (Request::parquetSize).
    FileVersionCache<FileRows> parquetSizes;
    // What the race of first rows asks before it starts a second plan.
    IdleCores idleCores;
    // Parquet and UTF-8 copies of the files DuckDB cannot read, kept beside
    // the checkpoints.
    SourceCopies copies{checkpointsFolder};
    // Distinguishes this process's cache entries whose content cannot be
    // fingerprinted (remote tables): they are never reused by another run.
    uint64_t sessionSalt = 0;
    // The zone time buckets are cut in (see CPreviewEngine::SetTimeZone).
    mutable std::mutex timeZoneMutex;
    std::string timeZone;

    // Previews kept in memory, newest first, and what each was read from.
    struct CachedPreview {
        std::string key;
        std::string frameId;
        std::vector<uint64_t> contentKeys; // the frame's and its pipeline prefixes'
        std::vector<std::string> files;
        ResultChunksPtr rows;
    };
    // Checkpoint and prefetch files written by this engine, for invalidation.
    struct WrittenFile {
        std::string path;
        std::string frameId;
        std::vector<uint64_t> contentKeys;
        std::vector<std::string> files;
    };
    static constexpr size_t maximumCachedPreviews = 16;
    std::mutex cacheMutex;
    std::list<CachedPreview> cachedPreviews;
    std::vector<WrittenFile> writtenFiles;
    // Last: its threads end before anything else of the state goes.
    DetachedWork detached;

    // Opens the spare of exportDatabases on a thread of `detached` when
    // exports are expected and none is ready or being made. Never throws.
    void openSpareExportDatabase();
    [[nodiscard]] ResultChunksPtr cachedPreview(const std::string& key);
    void keepPreview(CachedPreview preview);
    void dropCaches(const std::function<bool(const std::string& frameId, const std::vector<uint64_t>& contentKeys,
            const std::vector<std::string>& files)>& matches);
};

// A query's first rows and how many rows it has in all.
struct CountedRows {
    ResultChunksPtr rows;
    uint64_t total = 0;
};

// One request: registers its task, opens its database and connection, and
// runs queries on it. Not shared between threads.
class Request {
public:
    // Registers the task and opens the database for `files`.
    Request(CPreviewEngine::State& state, std::string frameId, const std::vector<std::string>& files);
    // Registers the task only: open() follows (work such as source copies
    // may run between the two, cancellable through cancellation()).
    Request(CPreviewEngine::State& state, std::string frameId, TaskRegistry::Kind kind);
    ~Request();

    // Opens the database that can read `files` (and, when given, write
    // inside `writableFolder`: never a database of the previews) and the
    // request's connection. A writable database is new unless
    // `keepWritableDatabase` (the folder outlives the request, and the next
    // request writing there may use the same database).
    // With `background` (and no writable folder), one of the background
    // databases.
    void open(const std::vector<std::string>& files, const std::string& writableFolder = {},
        bool keepWritableDatabase = false, bool background = false);
    // How work before open() sees a cancel of this request.
    [[nodiscard]] CopyCancellation cancellation() const;
    // How remote requests the query makes see a cancel of this request.
    [[nodiscard]] Cancellation taskCancellation() const { return m_task->cancellation(); }
    // The registry of remote tables of the request's database (after open()).
    [[nodiscard]] const std::shared_ptr<RemoteTableRegistry>& remoteTables() const noexcept
    {
        return m_database->remoteTables;
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    [[nodiscard]] const DuckConnection& connection() const noexcept { return *m_connection; }
    // Defines the catalogue's functions on the request's database: before
    // text a user wrote (a user query, a custom column) is compiled or runs.
    void defineCatalogueFunctions() const;
    // Throws EngineFailure (cancelled) when the task was cancelled.
    void checkCancelled() const;

    // Prepares `query` (binding everything, running nothing) and checks that
    // it is one SELECT.
    [[nodiscard]] DuckPreparedStatement prepare(const QueryText& query, FailureContext context) const;
    // Runs `query` and keeps its rows (ResultChunks). With
    // `expectedColumns`, a query of another number of columns fails
    // (requireColumnCount) before a row is read. A query that is `brief`
    // binds without detecting a layout or asking a server and ends soon
    // after it starts: it runs on the caller's thread, where a cancel
    // interrupts it as it runs; any other binds on a thread of its own
    // (detached()).
    [[nodiscard]] ResultChunksPtr fetch(const QueryText& query, std::optional<uint64_t> expectedColumns,
        FailureContext context, bool brief = false) const;
    // The rows of `window` of `query`, asked of DuckDB in the way that is
    // fastest for how its rows arrive: a LIMIT where DuckDB stops early or
    // keeps a top-n, else the whole query on every core within a row budget
    // of `window.limit` rows and its LIMIT at once, the first to end with
    // the rows winning.
    [[nodiscard]] ResultChunksPtr firstRows(const QueryText& query, const RowWindow& window,
        std::optional<uint64_t> expectedColumns) const;
    // The columns of a prepared `query`, DuckDB's; with `expectedColumns`, a
    // query of another number of columns fails (requireColumnCount).
    [[nodiscard]] std::shared_ptr<const CSchema> schemaOf(const QueryText& query,
        std::optional<uint64_t> expectedColumns = std::nullopt) const;
    // `work` run on the request's connection on a thread of its own
    // (DetachedWork): a cancel ends the request at once even while DuckDB
    // does work it cannot stop. `work` must own what it uses; the
    // connection and its database stay alive until it ends.
    template <class T>
    [[nodiscard]] T detached(std::function<T(const DuckConnection&)> work) const;
    // The single BIGINT of `query`'s first row.
    [[nodiscard]] int64_t scalar(const QueryText& query, FailureContext context) const;
    // Runs one statement that is not a SELECT (a COPY this engine wrote);
    // throws EngineFailure.
    void execute(const QueryText& statement) const;
    // Runs `query` as a streaming query and hands `each` its chunks in
    // order, with the result's Arrow options; throws EngineFailure.
    void stream(const QueryText& query,
        const std::function<void(duckdb_data_chunk chunk, duckdb_arrow_options options)>& each) const;
    // The first `limit` rows of `query` and the number of all its rows, from
    // one streamed run on every core: the rows past the first are counted as
    // they stream by, never kept. With `expectedColumns` as for fetch().
    [[nodiscard]] CountedRows countedRows(const QueryText& query, int64_t limit,
        std::optional<uint64_t> expectedColumns) const;

    // The engine record of a DuckDB failure met by this request.
    [[nodiscard]] EngineFailure failureOf(const EngineError& error, FailureContext context) const;
    // A finer reading of DuckDB failures (the compiler's, which knows the
    // query's files), asked after cancellation and missing files.
    void refineFailures(std::function<EngineFailure(const EngineError&)> refine) { m_refine = std::move(refine); }

private:
    CPreviewEngine::State& m_state;
    std::vector<std::string> m_files;
    std::unique_ptr<TaskRegistry::Task> m_task;
    std::shared_ptr<const QueryDatabase> m_database;
    std::shared_ptr<DuckConnection> m_connection;
    std::function<EngineFailure(const EngineError&)> m_refine;
    // Its database is one of the previews' (State::databases).
    bool m_forPreviews = false;

    // Starts `prepared` (streaming or not) and executes it, so that a cancel
    // from before the start still interrupts it.
    [[nodiscard]] DuckResult run(const DuckPreparedStatement& prepared, bool streaming, FailureContext context) const;
    // The rows and row groups of the request's files, from their Parquet
    // metadata (kept per version of each file); nothing when a file is no
    // Parquet file.
    [[nodiscard]] std::optional<FileRows> parquetSize() const;
    // About how many rows the request's files hold as CSV text
    // (csvFileRows); nothing when one cannot tell.
    [[nodiscard]] std::optional<FileRows> csvSize() const;
    // The session's time zone of `connection`, in which cell texts of time
    // zone types are written.
    [[nodiscard]] std::string timeZoneOf(const DuckConnection& connection) const;
    // The first `rows` rows of `result` (all by default) as the request's
    // rows, kept with `connection` (fetch()).
    [[nodiscard]] ResultChunksPtr keepRows(DuckResult result, const std::shared_ptr<DuckConnection>& connection,
        std::optional<uint64_t> expectedColumns, FailureContext context,
        uint64_t rows = std::numeric_limits<uint64_t>::max()) const;
    // How the texts of cells of `types` are written for rows read on
    // `connection` (in its session's time zone where a type depends on it).
    [[nodiscard]] DuckCellText cellTexts(const std::vector<DuckLogicalType>& types,
        const DuckConnection& connection) const;
    // What rows read on `connection` keep alive (see ResultChunks::keep).
    [[nodiscard]] std::shared_ptr<const void> keepAliveOf(const std::shared_ptr<DuckConnection>& connection) const;
    // Runs `query` streaming: `started` sees its result before a row is
    // fetched, `each` takes its non-empty chunks in order. A reader that
    // stops early (a failure, a cancel) stops the query first.
    void streamChunks(const QueryText& query, const std::function<void(const DuckResult& result)>& started,
        const std::function<void(DuckDataChunk chunk)>& each) const;
    // firstRows() of a query whose rows may arrive late: `limited` (its
    // LIMIT) and the whole `query` within a row budget of `limit` rows, run
    // at once, the first to end with the rows winning. `arrival` says when
    // the LIMIT starts (see RowArrival); `files` (RowWindow), whether a probe
    // of the rows' count judges the filter first (Parquet) and what tells
    // the rows the files hold.
    [[nodiscard]] ResultChunksPtr raceFirstRows(const QueryText& query, const QueryText& limited, int64_t limit,
        RowArrival arrival, FileReading files, std::optional<uint64_t> expectedColumns) const;
    // The sides of that race and the judgement between them.
    struct FirstRowsRace;
    // `work` on a thread of its own (DetachedWork), waited for until the
    // request is cancelled; it must own what it uses, or use only what the
    // engine's state holds (which ends its threads before it goes).
    template <class T>
    [[nodiscard]] T whileCancellable(std::function<T()> work) const;
    // Interrupts `work`'s query on `connection` until the work ends, on a
    // thread of its own, for a work the request no longer waits for. DuckDB
    // forgets an interrupt that comes before its query starts (while it is
    // parsed and bound), so one interrupt may leave it running; it is asked
    // again every millisecond.
    template <class T>
    void stopOnItsOwn(const DetachedWork::Launched<T>& work, std::shared_ptr<DuckConnection> connection) const;
};

template <class T>
T Request::whileCancellable(std::function<T()> work) const
{
    return m_state.detached.run<T>(
        std::move(work), [this] { return m_task->isCancelled(); },
        [](const DetachedWork::Launched<T>&) { throw previewerror::cancelled(); });
}

template <class T>
void Request::stopOnItsOwn(const DetachedWork::Launched<T>& work, std::shared_ptr<DuckConnection> connection) const
{
    (void)m_state.detached.launch<int>([work, connection = std::move(connection)] {
        while (!work.finished(std::chrono::milliseconds(1)))
            connection->interrupt();
        return 0;
    });
}

template <class T>
T Request::detached(std::function<T(const DuckConnection&)> work) const
{
    return m_state.detached.run<T>(
        [database = m_database, connection = m_connection, work = std::move(work)] { return work(*connection); },
        [this] { return m_task->isCancelled(); },
        [this](const DetachedWork::Launched<T>& abandoned) {
            // The cancel interrupted the query once; it may have come too
            // early to stop it.
            stopOnItsOwn(abandoned, m_connection);
            throw previewerror::cancelled();
        });
}

// The rows as one Arrow IPC stream; throws EngineError when they cannot be
// written.
[[nodiscard]] std::vector<uint8_t> ipcBytesOf(const ResultChunks& rows);
// The same as a result handle; throws EngineFailure
// (error.arrow.conversion_failed) when they cannot be written.
[[nodiscard]] CArrowIPCResultHandle ipcResultOf(const ResultChunks& rows);

// `sql` as a subquery: SELECT <select> FROM (<sql>) AS vorn_result <tail>.
[[nodiscard]] std::string wrapQuery(const std::string& sql, const std::string& select, const std::string& tail = {});
// LIMIT `limit` (none below 0) OFFSET `offset` (when above 0).
[[nodiscard]] std::string limitClause(int64_t limit, int64_t offset = 0);
// Every row of the Parquet file at `path`; throws EngineFailure when DuckDB
// cannot name the path (quoteFilePath).
[[nodiscard]] std::string readParquetQuery(const std::string& path);

} // namespace cvorn

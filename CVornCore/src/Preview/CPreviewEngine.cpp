#include "CVornCore/Preview/CPreviewEngine.h"

#include "CVornCore/Arrow/ArrowIPCStreamWriter.h"
#include "CVornCore/Duck/DuckCellText.h"
#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/ParameterValue.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include "ChunkStream.h"
#include "Sql/LocalFileReader.h"
#include "EngineErrors.h"
#include "EngineState.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <random>
#include <string_view>
#include <thread>

namespace cvorn {

// --- SQL text.

std::string wrapQuery(const std::string& sql, const std::string& select, const std::string& tail)
{
    std::string out = "SELECT " + select + " FROM (" + sql + "\n) AS vorn_result";
    if (!tail.empty())
        out += " " + tail;
    return out;
}

std::string limitClause(int64_t limit, int64_t offset)
{
    std::string clause = "LIMIT " + std::to_string(std::max<int64_t>(limit, 0));
    if (offset > 0)
        clause += " OFFSET " + std::to_string(offset);
    return clause;
}

std::string readParquetQuery(const std::string& path)
{
    return "SELECT * FROM read_parquet(" + quoteFilePath(path) + sqlcompile::singleFileReading + ")";
}

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Binds a query's parameters; values this engine made and DuckDB refuses
// are an internal failure, not the user's.
void bindOrFail(const DuckPreparedStatement& prepared, const std::vector<CAnyDBValue>& parameters)
{
    try {
        bindParameters(prepared, parameters);
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

} // namespace

// --- Databases.

namespace {

// The files sorted, without repeats.
std::vector<std::string> distinctFiles(std::vector<std::string> files)
{
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::string databaseKey(const std::vector<std::string>& distinct, const std::string& writableFolder)
{
    std::string key = writableFolder + '\n';
    for (const std::string& file : distinct)
        key += file + '\n';
    return key;
}

} // namespace

std::shared_ptr<const QueryDatabase> QueryDatabases::keptFor(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
        if (it->first == key) {
            m_recent.splice(m_recent.begin(), m_recent, it);
            return it->second;
        }
    }
    return nullptr;
}

std::shared_ptr<const QueryDatabase> QueryDatabases::kept(const std::vector<std::string>& files,
    const std::string& writableFolder)
{
    return keptFor(databaseKey(distinctFiles(files), writableFolder));
}

std::shared_ptr<const QueryDatabase> QueryDatabases::open(std::vector<std::string> files,
    const std::string& writableFolder)
{
    // Each database has its own threads and memory limit: keep few.
    files = distinctFiles(std::move(files));
    std::string key = databaseKey(files, writableFolder);
    if (std::shared_ptr<const QueryDatabase> database = keptFor(key))
        return database;
    DatabaseLimits limits;
    {
        std::lock_guard lock(m_mutex);
        limits = m_limits;
    }
    // Opened outside the lock: other requests need not wait for it.
    std::shared_ptr<const QueryDatabase> database;
    if (!writableFolder.empty())
        database = openQueryDatabase(files, {writableFolder + "/"}, m_budgets, limits, takeSpare());
    else if (m_background)
        database = openBackgroundQueryDatabase(files, m_budgets, limits);
    else
        database = openQueryDatabase(files, {}, m_budgets, limits);
    std::lock_guard lock(m_mutex);
    m_recent.emplace_front(std::move(key), database);
    while (m_recent.size() > m_kept)
        m_recent.pop_back();
    return database;
}

// --- State and caches.

CPreviewEngine::State::State(std::string prefetch, std::string checkpoints,
    std::shared_ptr<const RemoteConnectors> remote)
    : prefetchCacheFolder(std::move(prefetch))
    , checkpointsFolder(std::move(checkpoints))
    , connectors(remote ? std::move(remote) : noRemoteConnectors())
{
    std::random_device random;
    sessionSalt = (uint64_t(random()) << 32) ^ random();
}

ResultChunksPtr CPreviewEngine::State::cachedPreview(const std::string& key)
{
    std::lock_guard lock(cacheMutex);
    for (auto it = cachedPreviews.begin(); it != cachedPreviews.end(); ++it) {
        if (it->key == key) {
            cachedPreviews.splice(cachedPreviews.begin(), cachedPreviews, it);
            return it->rows;
        }
    }
    return nullptr;
}

void CPreviewEngine::State::keepPreview(CachedPreview preview)
{
    std::lock_guard lock(cacheMutex);
    cachedPreviews.remove_if([&](const CachedPreview& kept) { return kept.key == preview.key; });
    cachedPreviews.push_front(std::move(preview));
    while (cachedPreviews.size() > maximumCachedPreviews)
        cachedPreviews.pop_back();
}

void CPreviewEngine::State::dropCaches(const std::function<bool(const std::string&, const std::vector<uint64_t>&,
        const std::vector<std::string>&)>& matches)
{
    std::vector<std::string> doomed;
    {
        std::lock_guard lock(cacheMutex);
        cachedPreviews.remove_if(
            [&](const CachedPreview& preview) { return matches(preview.frameId, preview.contentKeys, preview.files); });
        for (const WrittenFile& file : writtenFiles) {
            if (matches(file.frameId, file.contentKeys, file.files))
                doomed.push_back(file.path);
        }
        std::erase_if(writtenFiles, [&](const WrittenFile& file) {
            return std::find(doomed.begin(), doomed.end(), file.path) != doomed.end();
        });
    }
    std::error_code ignored;
    for (const std::string& path : doomed)
        std::filesystem::remove(path, ignored);
}

// --- Requests.

Request::Request(CPreviewEngine::State& state, std::string frameId, const std::vector<std::string>& files)
    : Request(state, std::move(frameId), TaskRegistry::Kind::preview)
{
    open(files);
}

Request::Request(CPreviewEngine::State& state, std::string frameId, TaskRegistry::Kind kind)
    : m_state(state)
    , m_task(std::make_unique<TaskRegistry::Task>(state.tasks, std::move(frameId), kind))
{
}

void Request::open(const std::vector<std::string>& files, const std::string& writableFolder, bool keepWritableDatabase,
    bool background)
{
    checkCancelled();
    m_files = files;
    // Where the database is kept from an earlier request it is at hand;
    // opening one (a new set of files, a new engine) cannot be interrupted,
    // and runs on its own.
    QueryDatabases* keeping = writableFolder.empty()
        ? (background ? &m_state.backgroundDatabases : &m_state.databases)
        : keepWritableDatabase ? &m_state.exportDatabases
                               : nullptr;
    m_forPreviews = keeping == &m_state.databases;
    if (keeping)
        m_database = keeping->kept(files, writableFolder);
    // A database made for one write holds to the limits of the engine's
    // query databases.
    if (!m_database)
        m_database = whileCancellable<std::shared_ptr<const QueryDatabase>>(
            [keeping, files, writableFolder, limits = m_state.databases.limits()]() -> std::shared_ptr<const QueryDatabase> {
                return keeping ? keeping->open(files, writableFolder)
                               : openQueryDatabase(files, {writableFolder + "/"}, nullptr, limits);
            });
    try {
        m_connection = std::make_shared<DuckConnection>(m_database->database());
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
    m_task->attach(m_connection.get());
}

void Request::defineCatalogueFunctions() const { m_database->restricted->defineCatalogueFunctions(); }

CopyCancellation Request::cancellation() const
{
    TaskRegistry::Task* task = m_task.get();
    return {[task] { return task->isCancelled(); }, [task](const DuckConnection* connection) { task->attach(connection); }};
}

Request::~Request()
{
    // No cancel may reach the connection once it starts going away.
    m_task->attach(nullptr);
    // A frame's rows have been read for the user: an export may come next.
    if (m_forPreviews && m_connection)
        m_state.openSpareExportDatabase();
}

void Request::checkCancelled() const
{
    if (m_task->isCancelled())
        throw previewerror::cancelled();
}

EngineFailure Request::failureOf(const EngineError& error, FailureContext context) const
{
    const std::string message = error.what();
    if (m_task->isCancelled() || error.errorType() == DUCKDB_ERROR_INTERRUPT || message.starts_with("INTERRUPT"))
        return previewerror::cancelled();

    if (std::optional<EngineFailure> missing = missingFileFailure(m_files, message))
        return *missing;
    if (m_refine)
        return m_refine(error);
    if (contains(message, "Permission denied")) {
        std::string path = m_files.size() == 1 ? m_files.front() : std::string();
        for (const std::string& file : m_files) {
            if (contains(message, file))
                path = file;
        }
        return EngineFailure(errorcode::fileUnreadable, message, {{"path", path}});
    }
    const duckdb_error_type type = error.errorType();
    const bool queryError = type == DUCKDB_ERROR_BINDER || type == DUCKDB_ERROR_CATALOG || type == DUCKDB_ERROR_PARSER
        || type == DUCKDB_ERROR_SYNTAX || message.starts_with("Binder Error") || message.starts_with("Catalog Error")
        || message.starts_with("Parser Error");
    if (queryError)
        return EngineFailure(errorcode::queryFailed, message);
    return EngineFailure(
        context == FailureContext::schema ? errorcode::schemaFetchFailed : errorcode::materializationFailed, message);
}

std::optional<std::string> textInOneGo(const QueryText& query, const DuckConnection& connection)
{
    std::optional<std::string> text
        = query.parameters.empty() ? std::optional(query.sql) : inlineParameters(query.sql, query.parameters);
    if (!text || !query.userText)
        return text;
    // A user's text runs only as one SELECT: one statement as DuckDB's
    // parser counts them, beginning with the engine's own SELECT, is one as
    // surely as a prepared statement's type says so. A text DuckDB cannot
    // parse, or reads as several, is prepared, and fails there.
    if (!text->starts_with("SELECT ") || text->find('\0') != std::string::npos)
        return std::nullopt;
    try {
        if (DuckExtractedStatements(connection, *text).count() != 1)
            return std::nullopt;
    } catch (const EngineError&) {
        return std::nullopt;
    }
    return text;
}

DuckPreparedStatement Request::prepare(const QueryText& query, FailureContext context) const
{
    checkCancelled();
    requirePreparableQuery(query.sql);
    DuckPreparedStatement prepared;
    try {
        prepared = DuckPreparedStatement(*m_connection, query.sql);
    } catch (const EngineError& error) {
        throw failureOf(error, context);
    }
    if (prepared.statementType() != DUCKDB_STATEMENT_TYPE_SELECT)
        throw EngineFailure(errorcode::queryFailed, "Only a SELECT statement can run here.");
    bindOrFail(prepared, query.parameters);
    return prepared;
}

ResultChunksPtr Request::fetch(const QueryText& query, std::optional<uint64_t> expectedColumns,
    FailureContext context, bool brief) const
{
    DuckResult result;
    checkCancelled();
    // Before DuckDB parses it, to tell whether it runs in one go: parsing a
    // query too large for it takes time that grows with the square of its
    // conditions.
    requirePreparableQuery(query.sql);
    std::optional<std::string> oneGo = textInOneGo(query, *m_connection);
    if (!oneGo) {
        const DuckPreparedStatement prepared = prepare(query, context);
        result = run(prepared, false, context);
    } else {
        try {
            // Binding it may detect a CSV file's layout, which DuckDB cannot
            // interrupt: unless brief, it runs on its own.
            result = brief ? m_connection->query(*oneGo)
                           : detached<DuckResult>([sql = std::move(*oneGo)](const DuckConnection& connection) {
                                 return connection.query(sql);
                             });
        } catch (const EngineError& error) {
            throw failureOf(error, context);
        }
    }
    return keepRows(std::move(result), m_connection, expectedColumns, context);
}

ResultChunksPtr Request::keepRows(DuckResult result, const std::shared_ptr<DuckConnection>& connection,
    std::optional<uint64_t> expectedColumns, FailureContext context, uint64_t rows) const
{
    // The result's columns, not the prepared statement's: a statement whose
    // parameters DuckDB has not typed yet reports a single column.
    if (expectedColumns)
        requireColumnCount(result.columnCount(), *expectedColumns);
    // Also a cancel that came as the query started, which DuckDB forgets.
    checkCancelled();
    try {
        std::vector<DuckLogicalType> types;
        for (uint64_t i = 0; i < result.columnCount(); ++i)
            types.push_back(result.columnLogicalType(i));
        DuckCellText texts = cellTexts(types, *connection);
        return ResultChunks::keepFirst(std::move(result), rows, std::move(texts), keepAliveOf(connection));
    } catch (const EngineError& error) {
        throw failureOf(error, context);
    }
}

DuckCellText Request::cellTexts(const std::vector<DuckLogicalType>& types, const DuckConnection& connection) const
{
    const bool zoned = std::any_of(
        types.begin(), types.end(), [](const DuckLogicalType& type) { return dependsOnTimeZone(type.handle()); });
    return DuckCellText(zoned ? timeZoneOf(connection) : std::string("UTC"));
}

std::shared_ptr<const void> Request::keepAliveOf(const std::shared_ptr<DuckConnection>& connection) const
{
    // The rows keep the connection and its database (see ResultChunks::keep).
    return std::make_shared<const std::pair<std::shared_ptr<const QueryDatabase>, std::shared_ptr<DuckConnection>>>(
        m_database, connection);
}

namespace {

// Up to this many rows, a LIMIT over a query whose rows come early is the
// fastest way to them, even when the query has fewer. Past it, the few
// queries that have more rows than asked for pay the row budget's detour,
// and a user who asked for every row of a file gets them on every core.
constexpr int64_t earlyRowsLimit = 100'000;

bool readsWithinBudget(const RowWindow& window)
{
    if (window.offset > 0 || window.limit <= 0)
        return false;
    switch (window.arrival) {
    case RowArrival::early: return window.limit > earlyRowsLimit;
    case RowArrival::sorted: return false;
    case RowArrival::filteredInOrder:
    case RowArrival::late: return true;
    }
    return false;
}

// A preview's LIMIT over the first rows of local files, bound without a
// detection: DuckDB stops as soon as it has them.
bool endsSoon(const RowWindow& window)
{
    return window.arrival == RowArrival::early && window.offset == 0 && window.limit <= earlyRowsLimit
        && window.files != FileReading::other && !window.detectsLayout && !window.readsOwnTables;
}

} // namespace

ResultChunksPtr Request::firstRows(const QueryText& query, const RowWindow& window,
    std::optional<uint64_t> expectedColumns) const
{
    // A reader alone takes the LIMIT itself: DuckDB binds the subquery
    // around it in 0.05-0.1 ms more, a twentieth of a CSV file's first rows.
    const std::string limit = limitClause(window.limit, window.offset);
    const QueryText limited{window.readerAlone ? query.sql + " " + limit : wrapQuery(query.sql, "*", limit),
        query.parameters, query.userText};
    if (!readsWithinBudget(window))
        return fetch(limited, expectedColumns, FailureContext::data, endsSoon(window));
    // Both plans at once, each holding up to all the rows asked for: only
    // for as many rows as a preview shows (a request for every row of a
    // file would hold them twice). Remote tables are read for the request's
    // own connection, and reading them twice at once would ask their server
    // twice; a long pipeline's stored segments are tables of the request's
    // connection, which the race's own connections cannot read. Otherwise
    // one plan after the other.
    const std::shared_ptr<const RemoteTableSet> remote
        = m_database->remoteTables ? m_database->remoteTables->tablesOf(connectionIdOf(m_connection->handle())) : nullptr;
    if (window.limit <= earlyRowsLimit && !window.readsOwnTables && (!remote || remote->empty()))
        return raceFirstRows(query, limited, window.limit, window.arrival, window.files, expectedColumns);
    {
        const std::unique_ptr<RowBudgets::Budget> budget = RowBudgets::open(m_state.rowBudgets, window.limit);
        try {
            return fetch({budget->counting(query.sql), query.parameters, query.userText}, expectedColumns,
                FailureContext::data);
        } catch (const EngineFailure&) {
            if (!budget->exceeded())
                throw;
        }
    }
    // The query has more rows than wanted: DuckDB keeps the first of them.
    return fetch(limited, expectedColumns, FailureContext::data);
}

namespace {

// One side of the race for a preview's first rows: its rows, and the
// connection and database they came from, which outlive them (declared
// first), however late a lost side's outcome is dropped.
struct RaceSide {
    std::shared_ptr<const QueryDatabase> database;
    std::shared_ptr<DuckConnection> connection;
    DuckResult result;
};

// How a side of the race runs its query.
enum class Run {
    // In one go where it can (see textInOneGo).
    inOneGo,
    // Prepared, its thread sleeping while DuckDB's threads run it
    // (DuckPendingResult::executeSleeping): for a query on one thread whose
    // time does not wait for a second bind.
    sleeping,
};

// Runs `query` on `connection` on the calling thread; a prepared run sets
// `prepared`, when given, once its query is bound and about to run.
DuckResult runOn(const DuckConnection& connection, const QueryText& query, Run how = Run::inOneGo,
    const std::shared_ptr<std::atomic<bool>>& prepared = nullptr)
{
    if (how == Run::inOneGo) {
        if (const std::optional<std::string> oneGo = textInOneGo(query, connection))
            return connection.query(*oneGo);
    }
    const DuckPreparedStatement statement(connection, query.sql);
    if (statement.statementType() != DUCKDB_STATEMENT_TYPE_SELECT)
        throw EngineFailure(errorcode::queryFailed, "Only a SELECT statement can run here.");
    bindOrFail(statement, query.parameters);
    const DuckPendingResult pending(statement, false);
    if (prepared)
        prepared->store(true);
    return how == Run::sleeping ? pending.executeSleeping() : pending.execute();
}

// How many rows the race's whole query may make and still win, when
// `limit` are asked for of rows of `columns` columns. Where few rows pass
// in each part of the file but more than the limit in all, the whole query
// on every core is still the fastest way to the first of them (the LIMIT
// reads on one thread until it has found them all): it keeps up to this
// many and the first `limit` are taken. Past `threads` times the limit the
// LIMIT is as fast, for it reads the file that much faster than the rows
// pass. Its cells are bounded, so that a wide frame's whole query keeps no
// more than the limit. Unknown columns (a user's query): the limit.
// The threads DuckDB runs a query on (its default: one per core).
int64_t hardwareThreads() { return std::max<int64_t>(1, int64_t(std::thread::hardware_concurrency())); }

int64_t wholeQueryRows(int64_t limit, std::optional<uint64_t> columns)
{
    constexpr int64_t keptCells = 6'000'000;
    if (!columns || *columns == 0)
        return limit;
    return std::clamp<int64_t>(keptCells / int64_t(*columns), limit, limit * hardwareThreads());
}

// Where the two sides say they have ended.
struct RaceFinish {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
    void notify()
    {
        {
            std::lock_guard lock(mutex);
            ++count;
        }
        ended.notify_all();
    }
};

} // namespace

// The race of raceFirstRows: its three sides, the budgets their rows are
// counted against, and the judgement of the filter that chooses between
// them. One race on the request's thread; a side it stops ends on its own.
struct Request::FirstRowsRace {
    // One side of the race: its connection, its run once started, and
    // whether it ended (or was stopped: its end is then no longer waited
    // for).
    struct Side {
        std::shared_ptr<DuckConnection> connection;
        // The budget its rows are counted against, if any: such a side is
        // stopped by taking its rows away (the query fails at its next chunk
        // of rows, where an interrupt waits for the end of a task, which for
        // a selective filter reads a row group or more).
        std::shared_ptr<RowBudgets::Budget> counter;
        std::optional<DetachedWork::Launched<RaceSide>> run;
        // A start put off until a core is idle (startWhenFree).
        struct Deferred {
            QueryText text;
            Run how;
        };
        std::optional<Deferred> deferred;
        bool ended = false;
        bool stopped = false;
        [[nodiscard]] bool running() const { return run && !ended; }
        // Started, or to start as soon as a core is idle.
        [[nodiscard]] bool started() const { return run || deferred; }
    };
    // A side's connection attached beside the request's task (a cancel
    // interrupts it) for as long as the race runs.
    struct Attached {
        TaskRegistry::Task& task;
        const DuckConnection* connection;
        Attached(TaskRegistry::Task& owner, const DuckConnection* attached)
            : task(owner)
            , connection(attached)
        {
            if (connection)
                task.attachBeside(connection);
        }
        ~Attached()
        {
            if (connection)
                task.detachBeside(connection);
        }
        Attached(const Attached&) = delete;
        Attached& operator=(const Attached&) = delete;
    };

    // DuckDB hands a function its rows in chunks of up to a vector of the
    // file's, fewer where a filter before it drops rows.
    static constexpr int64_t vectorRows = 2048;
    static constexpr int64_t judgedAfterChunks = 4;
    static constexpr auto probeWait = std::chrono::milliseconds(40);
    using Clock = std::chrono::steady_clock;

    const Request& request;
    const QueryText& limited;
    const int64_t limit;
    const std::optional<uint64_t> expectedColumns;
    const bool inOrder;
    const FileReading files;
    const bool probing;
    // Declared before what attaches them and the sides that run on them.
    const std::shared_ptr<DuckConnection> limitConnection;
    const std::shared_ptr<DuckConnection> wholeConnection;
    const std::shared_ptr<DuckConnection> probeConnection;
    const std::shared_ptr<RowBudgets::Budget> budget;
    const QueryText whole;
    // The probe reads from the file's start on one thread (a LIMIT of more
    // than 10,000 rows), up to one row more than asked for.
    const int64_t probeRows;
    const std::shared_ptr<RowBudgets::Budget> probeBudget;
    const QueryText probe;
    const Attached limitAttached;
    const Attached wholeAttached;
    const Attached probeAttached;
    const std::shared_ptr<RaceFinish> finish = std::make_shared<RaceFinish>();
    Side limitSide;
    Side wholeSide;
    Side probeSide;
    // The budget whose chunks judge the filter, by their rows.
    const RowBudgets::Budget* const judgedBy;
    // Set by the probe once its query is bound; when the loop first saw it.
    // A long frame's query takes tens of milliseconds to bind before a row
    // is read: the probe's rows are late only counting from there.
    const std::shared_ptr<std::atomic<bool>> probePrepared = std::make_shared<std::atomic<bool>>(false);
    std::optional<Clock::time_point> probeReady;
    bool judged = false;
    // The ends told so far: a side stopped still tells its end, which wakes
    // the loop once, not at every turn after.
    int endsSeen = 0;

    FirstRowsRace(const Request& owner, const QueryText& query, const QueryText& limitedQuery, int64_t rows,
        RowArrival arrival, FileReading reading, std::optional<uint64_t> columns)
        : request(owner)
        , limited(limitedQuery)
        , limit(rows)
        , expectedColumns(columns)
        , inOrder(arrival == RowArrival::filteredInOrder)
        , files(reading)
        , probing(inOrder && reading == FileReading::parquetColumns)
        , limitConnection(newConnection())
        , wholeConnection(newConnection())
        , probeConnection(probing ? newConnection() : nullptr)
        , budget(RowBudgets::open(owner.m_state.rowBudgets, rows))
        , whole{budget->counting(query.sql), query.parameters, query.userText}
        , probeRows(std::max<int64_t>(rows + 1, 10001))
        , probeBudget(RowBudgets::open(owner.m_state.rowBudgets, probeRows))
        , probe{"SELECT count(*) FROM ("
                  + probeBudget->counting(
                      "SELECT 1 AS vorn_row FROM (" + query.sql + "\n) AS vorn_rows " + limitClause(probeRows))
                  + "\n) AS vorn_probe",
              query.parameters, query.userText}
        , limitAttached(*owner.m_task, limitConnection.get())
        , wholeAttached(*owner.m_task, wholeConnection.get())
        , probeAttached(*owner.m_task, probeConnection.get())
        , limitSide{limitConnection, nullptr}
        , wholeSide{wholeConnection, budget}
        , probeSide{probeConnection, probeBudget}
        , judgedBy(probing ? probeBudget.get() : inOrder ? budget.get() : nullptr)
    {
    }

    [[nodiscard]] std::shared_ptr<DuckConnection> newConnection() const
    {
        try {
            return std::make_shared<DuckConnection>(request.m_database->database());
        } catch (const EngineError& error) {
            throw EngineFailure(errorcode::internalError, error.what());
        }
    }

    // Whether a core is idle, the machine over.
    [[nodiscard]] bool coreIdle() const { return request.m_state.idleCores.now() >= 1; }

    void start(Side& side, const QueryText& text, Run how = Run::inOneGo,
        std::shared_ptr<std::atomic<bool>> prepared = nullptr)
    {
        side.deferred.reset();
        side.run.emplace(request.m_state.detached.launch<RaceSide>(
            [database = request.m_database, connection = side.connection, text, how, budget = budget,
                probeBudget = probeBudget, prepared = std::move(prepared)] {
                return RaceSide{database, connection, runOn(*connection, text, how, prepared)};
            },
            [finish = finish] { finish->notify(); }));
    }

    // Starts `side`, a second plan, or, while another side runs and no core
    // is idle, puts its start off (startDeferred): on a busy machine a
    // second plan beside the first only takes cores from it, and the race
    // ends no sooner. (The probe, on one thread and read for a few
    // milliseconds, and the whole query that tells a CSV file's filter
    // apart start at once: without them the plan is never judged.)
    void startWhenFree(Side& side, const QueryText& text, Run how = Run::inOneGo)
    {
        const bool alone = !limitSide.running() && !wholeSide.running() && !probeSide.running();
        if (!alone && !coreIdle()) {
            side.deferred = Side::Deferred{text, how};
            return;
        }
        start(side, text, how);
    }

    // The starts put off, once a core is idle or no other side runs.
    void startDeferred()
    {
        for (Side* side : {&limitSide, &probeSide, &wholeSide}) {
            if (side->deferred) {
                Side::Deferred deferred = std::move(*side->deferred);
                side->deferred.reset();
                startWhenFree(*side, deferred.text, deferred.how);
            }
        }
    }

    void stop(Side& side)
    {
        side.deferred.reset();
        if (side.running() && !side.run->finished()) {
            if (side.counter)
                (void)side.counter->resize(0);
            request.stopOnItsOwn(*side.run, side.connection);
        }
        if (side.running())
            side.ended = side.stopped = true;
    }

    void stopAll()
    {
        stop(limitSide);
        stop(wholeSide);
        stop(probeSide);
    }

    [[nodiscard]] EngineFailure failureFrom(const Side& side) const
    {
        try {
            (void)side.run->take();
        } catch (const EngineFailure& failure) {
            return failure;
        } catch (const EngineError& error) {
            return request.failureOf(error, FailureContext::data);
        }
        return EngineFailure(errorcode::internalError, "The query ended without rows or an error.");
    }

    // The side's rows once it has ended, or nothing when it failed.
    static std::optional<std::optional<RaceSide>> ended(Side& side)
    {
        if (!side.running() || !side.run->finished())
            return std::nullopt;
        side.ended = true;
        try {
            return std::optional<RaceSide>(side.run->take());
        } catch (...) {
            return std::optional<RaceSide>();
        }
    }

    ResultChunksPtr run()
    {
        if (inOrder)
            start(limitSide, limited);
        if (probing)
            start(probeSide, probe, Run::sleeping, probePrepared);
        else
            start(wholeSide, whole);
        for (;;) {
            waitForAnEnd();
            if (request.m_task->isCancelled()) {
                stopAll();
                throw previewerror::cancelled();
            }
            takeProbe();
            judgeWhenDue();
            if (std::optional<ResultChunksPtr> rows = takeWhole())
                return std::move(*rows);
            const int64_t wholeRows = budget->counted();
            if (!limitSide.started() && (!wholeSide.running() || wholeRows >= limit / 16))
                startWhenFree(limitSide, limited);
            if (std::optional<ResultChunksPtr> rows = takeLimit())
                return std::move(*rows);
            startDeferred();
            failWhenNoneWill();
        }
    }

    void waitForAnEnd()
    {
        // Until the filter is judged the loop looks often: every moment the
        // judgement waits, the whole query waits too.
        const auto poll = judged ? std::chrono::microseconds(1000) : std::chrono::microseconds(200);
        std::unique_lock lock(finish->mutex);
        finish->ended.wait_for(lock, poll, [&] { return finish->count > endsSeen; });
        endsSeen = finish->count;
    }

    // The probe that read the whole file before it found more rows than
    // asked for: the query has no more, and the whole query has them
    // soonest. A probe that failed (the query's own failure) leaves it to
    // the LIMIT.
    void takeProbe()
    {
        if (auto rows = ended(probeSide)) {
            if (*rows && (*rows)->result.int64(0, 0) < probeRows && !wholeSide.started()) {
                (void)budget->resize(wholeQueryRows(limit, expectedColumns));
                start(wholeSide, whole);
            }
            judged = true;
        }
    }

    // How many rows pass, judged once by the first chunks counted, or, over
    // Parquet files, by their having come so late after the probe's query
    // was bound that few can pass (a LIMIT already running is never stopped
    // on that alone).
    void judgeWhenDue()
    {
        const int64_t chunks = judgedBy ? judgedBy->chunks() : 0;
        if (!probeReady && probePrepared->load())
            probeReady = Clock::now();
        const bool rowsLate
            = probing && !judged && chunks < judgedAfterChunks && probeReady && Clock::now() - *probeReady >= probeWait;
        if (!judged && (rowsLate || (chunks > 0 && (chunks >= judgedAfterChunks || judgedBy->counted() / chunks < vectorRows / 16)))) {
            judged = true;
            choosePlan(chunks, rowsLate);
        }
    }

    void choosePlan(int64_t chunks, bool rowsLate)
    {
        const int64_t rowsPerChunk = chunks > 0 ? judgedBy->counted() / chunks : 0;
        // The rows the query keeps in all, from the rows the files hold
        // (over Parquet files their own count, over CSV files an estimate):
        // the LIMIT reads on one thread until it has found the limit, the
        // whole query reads every row on as many threads as there are parts
        // of the files (up to the cores) and makes every row that passes.
        // Up to half (a quarter) the rows those threads read while the LIMIT
        // finds one it is the faster plan (clearly). Otherwise by the rows
        // per chunk alone.
        bool fewInAll = rowsPerChunk < vectorRows / 4;
        bool hardlyAny = rowsPerChunk < vectorRows / 16;
        // (Most rows pass: the LIMIT's plan whatever the files hold.)
        const std::optional<FileRows> held = !fewInAll ? std::nullopt
            : probing                                  ? request.parquetSize()
            : files == FileReading::csvText            ? request.csvSize()
                                                       : std::nullopt;
        if (held) {
            const int64_t kept = rowsPerChunk * held->rows / vectorRows;
            const int64_t threads = std::clamp<int64_t>(held->parts, 1, hardwareThreads());
            fewInAll = 2 * kept <= threads * limit;
            hardlyAny = 4 * kept <= threads * limit;
        }
        if (rowsLate && chunks < judgedAfterChunks) {
            fewInAll = true;
            hardlyAny = false;
        }
        if (!fewInAll) {
            // The LIMIT's plan. A whole query running beside it may keep a
            // few more rows, so that it ends soon where the rows that pass
            // are only near the file's start, or fails; with no core idle it
            // stops at once, leaving the LIMIT what cores there are.
            if (wholeSide.running() && !coreIdle())
                stop(wholeSide);
            else if (wholeSide.running())
                (void)budget->resize(std::min<int64_t>(limit, budget->counted() + limit / 16));
        } else if (probing || hardlyAny) {
            stop(probeSide);
            const bool mayKeepMore = budget->resize(wholeQueryRows(limit, expectedColumns));
            // The LIMIT stopped first: the whole query then starts alone.
            if (mayKeepMore && hardlyAny)
                stop(limitSide);
            if (!wholeSide.started())
                startWhenFree(wholeSide, whole);
        }
    }

    // The whole query: all the rows, of which the first are taken.
    std::optional<ResultChunksPtr> takeWhole()
    {
        auto rows = ended(wholeSide);
        if (!rows)
            return std::nullopt;
        if (*rows) {
            stopAll();
            return request.keepRows(std::move((*rows)->result), (*rows)->connection, expectedColumns,
                FailureContext::data, uint64_t(limit));
        }
        // The LIMIT stopped for a selective filter had more to find: it runs
        // again, here. Otherwise the LIMIT decides: the query has more rows,
        // or fails past the rows the LIMIT reads, or fails for the LIMIT too.
        if (limitSide.stopped && budget->exceeded()) {
            stopAll();
            return request.fetch(limited, expectedColumns, FailureContext::data);
        }
        if (limitSide.stopped)
            throw failureFrom(wholeSide);
        return std::nullopt;
    }

    std::optional<ResultChunksPtr> takeLimit()
    {
        auto rows = ended(limitSide);
        if (!rows || !*rows)
            return std::nullopt;
        stopAll();
        return request.keepRows(std::move((*rows)->result), (*rows)->connection, expectedColumns, FailureContext::data);
    }

    // Neither has the rows, and neither will: the failure that says why.
    void failWhenNoneWill() const
    {
        if (limitSide.ended && !wholeSide.running() && !probeSide.running()) {
            if (!limitSide.stopped && (!wholeSide.run || wholeSide.stopped || budget->exceeded()))
                throw failureFrom(limitSide);
            throw failureFrom(wholeSide.run ? wholeSide : limitSide);
        }
    }
};

ResultChunksPtr Request::raceFirstRows(const QueryText& query, const QueryText& limited, int64_t limit,
    RowArrival arrival, FileReading files, std::optional<uint64_t> expectedColumns) const
{
    // Two plans of the same rows, run at once on one database: the LIMIT
    // (DuckDB reads it on one thread and stops at the last row wanted, the
    // fastest plan when most rows pass) and the whole query on every core
    // within a row budget (the fastest plan when few rows pass: it ends with
    // all of them, or fails as soon as there are more than it may keep; see
    // wholeQueryRows). The first to end with the rows wins and the other is
    // interrupted. Both keep the rows in the query's order (DuckDB preserves
    // it in a materialized result and under LIMIT), so the first rows of
    // either are the same rows. Each side has a connection of its own: the
    // request's stays free for what it runs next, and a side that lost (or
    // every side, on a cancel) is interrupted until it ends (stopOnItsOwn)
    // while the rows go to the user.
    //
    // Over rows read in their order (a filter of a file's rows) the LIMIT
    // starts at once. Beside it, over Parquet files, a probe: the query's
    // rows counted without its columns (DuckDB then reads only what the
    // filters read); over other files (a CSV file is parsed whole whatever is
    // read of it) the whole query itself. The rows per chunk of the first
    // chunks counted tell how many of the file's rows pass, and with them
    // the plan. Where most pass it is the LIMIT's: the probe goes on only to
    // tell whether the query has fewer rows than asked for, for which the
    // whole query then runs after all (the LIMIT would read to the file's end
    // on one thread), and a whole query already running may keep only a few
    // more rows, so that it ends soon (rows that pass only near the file's
    // start) or fails. A whole query started beside the LIMIT decodes every
    // column of a row group on each core before a row comes, and takes the
    // processor from the LIMIT that is to win (1.8-2.0 times DuckDB's LIMIT
    // at load 18-27); decoding the first pages of all the columns is the
    // most of a LIMIT's time when most rows pass (12 of 16 ms for ten
    // million rows of Parquet), so nothing either plan makes tells the
    // filter apart before that, while the probe's chunks come first. Where
    // few pass (in all: the share that passes of the rows the files hold,
    // against the rows the cores read while the LIMIT finds its own), the
    // whole query starts (or goes on) with more rows to keep
    // (wholeQueryRows), and where hardly any the LIMIT stops, leaving the
    // whole query every core: should it have more rows than it may keep
    // after all, the LIMIT runs again alone.
    //
    // Otherwise (a filter after a sort or a join, a user's query) the whole
    // query starts at once and the LIMIT once the whole query has made a
    // sixteenth of the rows asked for: such a LIMIT first makes (and sorts)
    // every row before it, work a selective filter's whole query would share
    // its cores with to the end.
    checkCancelled();
    requirePreparableQuery(query.sql);
    FirstRowsRace race(*this, query, limited, limit, arrival, files, expectedColumns);
    return race.run();
}

std::optional<FileRows> Request::parquetSize() const
{
    return filesRows(m_files, [this](const std::string& file) -> std::optional<FileRows> {
        const std::optional<uint64_t> version = CLocalFlowSource("", file).contentFingerprint();
        if (!version)
            return std::nullopt;
        if (std::optional<FileRows> known = m_state.parquetSizes.find(file, *version))
            return known;
        FileRows size;
        try {
            const DuckResult result = m_connection->query(
                "SELECT num_rows, num_row_groups FROM parquet_file_metadata(" + quoteFilePath(file) + ")");
            if (result.rowCount() != 1 || result.isNull(0, 0) || result.isNull(1, 0))
                return std::nullopt;
            size = FileRows{result.int64(0, 0), result.int64(1, 0)};
        } catch (const EngineError&) {
            return std::nullopt;
        } catch (const EngineFailure&) {
            return std::nullopt;
        }
        m_state.parquetSizes.store(file, *version, size);
        return size;
    });
}

std::optional<FileRows> Request::csvSize() const { return filesRows(m_files, csvFileRows); }

std::string Request::timeZoneOf(const DuckConnection& connection) const
{
    try {
        const DuckResult result = connection.query("SELECT current_setting('TimeZone')");
        return result.rowCount() == 1 ? result.text(0, 0).value_or("UTC") : "UTC";
    } catch (const EngineError& error) {
        throw failureOf(error, FailureContext::data);
    }
}

DuckResult Request::run(const DuckPreparedStatement& prepared, bool streaming, FailureContext context) const
{
    try {
        const DuckPendingResult pending(prepared, streaming);
        // DuckDB forgets an interrupt that comes before its query starts: a
        // cancel from before this point interrupts the query here, a later
        // one reaches the query that has now started. The pending query is
        // always executed to its end, even when cancelled: DuckDB may already
        // have given its tasks to its worker threads, and they must finish
        // before the connection can go.
        if (m_task->isCancelled())
            m_connection->interrupt();
        return pending.execute();
    } catch (const EngineError& error) {
        throw failureOf(error, context);
    }
}

void Request::execute(const QueryText& statement) const
{
    checkCancelled();
    requirePreparableQuery(statement.sql);
    DuckPreparedStatement prepared;
    try {
        prepared = DuckPreparedStatement(*m_connection, statement.sql);
    } catch (const EngineError& error) {
        throw failureOf(error, FailureContext::data);
    }
    bindOrFail(prepared, statement.parameters);
    (void)run(prepared, false, FailureContext::data);
    checkCancelled();
}

void Request::stream(const QueryText& query,
    const std::function<void(duckdb_data_chunk chunk, duckdb_arrow_options options)>& each) const
{
    DuckArrowOptions options;
    streamChunks(
        query, [&](const DuckResult& result) { options = result.arrowOptions(); },
        [&](DuckDataChunk chunk) { each(chunk.get(), options.get()); });
}

CountedRows Request::countedRows(const QueryText& query, int64_t limit, std::optional<uint64_t> expectedColumns) const
{
    const uint64_t wanted = uint64_t(std::max<int64_t>(limit, 0));
    std::vector<std::string> names;
    std::vector<DuckLogicalType> types;
    DuckArrowOptions options;
    std::vector<DuckDataChunk> kept;
    uint64_t keptRows = 0;
    uint64_t total = 0;
    streamChunks(
        query,
        [&](const DuckResult& result) {
            // The result's columns, as fetch() reads them.
            if (expectedColumns)
                requireColumnCount(result.columnCount(), *expectedColumns);
            for (uint64_t i = 0; i < result.columnCount(); ++i) {
                names.push_back(result.columnName(i));
                types.push_back(result.columnLogicalType(i));
            }
            options = result.arrowOptions();
        },
        [&](DuckDataChunk chunk) {
            const uint64_t size = duckdb_data_chunk_get_size(chunk.get());
            total += size;
            if (keptRows >= wanted)
                return;
            const uint64_t take = std::min(size, wanted - keptRows);
            if (take < size)
                duckdb_data_chunk_set_size(chunk.get(), take);
            keptRows += take;
            kept.push_back(std::move(chunk));
        });
    try {
        // After the stream: the time zone is asked of the same connection.
        DuckCellText texts = cellTexts(types, *m_connection);
        return {ResultChunks::keepFetched(std::move(names), std::move(types), std::move(options), std::move(kept),
                    std::move(texts), keepAliveOf(m_connection)),
            total};
    } catch (const EngineError& error) {
        throw failureOf(error, FailureContext::data);
    }
}

void Request::streamChunks(const QueryText& query, const std::function<void(const DuckResult& result)>& started,
    const std::function<void(DuckDataChunk chunk)>& each) const
{
    const DuckPreparedStatement prepared = prepare(query, FailureContext::data);
    DuckResult result = run(prepared, true, FailureContext::data);
    // A streaming query still runs on DuckDB's worker threads when its
    // reader stops early (a write failed, a cancel, a value refused): its
    // tasks read the prepared plan, which goes with the connection, so the
    // query is interrupted and read to its end before either may go.
    const auto stopQuery = [&] {
        m_connection->interrupt();
        try {
            while (result.fetchChunk()) {
            }
        } catch (const EngineError&) {
            // The interrupt itself.
        }
    };
    try {
        started(result);
        for (;;) {
            checkCancelled();
            DuckDataChunk chunk = result.fetchChunk();
            if (!chunk)
                break;
            if (duckdb_data_chunk_get_size(chunk.get()) > 0)
                each(std::move(chunk));
        }
    } catch (const EngineError& error) {
        stopQuery();
        throw failureOf(error, FailureContext::data);
    } catch (...) {
        stopQuery();
        throw;
    }
}

std::shared_ptr<const CSchema> Request::schemaOf(const QueryText& query, std::optional<uint64_t> expectedColumns) const
{
    const DuckPreparedStatement prepared = prepare(query, FailureContext::schema);
    if (expectedColumns)
        requireColumnCount(prepared.columnCount(), *expectedColumns);
    return schemaOfColumns(prepared);
}

int64_t Request::scalar(const QueryText& query, FailureContext context) const
{
    ResultChunksPtr rows = fetch(query, 1, context);
    const CAnyDBValue value = rows->value(0, 0);
    return value.isNull() ? 0 : value.getBigInt();
}

// --- The engine.

CPreviewEngine::CPreviewEngine(std::string prefetchCacheFolder, std::string checkpointsFolder,
    std::shared_ptr<const RemoteConnectors> connectors)
    : m_state(std::make_shared<State>(std::move(prefetchCacheFolder), std::move(checkpointsFolder), std::move(connectors)))
{
}

const std::string& CPreviewEngine::prefetchCacheFolder() const noexcept { return m_state->prefetchCacheFolder; }

const std::string& CPreviewEngine::checkpointsFolder() const noexcept { return m_state->checkpointsFolder; }

void CPreviewEngine::State::openSpareExportDatabase()
{
    if (!exportsExpected || !exportDatabases.reserveSpare())
        return;
    const auto make = [this] {
        try {
            exportDatabases.makeSpare();
        } catch (const EngineFailure&) {
            // The export opens its own database, and says why it cannot.
        }
        return true;
    };
    try {
        // Abandoned at once: it ends by itself, before the state goes.
        (void)detached.launch<bool>(make);
    } catch (const std::exception&) {
        // No thread for it: made here.
        (void)make();
    }
}

bool QueryDatabases::reserveSpare()
{
    std::lock_guard lock(m_mutex);
    if (m_spare || m_makingSpare)
        return false;
    m_makingSpare = true;
    return true;
}

void QueryDatabases::makeSpare()
{
    std::unique_ptr<RestrictedDatabase::Opened> spare;
    try {
        spare = std::make_unique<RestrictedDatabase::Opened>();
    } catch (...) {
        {
            std::lock_guard lock(m_mutex);
            m_makingSpare = false;
        }
        m_spareMade.notify_all();
        throw;
    }
    {
        std::lock_guard lock(m_mutex);
        m_spare = std::move(spare);
        m_makingSpare = false;
    }
    m_spareMade.notify_all();
}

bool QueryDatabases::hasSpare()
{
    std::lock_guard lock(m_mutex);
    return m_spare || m_makingSpare;
}

std::unique_ptr<RestrictedDatabase::Opened> QueryDatabases::takeSpare()
{
    std::unique_lock lock(m_mutex);
    // One being made is nearer its end than a new one.
    m_spareMade.wait(lock, [&] { return !m_makingSpare; });
    return std::move(m_spare);
}

void QueryDatabases::setMemoryLimit(uint64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_limits.memoryBytes = bytes;
    m_recent.clear();
}

DatabaseLimits QueryDatabases::limits()
{
    std::lock_guard lock(m_mutex);
    return m_limits;
}

void QueryDatabases::setSpillLimit(uint64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_limits.spillBytes = bytes;
    m_recent.clear();
}

namespace {

// Every database that runs the engine's queries holds to its limits: those
// of previews, of the work the user does not wait on (value counts,
// profiles, charts), of exports, and those that make the Parquet copies of
// sheets and Arrow files. (The private one that writes checkpoints stores
// rows the engine holds already, and has no folder of its own to spill to.)
void limitEveryDatabase(CPreviewEngine::State& state, const std::function<void(QueryDatabases&)>& set)
{
    for (QueryDatabases* databases : {&state.databases, &state.backgroundDatabases, &state.exportDatabases})
        set(*databases);
    state.copies.setLimits(state.databases.limits());
}

} // namespace

void CPreviewEngine::SetQueryMemoryLimit(uint64_t bytes)
{
    limitEveryDatabase(*m_state, [bytes](QueryDatabases& databases) { databases.setMemoryLimit(bytes); });
}

void CPreviewEngine::SetQuerySpillLimit(uint64_t bytes)
{
    limitEveryDatabase(*m_state, [bytes](QueryDatabases& databases) { databases.setSpillLimit(bytes); });
}

void CPreviewEngine::SetIdleCores(std::function<int64_t()> count) { m_state->idleCores.set(std::move(count)); }

void CPreviewEngine::SetDiskCaching(bool on) { m_state->diskCaching = on; }

bool CPreviewEngine::diskCaching() const { return m_state->diskCaching; }

int64_t CPreviewEngine::GetActiveTaskCount() const { return m_state->tasks.activeCount(); }

void CPreviewEngine::CancelAllTasks() const { m_state->tasks.cancelAll(); }

void CPreviewEngine::ExpectExports() const { m_state->exportsExpected = true; }

bool CPreviewEngine::HasExportDatabaseAhead() const { return m_state->exportDatabases.hasSpare(); }

void CPreviewEngine::CancelTasksForFrame(const std::string& frameId) const { m_state->tasks.cancelFrame(frameId); }

void CPreviewEngine::CancelCall(const std::string& callId) const { m_state->tasks.cancelCall(callId); }

void CPreviewEngine::invalidateAllCaches() const
{
    m_state->csvLayouts->clear();
    m_state->sourceColumns->clear();
    m_state->parquetSizes.clear();
    m_state->copies.clear();
    m_state->dropCaches([](const std::string&, const std::vector<uint64_t>&, const std::vector<std::string>&) {
        return true;
    });
    // Files of earlier runs: only those this engine names (hexadecimal
    // digits and a dash, ".parquet"), never anything else in the folders.
    std::error_code ignored;
    for (const std::string& folder : {m_state->checkpointsFolder, m_state->prefetchCacheFolder}) {
        for (std::filesystem::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
            const std::string name = it->path().filename().string();
            // Checkpoints and Parquet copies end in ".parquet", UTF-8 copies in ".csv".
            const size_t suffix = name.ends_with(".parquet") ? 8 : name.ends_with(".csv") ? 4 : 0;
            const bool ours = suffix && name.size() > suffix
                && std::all_of(name.begin(), name.end() - std::ptrdiff_t(suffix),
                    [](char c) { return std::isxdigit(uint8_t(c)) || c == '-'; });
            if (ours && it->is_regular_file(ignored))
                std::filesystem::remove(it->path(), ignored);
        }
    }
}

void CPreviewEngine::invalidateLocalSource(const CLocalFlowSource& source) const
{
    const std::string& path = source.path();
    m_state->csvLayouts->forget(path);
    m_state->sourceColumns->forget(path);
    m_state->parquetSizes.forget(path);
    m_state->copies.forget(path);
    m_state->dropCaches([&](const std::string&, const std::vector<uint64_t>&, const std::vector<std::string>& files) {
        return std::find(files.begin(), files.end(), path) != files.end();
    });
}

// A query given as SQL may call the catalogue's functions, as user SQL does.
COutcome<std::shared_ptr<CMaterializedFrame>> CPreviewEngine::previewQuery(const CQueryRequest& request, int32_t limit) const
{
    return guarded<std::shared_ptr<CMaterializedFrame>>([&] {
        Request run(*m_state, request.frameId, request.files);
        run.defineCatalogueFunctions();
        // The query as given must prepare on its own (one SELECT) before it is wrapped.
        (void)run.prepare({request.sql, {}}, FailureContext::schema);
        return std::make_shared<CMaterializedFrame>(run.firstRows({request.sql, {}}, {limit}, std::nullopt));
    });
}

COutcome<CArrowStreamResultHandle> CPreviewEngine::previewQueryAsArrow(const CQueryRequest& request, int64_t offset,
    int64_t limit) const
{
    return guarded<CArrowStreamResultHandle>([&] {
        Request run(*m_state, request.frameId, request.files);
        run.defineCatalogueFunctions();
        return makeStreamResult(run.firstRows({request.sql, {}}, {limit, offset}, std::nullopt));
    });
}

std::vector<uint8_t> ipcBytesOf(const ResultChunks& rows)
{
    ArrowSchemaOwner schema;
    rows.exportSchema(schema.resetAndGet());
    ArrowIPCStreamWriter writer(*schema.get());
    for (uint64_t i = 0;; ++i) {
        ArrowArrayOwner batch;
        if (!rows.exportChunk(i, batch.resetAndGet()))
            break;
        writer.writeBatch(*batch.get());
    }
    return writer.finish();
}

CArrowIPCResultHandle ipcResultOf(const ResultChunks& rows)
{
    try {
        return CArrowIPCResultHandle(CreateArrowIPCResult(ipcBytesOf(rows)));
    } catch (const std::runtime_error& error) {
        throw EngineFailure(errorcode::arrowConversionFailed, error.what());
    }
}

COutcome<CArrowIPCResultHandle> CPreviewEngine::previewQueryAsArrowIPC(const CQueryRequest& request, int64_t limit) const
{
    return guarded<CArrowIPCResultHandle>([&] {
        Request run(*m_state, request.frameId, request.files);
        run.defineCatalogueFunctions();
        return ipcResultOf(*run.firstRows({request.sql, {}}, {limit}, std::nullopt));
    });
}

COutcome<std::shared_ptr<const CSchema>> CPreviewEngine::getQuerySchema(const CQueryRequest& request) const
{
    return guarded<std::shared_ptr<const CSchema>>([&] {
        Request run(*m_state, request.frameId, request.files);
        run.defineCatalogueFunctions();
        return run.schemaOf({request.sql, {}});
    });
}

COutcome<CFrameShape> CPreviewEngine::getQueryShape(const CQueryRequest& request) const
{
    return guarded<CFrameShape>([&] {
        Request run(*m_state, request.frameId, request.files);
        run.defineCatalogueFunctions();
        const std::shared_ptr<const CSchema> schema = run.schemaOf({request.sql, {}});
        const int64_t rows = run.scalar({wrapQuery(request.sql, "count(*)"), {}}, FailureContext::data);
        return CFrameShape{rows, static_cast<int64_t>(schema->items().size())};
    });
}

} // namespace cvorn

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
#include "CVornCore/Sql/RestrictedDatabase.h"
#include "Support/EngineCalls.h"

#include "Connectors/RemoteTableFunction.h"

#include "ParquetWriter.h"
#include "ResultChunks.h"
#include "TaskRegistry.h"

#include <atomic>
#include <functional>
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
};

// Which generic code a DuckDB failure gets when nothing more specific fits.
enum class FailureContext { schema, data };

// A database queries run on: in-memory, able to read exactly the listed
// files and nothing else, and remote tables through the remote table
// function, which reads the tables that `remoteTables` lists for the
// connection running the query.
struct QueryDatabase {
    std::unique_ptr<RestrictedDatabase> restricted;
    std::shared_ptr<RemoteTableRegistry> remoteTables;

    [[nodiscard]] const DuckDatabase& database() const noexcept { return restricted->database(); }
};

// The query databases, opened per set of files, the most recent few kept.
// Thread-safe.
class QueryDatabases {
public:
    [[nodiscard]] std::shared_ptr<const QueryDatabase> open(std::vector<std::string> files);

private:
    std::mutex m_mutex;
    std::list<std::pair<std::string, std::shared_ptr<const QueryDatabase>>> m_recent;
};

// Opens one such database, which may also write inside `writableFolders`;
// throws EngineFailure. (QueryDatabase.cpp)
[[nodiscard]] std::shared_ptr<const QueryDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders = {});

struct CPreviewEngine::State {
    State(std::string prefetch, std::string checkpoints);

    std::string prefetchCacheFolder;
    std::string checkpointsFolder;
    std::atomic<bool> diskCaching{true};
    TaskRegistry tasks;
    QueryDatabases databases;
    ParquetWriter parquet;
    CsvLayoutCache csvLayouts;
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

    [[nodiscard]] ResultChunksPtr cachedPreview(const std::string& key);
    void keepPreview(CachedPreview preview);
    void dropCaches(const std::function<bool(const std::string& frameId, const std::vector<uint64_t>& contentKeys,
            const std::vector<std::string>& files)>& matches);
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
    // inside `writableFolder`: a new database, never a shared one) and the
    // request's connection.
    void open(const std::vector<std::string>& files, const std::string& writableFolder = {});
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
    // Throws EngineFailure (cancelled) when the task was cancelled.
    void checkCancelled() const;

    // Prepares `query` (binding everything, running nothing) and checks that
    // it is one SELECT.
    [[nodiscard]] DuckPreparedStatement prepare(const QueryText& query, FailureContext context) const;
    // Runs `query` and keeps all its rows (see ResultChunks::read, which
    // checks them against `expectedColumns` when given).
    [[nodiscard]] ResultChunksPtr fetch(const QueryText& query, std::optional<uint64_t> expectedColumns, bool withText,
        FailureContext context) const;
    // The same for a statement prepare() made.
    [[nodiscard]] ResultChunksPtr fetch(const DuckPreparedStatement& prepared, std::optional<uint64_t> expectedColumns,
        bool withText, FailureContext context) const;
    // The columns of a prepared `query`, DuckDB's; with `expectedColumns`, a
    // query of another number of columns fails (requireColumnCount).
    [[nodiscard]] std::shared_ptr<const CSchema> schemaOf(const QueryText& query,
        std::optional<uint64_t> expectedColumns = std::nullopt) const;
    // The single BIGINT of `query`'s first row.
    [[nodiscard]] int64_t scalar(const QueryText& query, FailureContext context) const;
    // Runs one statement that is not a SELECT (a COPY this engine wrote);
    // throws EngineFailure.
    void execute(const QueryText& statement) const;
    // Runs `query` as a streaming query and hands `each` its chunks in
    // order, with the result's Arrow options; throws EngineFailure.
    void stream(const QueryText& query,
        const std::function<void(duckdb_data_chunk chunk, duckdb_arrow_options options)>& each) const;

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

    // Starts `prepared` (streaming or not) and executes it, so that a cancel
    // from before the start still interrupts it.
    [[nodiscard]] DuckResult run(const DuckPreparedStatement& prepared, bool streaming, FailureContext context) const;
};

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

#pragma once
// One frame request: the frame with its longest checkpointed prefix read
// from Parquet, the request (task, database restricted to the frame's files,
// connection), the copies of its sources, the remote tables it reads
// (attached to its own connection) and the frame's compiled query. The
// previews, the exports and the analyses run their queries through it, so
// all reuse checkpoints and are cancelled by frame alike. Not shared between
// threads.

#include "CVornCore/Records/CExternalCredentials.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Sql/CompiledFrameQuery.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"

#include "Remote/RemoteTableFunction.h"

#include "EngineState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

// How a frame request runs.
struct FrameRunOptions {
    // How many of the frame's first rows the request reads, when it reads no
    // more: a limit the remote query may carry. Such a request also reads a
    // new CSV file's layout and its first rows in one pass.
    std::optional<uint64_t> rowsWanted;
    // With a folder, the request's database may write inside it.
    std::string writableFolder;
    // An export task (CancelExportsForFrame), as is every run that writes.
    bool exportTask = false;
    // Only the frame's columns are asked for: the segments of a long
    // pipeline are stored without their rows.
    bool columnsOnly = false;
    // A new CSV file's layout is detected before the rows are read, even for
    // a request of the first rows.
    bool detectBeforeReading = false;
    // The writable folder outlives the run (an export's staging folder): its
    // database is kept for the next run that writes there.
    bool keepWritableDatabase = false;
    // Work the user is not waiting on (a profile's cases): its queries run in
    // a database whose threads yield the processor to the user's previews.
    bool background = false;
    // The request reads rows at once: the result names the columns of a
    // frame that is its source alone (FrameQueryCompiler::setColumnsFromRun).
    bool columnsFromRun = false;
};

struct FrameRun {
    // First: the task is registered before anything else runs, so that a
    // cancel reaches every stage.
    Request request;
    CFlowDataFrame frame;
    SourceCopyMap copies;
    std::shared_ptr<const RemoteTableSet> remoteTables;
    std::optional<RemoteTableScope> remoteScope;
    CompiledFrameQuery compiled;
    // The temporary tables holding the segments of a long pipeline
    // (FrameQueryCompiler), dropped when the run ends.
    std::vector<std::string> segmentTables;
    // Whether the query may hold SQL a user wrote (QueryText::userText).
    bool userText = true;

    // Throws EngineFailure: the frame does not compile, a remote table it
    // reads cannot be reached, or the request was cancelled.
    FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original, const CExternalCredentials& credentials,
        const FrameRunOptions& options = {});
    // `keys` are the original's content keys (or none: no checkpoint is read).
    FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original, const CExternalCredentials& credentials,
        const std::vector<uint64_t>& keys, const FrameRunOptions& options = {});
    ~FrameRun();
    FrameRun(const FrameRun&) = delete;
    FrameRun& operator=(const FrameRun&) = delete;

    // SELECT `select` FROM (the frame's query) `tail`, with its parameters.
    [[nodiscard]] QueryText wrapped(const std::string& select, const std::string& tail) const;
    [[nodiscard]] uint64_t columnCount() const { return compiled.columns.size(); }
    // Rows [offset, offset + limit) of the frame (Request::firstRows). A
    // first look's columns are DuckDB's to find (the compiler left them
    // unknown).
    [[nodiscard]] ResultChunksPtr rows(int64_t limit, int64_t offset = 0) const;
    // The frame's first `limit` rows and the number of all its rows, from
    // one streamed run (Request::countedRows).
    [[nodiscard]] CountedRows countedRows(int64_t limit) const;
    // Whether the query leaves the detection of a CSV file's layout to the
    // reader (its columns are not known before it runs).
    [[nodiscard]] bool detectsWhileReading() const { return compiled.columns.empty() && !compiled.columnsFromRun; }

private:
    // `keys`: the original's content keys, or null to compute them.
    FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original, const CExternalCredentials& credentials,
        const std::vector<uint64_t>* keys, const FrameRunOptions& options);
};

} // namespace cvorn

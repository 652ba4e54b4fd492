// The frame operations of CPreviewEngine: a frame's record tree compiled into
// one query (FrameQueryCompiler), run on a database restricted to the
// frame's files, with checkpoints and cached previews in between.

#include "CVornCore/Preview/CPreviewEngine.h"

#include "CVornCore/CCustomColumnTransform.h"
#include "CVornCore/CJoinedFrameFlowSource.h"
#include "CVornCore/CUnionedFrameFlowSource.h"
#include "CVornCore/CUserProvidedQuerySource.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/FrameQueryRunner.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/StableHash.h"

#include "ChunkStream.h"
#include "EngineErrors.h"
#include "EngineState.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace cvorn {

namespace {

// --- What a frame reads, and the keys of its content.

void walkFrames(const CFlowDataFrame& frame, std::set<const CFlowDataFrame*>& seen,
    const std::function<void(const CFlowDataFrame&)>& visit, int depth)
{
    if (depth > FrameQueryCompiler::maximumFrameDepth || !seen.insert(&frame).second)
        return;
    visit(frame);
    const CAnyFlowSource& source = frame.source();
    if (const auto* joined = source.as<CJoinedFrameFlowSource>()) {
        walkFrames(*joined->frame1(), seen, visit, depth + 1);
        walkFrames(*joined->frame2(), seen, visit, depth + 1);
    } else if (const auto* unioned = source.as<CUnionedFrameFlowSource>()) {
        walkFrames(*unioned->frame1(), seen, visit, depth + 1);
        walkFrames(*unioned->frame2(), seen, visit, depth + 1);
    } else if (const auto* query = source.as<CUserProvidedQuerySource>()) {
        for (const auto& referenced : query->referencedFrames())
            walkFrames(*referenced, seen, visit, depth + 1);
    }
}

// The frame's content: its record hash, the size and modification time of
// every local file it reads, and for remote tables this process's salt (their
// rows cannot be fingerprinted, so no other run may reuse them). Nothing when
// a local file cannot be examined.
std::optional<uint64_t> contentKey(const CFlowDataFrame& frame, uint64_t salt)
{
    uint64_t key = frame.hash();
    bool usable = true;
    bool remote = false;
    std::set<const CFlowDataFrame*> seen;
    walkFrames(frame, seen, [&](const CFlowDataFrame& each) {
        const CAnyFlowSource& source = each.source();
        if (source.supportsContentFingerprint()) {
            if (const auto fingerprint = source.contentFingerprint())
                stablehash::combine(key, *fingerprint);
            else
                usable = false;
        }
        if (!source.InternalTableName().empty())
            remote = true;
    }, 0);
    if (!usable)
        return std::nullopt;
    if (remote)
        stablehash::combine(key, salt);
    return key;
}

std::string hex(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

CFlowDataFrame prefixOf(const CFlowDataFrame& frame, size_t steps)
{
    std::vector<CAnyTransform> transforms(frame.transforms().begin(), frame.transforms().begin() + std::ptrdiff_t(steps));
    return CFlowDataFrame(frame.id(), frame.name(), frame.source(), std::move(transforms));
}

std::string checkpointPath(const CPreviewEngine::State& state, uint64_t key)
{
    return (std::filesystem::path(state.checkpointsFolder) / (hex(key) + ".parquet")).string();
}

// The keys of the frame and of every prefix of its pipeline (for invalidation).
std::vector<uint64_t> pipelineKeys(const CFlowDataFrame& frame, uint64_t salt)
{
    std::vector<uint64_t> keys;
    for (size_t steps = 0; steps <= frame.transforms().size(); ++steps) {
        if (const auto key = contentKey(prefixOf(frame, steps), salt))
            keys.push_back(*key);
    }
    return keys;
}

// The frame with its longest checkpointed prefix read from the checkpoint's
// Parquet file, or the frame itself.
CFlowDataFrame withCheckpoint(const CPreviewEngine::State& state, const CFlowDataFrame& frame)
{
    if (state.checkpointsFolder.empty())
        return frame;
    std::error_code ignored;
    for (size_t steps = frame.transforms().size() + 1; steps-- > 0;) {
        const auto key = contentKey(prefixOf(frame, steps), state.sessionSalt);
        if (!key)
            return frame;
        const std::string path = checkpointPath(state, *key);
        if (!std::filesystem::is_regular_file(path, ignored))
            continue;
        std::vector<CAnyTransform> rest(frame.transforms().begin() + std::ptrdiff_t(steps), frame.transforms().end());
        return CFlowDataFrame(frame.id(), frame.name(), CAnyFlowSource(CLocalFlowSource("checkpoint-" + hex(*key), path)),
            std::move(rest));
    }
    return frame;
}

std::vector<std::string> localFiles(const CFlowDataFrame& frame)
{
    return frameSourcePaths(frame);
}

// --- Running a frame.

// One frame request: the checkpointed frame, its database and task, and its
// compiled query.
struct FrameRun {
    CFlowDataFrame frame;
    Request request;
    CompiledFrameQuery compiled;

    FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original)
        : frame(withCheckpoint(state, original))
        , request(state, original.id(), localFiles(frame))
    {
        try {
            compiled = FrameQueryCompiler(request.connection(), &state.csvLayouts).compile(frame);
        } catch (const EngineFailure&) {
            request.checkCancelled();
            throw;
        }
        request.checkCancelled();
        if (!compiled.remoteTables.empty())
            throw EngineFailure(errorcode::connectionRemoteTableMissing,
                "The frame reads a remote table that has not been loaded.", {{"table", compiled.remoteTables.front()}});
        const CompiledFrameQuery query = compiled;
        request.refineFailures([query](const EngineError& error) { return engineFailureFrom(error, query); });
    }

    [[nodiscard]] QueryText wrapped(const std::string& select, const std::string& tail) const
    {
        return {wrapQuery(compiled.sql, select, tail), compiled.parameters};
    }
    [[nodiscard]] uint64_t columnCount() const { return compiled.columns.size(); }
};

std::string limitTail(int64_t limit, int64_t offset = 0)
{
    std::string tail = "LIMIT " + std::to_string(std::max<int64_t>(limit, 0));
    if (offset > 0)
        tail += " OFFSET " + std::to_string(offset);
    return tail;
}

// The rows of the frame's first `limit` rows, through the preview caches
// when `cache` is set.
ResultChunksPtr previewRows(CPreviewEngine::State& state, const CFlowDataFrame& frame, int32_t limit, bool cache)
{
    const std::optional<uint64_t> key = cache ? contentKey(frame, state.sessionSalt) : std::nullopt;
    const std::string cacheKey = key ? hex(*key) + "-" + std::to_string(limit) : std::string();
    if (key) {
        if (ResultChunksPtr rows = state.cachedPreview(cacheKey))
            return rows;
    }
    const bool onDisk = key && state.diskCaching && !state.prefetchCacheFolder.empty();
    const std::string diskPath = onDisk
        ? (std::filesystem::path(state.prefetchCacheFolder) / (cacheKey + ".parquet")).string()
        : std::string();
    std::error_code ignored;
    ResultChunksPtr rows;
    if (onDisk && std::filesystem::is_regular_file(diskPath, ignored)) {
        Request read(state, frame.id(), {diskPath});
        const QueryText query{"SELECT * FROM read_parquet(" + quoteLiteral(diskPath) + ")", {}};
        const auto schema = read.schemaOf(query);
        rows = read.fetch(query, schema->items().size(), false, FailureContext::data);
    } else {
        FrameRun run(state, frame);
        rows = run.request.fetch(run.wrapped("*", limitTail(limit)), run.columnCount(), false, FailureContext::data);
        if (onDisk && state.parquet.write(*rows, diskPath)) {
            std::lock_guard lock(state.cacheMutex);
            state.writtenFiles.push_back({diskPath, frame.id(), pipelineKeys(frame, state.sessionSalt), localFiles(frame)});
        }
    }
    if (key)
        state.keepPreview({cacheKey, frame.id(), pipelineKeys(frame, state.sessionSalt), localFiles(frame), rows});
    return rows;
}

// Writes the checkpoint of the frame's first `steps` steps unless it exists.
void writeCheckpoint(CPreviewEngine::State& state, const CFlowDataFrame& frame, size_t steps)
{
    if (state.checkpointsFolder.empty())
        return;
    const CFlowDataFrame prefix = prefixOf(frame, steps);
    const auto key = contentKey(prefix, state.sessionSalt);
    if (!key)
        return;
    const std::string path = checkpointPath(state, *key);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored))
        return;
    FrameRun run(state, prefix);
    const ResultChunksPtr rows = run.request.fetch(run.wrapped("*", {}), run.columnCount(), false, FailureContext::data);
    if (state.parquet.write(*rows, path)) {
        std::lock_guard lock(state.cacheMutex);
        state.writtenFiles.push_back({path, frame.id(), pipelineKeys(prefix, state.sessionSalt), localFiles(prefix)});
    }
}

bool readsParquetDirectly(const CFlowDataFrame& frame)
{
    const auto* local = frame.source().as<CLocalFlowSource>();
    if (!local)
        return false;
    const std::string extension = std::filesystem::path(local->path()).extension().string();
    return extension == ".parquet" || extension == ".PARQUET";
}

} // namespace

COutcome<std::shared_ptr<CMaterializedFrame>> CPreviewEngine::previewFrame(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials&) const
{
    return guarded<std::shared_ptr<CMaterializedFrame>>([&] {
        FrameRun run(*m_state, frame);
        return std::make_shared<CMaterializedFrame>(run.request.fetch(
            run.wrapped("*, COLUMNS(*)::VARCHAR", limitTail(limit)), run.columnCount(), true, FailureContext::data));
    });
}

COutcome<CArrowStreamResultHandle> CPreviewEngine::previewFrameAsArrow(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials&, bool cachePreview) const
{
    return guarded<CArrowStreamResultHandle>(
        [&] { return makeStreamResult(previewRows(*m_state, frame, limit, cachePreview)); });
}

COutcome<CArrowIPCResultHandle> CPreviewEngine::previewFrameAsArrowIPC(const CFlowDataFrame& frame, int32_t limit,
    const CExternalCredentials&, bool cachePreview) const
{
    return guarded<CArrowIPCResultHandle>([&] {
        const ResultChunksPtr rows = previewRows(*m_state, frame, limit, cachePreview);
        try {
            return CArrowIPCResultHandle(CreateArrowIPCResult(ipcBytesOf(*rows)));
        } catch (const std::runtime_error& error) {
            throw EngineFailure(errorcode::arrowConversionFailed, error.what());
        }
    });
}

COutcome<CArrowStreamResultHandle> CPreviewEngine::previewFrameAsStreamingArrow(const CFlowDataFrame& frame,
    int64_t offset, int64_t limit, const CExternalCredentials&) const
{
    return guarded<CArrowStreamResultHandle>([&] {
        FrameRun run(*m_state, frame);
        return makeStreamResult(
            run.request.fetch(run.wrapped("*", limitTail(limit, offset)), run.columnCount(), false, FailureContext::data));
    });
}

COutcome<CArrowStreamResultHandle> CPreviewEngine::previewLocalParquetAsArrowStream(const std::string& path,
    int64_t fromRow, int64_t limit) const
{
    // A NUL in the path is refused as a failed outcome.
    std::string sql;
    try {
        sql = "SELECT * FROM read_parquet(" + quoteLiteral(path) + ")";
    } catch (const EngineFailure& failure) {
        return COutcome<CArrowStreamResultHandle>::failure(failure.error());
    }
    return previewQueryAsArrow({"", std::move(sql), {path}}, fromRow, limit);
}

COutcome<std::shared_ptr<CMaterializedColumn>> CPreviewEngine::previewCustomColumnResults(const CFlowDataFrame& frame,
    const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex, int32_t endIndex) const
{
    return guarded<std::shared_ptr<CMaterializedColumn>>([&] {
        std::vector<CAnyTransform> steps = frame.transforms();
        steps.emplace_back(CCustomColumnTransform(name, CCastableType(), expression, {}, std::nullopt));
        const CFlowDataFrame withColumn(frame.id(), frame.name(), frame.source(), std::move(steps));
        FrameRun run(*m_state, withColumn);
        // The rows [startIndex, endIndex) of the first `limit` rows.
        const int64_t first = std::clamp<int64_t>(startIndex, 0, std::max<int32_t>(limit, 0));
        const int64_t last = std::clamp<int64_t>(endIndex, first, std::max<int32_t>(limit, 0));
        const std::string inner = wrapQuery(run.compiled.sql, quoteIdentifier(name), limitTail(limit));
        const QueryText query{wrapQuery(inner, "*", limitTail(last - first, first)), run.compiled.parameters};
        const ResultChunksPtr rows = run.request.fetch(
            {wrapQuery(query.sql, "*, COLUMNS(*)::VARCHAR"), query.parameters}, 1, true, FailureContext::data);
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
    const CExternalCredentials&) const
{
    return guarded<std::shared_ptr<const CSchema>>([&] {
        FrameRun run(*m_state, frame);
        return run.request.schemaOf({run.compiled.sql, run.compiled.parameters});
    });
}

COutcome<CFrameShape> CPreviewEngine::getFrameShape(const CFlowDataFrame& frame, const CExternalCredentials&) const
{
    return guarded<CFrameShape>([&] {
        FrameRun run(*m_state, frame);
        const int64_t rows = run.request.scalar(run.wrapped("count(*)", {}), FailureContext::data);
        return CFrameShape{rows, static_cast<int64_t>(run.columnCount())};
    });
}

void CPreviewEngine::createLocalCheckpoint(const CFlowDataFrame& frame, const CExternalCredentials&) const
{
    (void)guarded<bool>([&] {
        writeCheckpoint(*m_state, frame, frame.transforms().size());
        return true;
    });
}

void CPreviewEngine::autoCreateCheckpoints(const CFlowDataFrame& frame, const CExternalCredentials&) const
{
    (void)guarded<bool>([&] {
        // The source's rows first: every later edit of the pipeline reuses them.
        if (!frame.transforms().empty() && !readsParquetDirectly(frame))
            writeCheckpoint(*m_state, frame, 0);
        writeCheckpoint(*m_state, frame, frame.transforms().size());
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

std::vector<std::string> CPreviewEngine::getExcelSheets(const std::string&) const
{
    // The engine has no Excel reader yet; an unreadable workbook lists no sheets.
    return {};
}

} // namespace cvorn

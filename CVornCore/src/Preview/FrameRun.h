#pragma once
// One frame request: the frame with its longest checkpointed prefix read
// from Parquet, the request (task, database restricted to the frame's files,
// connection), the copies of its sources and the frame's compiled query. The previews and the analyses
// run their queries through it, so both reuse checkpoints and are cancelled
// by frame alike. Not shared between threads.

#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Sql/CompiledFrameQuery.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"

#include "EngineState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct FrameRun {
    CFlowDataFrame frame;
    Request request;
    SourceCopyMap copies;
    CompiledFrameQuery compiled;

    // Throws EngineFailure: the frame does not compile, reads a remote table
    // that is not loaded, or was cancelled.
    FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original);
    // `keys` are the original's content keys (or none: no checkpoint is
    // read). With a `writableFolder` the run is an export task whose
    // database may write inside that folder.
    FrameRun(CPreviewEngine::State& state, const CFlowDataFrame& original, const std::vector<uint64_t>& keys,
        const std::string& writableFolder = {});

    // SELECT `select` FROM (the frame's query) `tail`, with its parameters.
    [[nodiscard]] QueryText wrapped(const std::string& select, const std::string& tail) const;
    [[nodiscard]] uint64_t columnCount() const { return compiled.columns.size(); }
};

} // namespace cvorn

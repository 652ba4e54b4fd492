/*
 * Serves stored rows to an Arrow consumer through C callbacks that share one heap state behind
 * private_data. Each pull exports the next chunk until none is left. Exceptions stop at the
 * callbacks: they return an error code and keep the message in the state, which lives until
 * release.
 */
#include "ChunkStream.h"

#include "CVornCore/Duck/DuckDB.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

namespace cvorn {

namespace {

struct StreamState {
    ResultChunksPtr rows;
    // Moves on only after a successful export, so a call after a failure tries the same chunk
    // again.
    uint64_t next = 0;
    std::string lastError;
};

StreamState* stateOf(ArrowArrayStream* stream) { return static_cast<StreamState*>(stream->private_data); }

int getSchema(ArrowArrayStream* stream, ArrowSchema* out)
{
    StreamState* state = stateOf(stream);
    try {
        state->rows->exportSchema(out);
        return 0;
    } catch (const std::exception& error) {
        state->lastError = error.what();
        return 5; // EIO
    }
}

int getNext(ArrowArrayStream* stream, ArrowArray* out)
{
    StreamState* state = stateOf(stream);
    try {
        if (!state->rows->exportChunk(state->next, out)) {
            // The end: a released array.
            *out = ArrowArray{};
            out->release = nullptr;
            return 0;
        }
        ++state->next;
        return 0;
    } catch (const std::exception& error) {
        state->lastError = error.what();
        return 5; // EIO
    }
}

const char* getLastError(ArrowArrayStream* stream)
{
    const StreamState* state = stateOf(stream);
    // The pointer holds until another failure replaces the text or the stream is released.
    return state->lastError.empty() ? nullptr : state->lastError.c_str();
}

void release(ArrowArrayStream* stream)
{
    delete stateOf(stream);
    stream->private_data = nullptr;
    // A null release is how the Arrow C interface marks a stream as released.
    stream->release = nullptr;
}

} // namespace

void exportChunkStream(ResultChunksPtr rows, ArrowArrayStream* out)
{
    out->get_schema = getSchema;
    out->get_next = getNext;
    out->get_last_error = getLastError;
    out->release = release;
    out->private_data = new StreamState{std::move(rows), 0, {}};
}

CArrowStreamResultHandle makeStreamResult(ResultChunksPtr rows)
{
    // Read before rows is moved from; the clamp keeps the cast from turning negative.
    const auto count = static_cast<int64_t>(std::min<uint64_t>(rows->rowCount(), uint64_t(INT64_MAX)));
    ArrowArrayStream stream{};
    exportChunkStream(std::move(rows), &stream);
    return CArrowStreamResultHandle(CreateArrowStreamResult(&stream, count));
}

} // namespace cvorn

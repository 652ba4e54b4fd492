#pragma once
// An Arrow C stream over stored result rows: get_schema exports the rows'
// schema, get_next one chunk after the other.

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Preview/CArrowStreamResult.h"

#include "ResultChunks.h"

namespace cvorn {

// Fills `out` with a new stream that shares `rows`; the caller owns it.
void exportChunkStream(ResultChunksPtr rows, ArrowArrayStream* out);

// A new engine stream handle over `rows`, with the caller's reference; it
// tells how many rows it holds.
[[nodiscard]] CArrowStreamResultHandle makeStreamResult(ResultChunksPtr rows);

} // namespace cvorn

/*
 * Wraps an Arrow stream in a counted object that starts with one reference; the last release also
 * releases the stream.
 */
#include "CVornCore/Preview/CArrowStreamResult.h"

namespace cvorn {

CArrowStreamResult* CreateArrowStreamResult(ArrowArrayStream* stream, int64_t rowCount)
{
    auto* result = new CArrowStreamResult{*stream, 1, rowCount < 0 ? -1 : rowCount, {1}};
    // The struct was copied, so clearing the source's callback leaves one owner and prevents a
    // second release.
    stream->release = nullptr;
    if (!result->stream.release)
        result->valid = 0;
    return result;
}

void RetainArrowStreamResult(CArrowStreamResult* result) noexcept
{
    if (result)
        result->references.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseArrowStreamResult(CArrowStreamResult* result) noexcept
{
    if (!result)
        return;
    if (result->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (result->stream.release)
            result->stream.release(&result->stream);
        delete result;
    }
}

} // namespace cvorn

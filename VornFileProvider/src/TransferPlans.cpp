/*
 * Plans how an upload is split into parts and which aligned range a partial read fetches.
 */
#include "VornFileProvider/TransferPlans.h"

#include <algorithm>

namespace vorn::fp {

UploadPlan uploadPlan(int64_t fileSize)
{
    if (fileSize <= multipartThreshold)
        return {false, fileSize, 1};
    // Rounding up bounds the part count: 10001 bytes over 1000 parts need 11 each, not 10.
    const int64_t partSize = std::max(minimumPartSize, (fileSize + maximumPartCount - 1) / maximumPartCount);
    return {true, partSize, (fileSize + partSize - 1) / partSize};
}

Extent partialFetchExtent(int64_t location, int64_t length, int64_t alignment, int64_t fileSize)
{
    if (fileSize <= wholeFetchLimit || location < 0 || length < 1)
        return {};
    // Needs a power of two: alignment 4096, location 5000 and length 4000 give start 4096, span
    // 4904, rounded to 8192.
    const int64_t mask = alignment - 1;
    const int64_t start = location & ~mask;
    const int64_t span = location + length - start;
    int64_t extent = (span + alignment - 1) & ~mask;
    if (extent < minimumExtent)
        extent = (minimumExtent + alignment - 1) & ~mask;
    if (fileSize <= start)
        return {};
    if (start + extent > fileSize)
        return {start, fileSize - start};
    return {start, extent};
}

} // namespace vorn::fp

#pragma once
// The sizes transfers are cut into, pure functions tested as tables.
//
// Uploads: a file of at most 10,485,760 bytes (10 MiB) goes up in one
// PutObject; a larger one in parts of max(10 MiB, ceil(size / 10,000))
// bytes, so that no upload needs more than 10,000 parts.
//
// Partial reads: a file of at most 1 MiB, a negative location, an empty
// range or a range that starts at or past the end is read whole (length -1);
// otherwise the range is widened to the alignment (a power of two) and to
// at least 256 KiB, and cut at the end of the file.

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace vorn::fp {

inline constexpr int64_t multipartThreshold = 10'485'760;
inline constexpr int64_t minimumPartSize = 10'485'760;
inline constexpr int64_t maximumPartCount = 10'000;

struct UploadPlan {
    bool multipart = false;
    int64_t partSize = 0;
    int64_t partCount = 1;
};
[[nodiscard]] UploadPlan uploadPlan(int64_t fileSize);

inline constexpr int64_t wholeFetchLimit = 1'048'576;
inline constexpr int64_t minimumExtent = 262'144;

struct Extent {
    int64_t location = 0;
    int64_t length = -1; // -1: the whole object
    friend bool operator==(const Extent&, const Extent&) = default;
    [[nodiscard]] bool isWhole() const noexcept { return length == -1; }
};
[[nodiscard]] Extent partialFetchExtent(int64_t location, int64_t length, int64_t alignment, int64_t fileSize);

// Consecutive runs of `size` (> 0) items; the last holds the rest.
template <class T>
[[nodiscard]] std::vector<std::vector<T>> chunked(const std::vector<T>& items, size_t size)
{
    std::vector<std::vector<T>> runs;
    for (size_t at = 0; at < items.size(); at += size)
        runs.emplace_back(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(std::min(items.size(), at + size)));
    return runs;
}

} // namespace vorn::fp

#pragma once
// Combining in-process hashes of value fields (never persisted): source
// options, join comparisons and credential keys.

#include <cstddef>
#include <functional>

namespace vorn::detail {

template <class T>
void hashCombine(size_t& seed, const T& value) noexcept
{
    seed ^= std::hash<T> {}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace vorn::detail

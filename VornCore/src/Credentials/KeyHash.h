#pragma once
// Field folding of the credential keys' in-process hashes (never persisted).

#include <cstddef>

namespace vorn::credentials {

inline void mixHash(size_t& seed, size_t value) noexcept
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace vorn::credentials

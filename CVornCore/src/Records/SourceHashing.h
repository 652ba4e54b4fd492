#pragma once
// Helpers of the source record hashes (private to the engine).

#include "CVornCore/Records/CFlowSource.h"

#include "Hashing/HashFolding.h"

#include <string>
#include <string_view>

namespace cvorn::stablehash {

inline uint64_t sourceSeed(CFlowSourceType kind)
{
    return kindSeed(static_cast<int32_t>(kind));
}

inline void combineBool(uint64_t& h, bool value)
{
    combine(h, value ? 1 : 0);
}

inline void combineCount(uint64_t& h, size_t count)
{
    combine(h, static_cast<uint64_t>(count));
}

// `prefix` "_" and the hash as 16 lower-case hexadecimal digits.
inline std::string internalTableName(std::string_view prefix, uint64_t hash)
{
    std::string name(prefix);
    name += '_';
    name += hex16(hash);
    return name;
}

} // namespace cvorn::stablehash

#pragma once
// Folding helpers shared by the record hashes (private to the engine).

#include "CVornCore/Hashing/StableHash.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cvorn::stablehash {

inline void combineText(uint64_t& h, std::string_view text)
{
    combine(h, stablehash::text(text));
}

inline void combineTexts(uint64_t& h, const std::vector<std::string>& texts)
{
    for (const auto& item : texts)
        combineText(h, item);
}

// An int32 code (or an enumeration over one), widened with its sign.
template <class Code>
    requires(std::is_same_v<Code, int32_t> || (std::is_enum_v<Code> && std::is_same_v<std::underlying_type_t<Code>, int32_t>))
void combineCode(uint64_t& h, Code code)
{
    combine(h, widen(static_cast<int32_t>(code)));
}

// A seed taken from a kind code: the code as an unsigned value.
inline uint64_t kindSeed(int32_t kindCode)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(kindCode));
}

} // namespace cvorn::stablehash

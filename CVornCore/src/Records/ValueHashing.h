#pragma once
// Folding of values and rules into the step record hashes (private to the engine).

#include "CVornCore/Records/ValueHash.h"

#include "Hashing/HashFolding.h"

#include <vector>

namespace cvorn::stablehash {

inline void combineValue(uint64_t& h, const CAnyDBValue& item)
{
    combine(h, value(item));
}

inline void combineValues(uint64_t& h, const std::vector<CAnyDBValue>& items)
{
    for (const auto& item : items)
        combine(h, value(item));
}

inline void combineRules(uint64_t& h, const std::vector<CFilterRule>& rules)
{
    for (const auto& item : rules)
        combine(h, rule(item));
}

} // namespace cvorn::stablehash

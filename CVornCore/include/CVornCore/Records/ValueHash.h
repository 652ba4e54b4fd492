#pragma once
// Run-stable hashes of the cell values and filter rules that step records
// carry (they enter the frame's persisted content hash).

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CFilterRule.h"

#include <cstdint>

namespace cvorn::stablehash {

// The hash of NULL.
inline constexpr uint64_t nullValueHash = 662607004;

// V(value): NULL gives 662607004; a boolean, an integer of any width, a date
// (days), a time, TIME_TZ's bits and a timestamp (its count) give the number
// widened to 64 bits (signed kinds with their sign); a FLOAT or DOUBLE gives
// 0 when it equals zero (so both zeros hash alike), else its IEEE bit pattern
// (a FLOAT's 32 bits zero-extended); a VARCHAR or DECIMAL text gives S(text);
// a LIST or ARRAY folds combine over V of its elements from seed 0.
[[nodiscard]] uint64_t value(const CAnyDBValue& value);

// R(rule): seed S(column), then combine the operator code (widened with its
// sign), then V of each of the rule's values in order.
[[nodiscard]] uint64_t rule(const CFilterRule& rule);

} // namespace cvorn::stablehash

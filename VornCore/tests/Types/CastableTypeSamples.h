/*
 * Builds decimal, list and array types with their type information filled in, so that tests can
 * write a nested type as one expression such as listOf(decimal(5, 1)).
 */
#pragma once
// Short makers of castable types with type information, for tests.

#include "VornCore/Types/CastableType.h"

#include <cstdint>
#include <optional>

namespace vorn::testing {

inline CastableType decimal(int64_t precision, int64_t scale)
{
    return CastableType(CastableTypeId::Decimal, ExtraTypeInfo {.precision = precision, .scale = scale});
}

inline CastableType listOf(const CastableType& element)
{
    return CastableType(CastableTypeId::List, ExtraTypeInfo {.nestedType = element});
}

// Passing std::nullopt leaves the size absent, which is distinct from a size of 0.
inline CastableType arrayOf(const CastableType& element, std::optional<uint64_t> size)
{
    return CastableType(CastableTypeId::Array, ExtraTypeInfo {.nestedType = element, .size = size});
}

} // namespace vorn::testing

/*
 * Shifts dates and timestamps between the two epochs by a fixed offset, testing for the infinity
 * markers before any arithmetic. duckDays and duckMicros serve the decoders that read PostgreSQL
 * values; pgDays and pgMicros are the way back.
 */
#pragma once
// PostgreSQL counts days and microseconds from 2000-01-01, DuckDB from
// 1970-01-01; both have infinite dates and timestamps, at different values.
// Values past DuckDB's range become its infinities. Pure.

#include <cstdint>
#include <limits>

namespace cvorn::pgtime {

// Thirty years of 365 days plus the seven leap days from 1972 to 1996: 10950 + 7.
inline constexpr int32_t epochDays = 10957;
inline constexpr int64_t epochMicros = int64_t(epochDays) * 86'400'000'000;

inline constexpr int32_t pgDateInfinity = std::numeric_limits<int32_t>::max();
inline constexpr int32_t pgDateMinusInfinity = std::numeric_limits<int32_t>::min();
inline constexpr int32_t duckDateInfinity = std::numeric_limits<int32_t>::max();
// One above the type's minimum, where PostgreSQL uses the minimum itself, so the two markers must
// be translated and not copied.
inline constexpr int32_t duckDateMinusInfinity = -std::numeric_limits<int32_t>::max();
inline constexpr int64_t pgTimestampInfinity = std::numeric_limits<int64_t>::max();
inline constexpr int64_t pgTimestampMinusInfinity = std::numeric_limits<int64_t>::min();
inline constexpr int64_t duckTimestampInfinity = std::numeric_limits<int64_t>::max();
inline constexpr int64_t duckTimestampMinusInfinity = -std::numeric_limits<int64_t>::max();

[[nodiscard]] constexpr int32_t duckDays(int32_t pgDays) noexcept
{
    if (pgDays == pgDateInfinity)
        return duckDateInfinity;
    // Shifted like an ordinary day, this marker would turn into a finite date.
    if (pgDays == pgDateMinusInfinity)
        return duckDateMinusInfinity;
    return pgDays + epochDays;
}

[[nodiscard]] constexpr int32_t pgDays(int32_t duckDays) noexcept
{
    if (duckDays == duckDateInfinity)
        return pgDateInfinity;
    if (duckDays == duckDateMinusInfinity)
        return pgDateMinusInfinity;
    return duckDays - epochDays;
}

[[nodiscard]] constexpr int64_t duckMicros(int64_t pgMicros) noexcept
{
    if (pgMicros == pgTimestampMinusInfinity)
        return duckTimestampMinusInfinity;
    // The bound is moved to the left side because adding first could overflow. PostgreSQL's
    // infinity, the largest int64, also lands here, so it needs no test of its own.
    if (pgMicros > duckTimestampInfinity - epochMicros)
        return duckTimestampInfinity;
    return pgMicros + epochMicros;
}

[[nodiscard]] constexpr int64_t pgMicros(int64_t duckMicros) noexcept
{
    if (duckMicros == duckTimestampInfinity)
        return pgTimestampInfinity;
    if (duckMicros == duckTimestampMinusInfinity)
        return pgTimestampMinusInfinity;
    return duckMicros - epochMicros;
}

} // namespace cvorn::pgtime

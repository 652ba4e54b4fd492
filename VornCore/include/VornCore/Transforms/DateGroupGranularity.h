#pragma once
// How a date column is bucketed when a group-by step groups on it.

#include "VornCore/Foundation/JsonFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The enumerator values are the raw values, which are also the persisted form
// and the engine's codes.
enum class DateGroupGranularity : int32_t {
    none = -1,
    year = 0,
    quarter = 1,
    month = 2,
    week = 3,
    day = 4,
    hour = 5,
    minute = 6,
    second = 7,
};

inline constexpr std::array<DateGroupGranularity, 9> allDateGroupGranularities = {
    DateGroupGranularity::none, DateGroupGranularity::year, DateGroupGranularity::quarter,
    DateGroupGranularity::month, DateGroupGranularity::week, DateGroupGranularity::day,
    DateGroupGranularity::hour, DateGroupGranularity::minute, DateGroupGranularity::second,
};

inline constexpr int32_t rawValue(DateGroupGranularity granularity) { return static_cast<int32_t>(granularity); }
// Accepts exactly -1 through 7.
std::optional<DateGroupGranularity> dateGroupGranularityFromRawValue(int64_t value);

// "Raw", "Year", …, "Second".
std::string_view label(DateGroupGranularity granularity);
// "" for none, else "YEAR", …, "SECOND".
std::string_view columnPrefix(DateGroupGranularity granularity);
// The grouped column's name in the output: the name itself for none, else
// e.g. MONTH(order_date).
std::string outputColumnName(DateGroupGranularity granularity, const std::string& column);

// The bare integer raw value.
Json toJson(DateGroupGranularity granularity);
// Fails with dataCorrupted on an integer outside -1 … 7.
DateGroupGranularity dateGroupGranularityFromJson(const Json& value);

} // namespace vorn

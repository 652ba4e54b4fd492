#pragma once
// The unit of a high-precision timestamp.

#include "VornCore/Foundation/JsonFwd.h"

#include <cstdint>
#include <string_view>

namespace vorn {

enum class DatePrecision {
    milliseconds,
    microseconds,
    nanoseconds,
};

// 1000, 1000000 or 1000000000.
int64_t unitsPerSecond(DatePrecision precision) noexcept;
// Digits of the fraction of a second in text: 3, 6 or 9.
int fractionDigits(DatePrecision precision) noexcept;
// "milliseconds", "microseconds", "nanoseconds".
std::string_view caseName(DatePrecision precision) noexcept;

// {"milliseconds":{}} and so on.
Json toJson(DatePrecision precision);
// Exactly one of the three case keys must be present (other keys are ignored)
// and hold an object; otherwise DecodingError, "Invalid number of keys found,
// expected one." when the count of case keys is wrong.
DatePrecision datePrecisionFromJson(const Json& value);

} // namespace vorn

#pragma once
// A time of day without a date: microseconds since midnight. Values of 24
// hours and more, and negative ones, are kept as they are.

#include "VornCore/Foundation/JsonFwd.h"

#include <compare>
#include <cstdint>
#include <string>

namespace vorn {

class Time {
public:
    constexpr explicit Time(int64_t underlyingValue) noexcept
        : m_underlyingValue(underlyingValue)
    {
    }

    [[nodiscard]] constexpr int64_t underlyingValue() const noexcept { return m_underlyingValue; }

    // "13:05:09.000123"; hours are not wrapped, a negative value starts with "-".
    [[nodiscard]] std::string description() const;

    // {"underlyingValue":…}
    [[nodiscard]] Json toJson() const;
    static Time fromJson(const Json& value);

    friend constexpr auto operator<=>(const Time&, const Time&) noexcept = default;

private:
    int64_t m_underlyingValue;
};

} // namespace vorn

#pragma once
// "HH:mm:ss.SSSSSS" of a count of microseconds; hours are not wrapped at 24.
// Private to the values module.

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorn::detail {

inline std::string timeOfDayText(uint64_t microseconds)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu.%06llu",
        static_cast<unsigned long long>(microseconds / 3600000000ULL),
        static_cast<unsigned long long>(microseconds % 3600000000ULL / 60000000ULL),
        static_cast<unsigned long long>(microseconds % 60000000ULL / 1000000ULL),
        static_cast<unsigned long long>(microseconds % 1000000ULL));
    return buffer;
}

} // namespace vorn::detail

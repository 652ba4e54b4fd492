/*
 * Ties each precision to its units per second, its number of fraction digits and its JSON name.
 * The first two must agree, units being ten to the power of digits, because HighPrecisionDate pads
 * a fraction below the units to that many digits. A value outside the enumerators counts as
 * microseconds in all three.
 */
#include "VornCore/Values/DatePrecision.h"

#include "VornCore/Foundation/Json.h"
#include <array>

namespace vorn {

namespace {

// The candidates for reading JSON; a precision missing here could be written but not matched when
// read.
constexpr std::array<DatePrecision, 3> allPrecisions = {
    DatePrecision::milliseconds, DatePrecision::microseconds, DatePrecision::nanoseconds};

} // namespace

int64_t unitsPerSecond(DatePrecision precision) noexcept
{
    switch (precision) {
    case DatePrecision::milliseconds: return 1000;
    case DatePrecision::microseconds: return 1000000;
    case DatePrecision::nanoseconds: return 1000000000;
    }
    return 1000000;
}

int fractionDigits(DatePrecision precision) noexcept
{
    switch (precision) {
    case DatePrecision::milliseconds: return 3;
    case DatePrecision::microseconds: return 6;
    case DatePrecision::nanoseconds: return 9;
    }
    return 6;
}

std::string_view caseName(DatePrecision precision) noexcept
{
    switch (precision) {
    case DatePrecision::milliseconds: return "milliseconds";
    case DatePrecision::microseconds: return "microseconds";
    case DatePrecision::nanoseconds: return "nanoseconds";
    }
    return "microseconds";
}

Json toJson(DatePrecision precision) { return json::caseObject(caseName(precision)); }

DatePrecision datePrecisionFromJson(const Json& value)
{
    const DatePrecision found = json::onlyCase(value, "DatePrecision", allPrecisions,
        [](DatePrecision precision) { return caseName(precision); }).first;
    json::object(value, caseName(found));
    return found;
}

} // namespace vorn

/*
 * Maps date granularities to their labels, to the prefixes used in output column names and to
 * integer JSON values. Raw values start at -1, so the table lookup shifts them by one, and the
 * range check on incoming integers has to agree with the table's size.
 */
#include "VornCore/Transforms/DateGroupGranularity.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

namespace {

struct GranularityInfo {
    std::string_view label;
    // Goes in front of the parenthesised column name; empty for the entry labelled Raw.
    std::string_view columnPrefix;
};

// Indexed by raw value + 1.
constexpr std::array<GranularityInfo, 9> infos = {{
    {"Raw", ""},
    {"Year", "YEAR"},
    {"Quarter", "QUARTER"},
    {"Month", "MONTH"},
    {"Week", "WEEK"},
    {"Day", "DAY"},
    {"Hour", "HOUR"},
    {"Minute", "MINUTE"},
    {"Second", "SECOND"},
}};

const GranularityInfo& info(DateGroupGranularity granularity)
{
    // Raw value -1 reads entry 0 and raw value 7 reads entry 8, the last one.
    return infos[static_cast<size_t>(rawValue(granularity) + 1)];
}

} // namespace

std::optional<DateGroupGranularity> dateGroupGranularityFromRawValue(int64_t value)
{
    // Checked on the full 64-bit value before the cast, so a value outside the table never becomes
    // an enum value through this function.
    if (value < -1 || value > 7)
        return std::nullopt;
    return static_cast<DateGroupGranularity>(value);
}

std::string_view label(DateGroupGranularity granularity) { return info(granularity).label; }

std::string_view columnPrefix(DateGroupGranularity granularity) { return info(granularity).columnPrefix; }

std::string outputColumnName(DateGroupGranularity granularity, const std::string& column)
{
    if (granularity == DateGroupGranularity::none)
        return column;
    // With the prefix MONTH, column created becomes MONTH(created).
    return std::string(columnPrefix(granularity)) + "(" + column + ")";
}

Json toJson(DateGroupGranularity granularity) { return rawValue(granularity); }

DateGroupGranularity dateGroupGranularityFromJson(const Json& value)
{
    const int64_t raw = json::asInt64(value, "a date granularity");
    if (auto granularity = dateGroupGranularityFromRawValue(raw))
        return *granularity;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Cannot initialize DateGroupGranularity from invalid Int value " + std::to_string(raw));
}

} // namespace vorn

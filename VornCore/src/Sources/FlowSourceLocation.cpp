/*
 * Maps each source location to its text and back through one table, so writing and parsing cannot
 * drift apart. Writing yields a plain JSON string, while reading also accepts an object keyed by
 * the same text. Failed lookups by text give nullopt, and the JSON reader turns what it cannot
 * match into a DecodingError.
 */
#include "VornCore/Sources/FlowSource.h"

#include "VornCore/Foundation/Json.h"
#include <array>

namespace vorn {

namespace {

constexpr std::array<std::pair<FlowSourceLocation, std::string_view>, 9> locationNames = { {
    { FlowSourceLocation::athena, "athena" },
    { FlowSourceLocation::local, "local" },
    { FlowSourceLocation::bigQuery, "bigQuery" },
    { FlowSourceLocation::clickhouse, "clickhouse" },
    { FlowSourceLocation::motherduck, "motherduck" },
    { FlowSourceLocation::snowflake, "snowflake" },
    { FlowSourceLocation::postgres, "postgres" },
    { FlowSourceLocation::mixedLocation, "mixedLocation" },
    { FlowSourceLocation::mixedInformation, "mixedInformation" },
} };

} // namespace

std::string_view rawValue(FlowSourceLocation location)
{
    for (const auto& [value, name] : locationNames)
        if (value == location)
            return name;
    // A value outside the table gives an empty view, which toJson would write as an empty string.
    return {};
}

std::optional<FlowSourceLocation> flowSourceLocationFromRawValue(std::string_view text)
{
    for (const auto& [value, name] : locationNames)
        if (name == text)
            return value;
    return std::nullopt;
}

Json toJson(FlowSourceLocation location) { return std::string(rawValue(location)); }

// Read leniently: the raw text, or else an object whose first key is the raw
// text ({"local": {}}, the form of the enumerations without raw values).
FlowSourceLocation flowSourceLocationFromJson(const Json& value)
{
    // An unknown string does not fail here but falls through to the object check below.
    if (value.is_string())
        if (const auto location = flowSourceLocationFromRawValue(value.get_ref<const std::string&>()))
            return *location;
    json::requireObject(value, "FlowSourceLocation");
    // The emptiness check must come first, since an empty object has no first key to read. The
    // value under the key is ignored.
    if (!value.empty())
        if (const auto location = flowSourceLocationFromRawValue(value.begin().key()))
            return *location;
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown FlowSourceLocation format");
}

} // namespace vorn

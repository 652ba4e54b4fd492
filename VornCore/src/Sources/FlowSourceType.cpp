/*
 * Keeps two spellings for each source type in one table and looks them up in either direction. The
 * raw text is what goes into JSON and is parsed back; the case name is only handed out. Both
 * accessors go through the same linear search, so a new type needs one new row and the matching
 * array size.
 */
#include "VornCore/Sources/FlowSource.h"

#include "VornCore/Foundation/Json.h"
#include <array>

namespace vorn {

namespace {

struct TypeNames {
    FlowSourceType type;
    std::string_view raw;
    std::string_view caseName;
};

// The rows are found by comparing the type, so their order is free, except that the first one
// doubles as the fallback of namesOf.
constexpr std::array<TypeNames, 10> typeNames = { {
    { FlowSourceType::local, "Local source", "local" },
    { FlowSourceType::athena, "Athena source", "athena" },
    { FlowSourceType::bigQuery, "BigQuery source", "bigQuery" },
    { FlowSourceType::clickhouse, "ClickHouse source", "clickhouse" },
    { FlowSourceType::motherduck, "MotherDuck source", "motherduck" },
    { FlowSourceType::snowflake, "Snowflake source", "snowflake" },
    { FlowSourceType::postgres, "Postgres source", "postgres" },
    { FlowSourceType::union_, "Union source", "union" },
    { FlowSourceType::join, "Join source", "join" },
    { FlowSourceType::userProvidedQuery, "User query", "userProvidedQuery" },
} };

const TypeNames& namesOf(FlowSourceType type)
{
    for (const auto& names : typeNames)
        if (names.type == type)
            return names;
    return typeNames[0]; // unreachable for a valid enumerator
}

} // namespace

std::string_view rawValue(FlowSourceType type) { return namesOf(type).raw; }

std::string_view caseName(FlowSourceType type) { return namesOf(type).caseName; }

bool readsFrames(FlowSourceType type)
{
    return type == FlowSourceType::union_ || type == FlowSourceType::join || type == FlowSourceType::userProvidedQuery;
}

// Matches the raw text exactly, including case: "Union source" gives union_, while the case name
// "union" gives nullopt.
std::optional<FlowSourceType> flowSourceTypeFromRawValue(std::string_view text)
{
    for (const auto& names : typeNames)
        if (names.raw == text)
            return names.type;
    return std::nullopt;
}

Json toJson(FlowSourceType type) { return std::string(rawValue(type)); }

FlowSourceType flowSourceTypeFromJson(const Json& value)
{
    const std::string text = json::asString(value, "FlowSourceType");
    if (const auto type = flowSourceTypeFromRawValue(text))
        return *type;
    // The rejected text is quoted in the message so that a bad document can be traced.
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Cannot initialize FlowSourceType from invalid String value \"" + text + "\".");
}

} // namespace vorn

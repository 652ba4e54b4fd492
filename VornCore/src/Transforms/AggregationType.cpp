/*
 * Converts an aggregation between its enum value, its text, its integer engine code and JSON. One
 * table holds text and code side by side; the reverse lookup runs the forward one over
 * allAggregationTypes, and the JSON functions go through the text. A saved aggregation is
 * therefore tied to its text, not to its place in the enum.
 */
#include "VornCore/Transforms/AggregationType.h"

#include "VornCore/Foundation/Json.h"
#include <string>

namespace vorn {

namespace {

struct AggregationInfo {
    std::string_view rawValue;
    // Independent of the table position: Count sits at index 8 but has code 2.
    int32_t engineCode;
};

// Indexed by declaration order.
constexpr std::array<AggregationInfo, 15> infos = {{
    {"Average", 0},
    {"Geometric Average", 1},
    {"Sum", 4},
    {"Median", 5},
    {"Product", 6},
    {"Std Dev.", 7},
    {"Population Std Dev.", 8},
    {"Variance", 9},
    {"Count", 2},
    {"Count Distinct", 3},
    {"Max", 10},
    {"Min", 11},
    {"Mode", 12},
    {"First", 13},
    {"Last", 14},
}};

} // namespace

// The enum value is the index, with no range check, so a new enumerator needs its entry at the
// same position in `infos`.
std::string_view rawValue(AggregationType type) { return infos[static_cast<size_t>(type)].rawValue; }

int32_t engineCode(AggregationType type) { return infos[static_cast<size_t>(type)].engineCode; }

std::optional<AggregationType> aggregationTypeFromRawValue(std::string_view text)
{
    // The match is exact, so "sum" does not find "Sum".
    for (AggregationType type : allAggregationTypes)
        if (rawValue(type) == text)
            return type;
    return std::nullopt;
}

Json toJson(AggregationType type) { return std::string(rawValue(type)); }

AggregationType aggregationTypeFromJson(const Json& value)
{
    const std::string text = json::asString(value, "an aggregation");
    if (auto type = aggregationTypeFromRawValue(text))
        return *type;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Cannot initialize AggregationType from invalid String value " + text);
}

} // namespace vorn

#pragma once
// The aggregate functions of group-by steps and explorations. The raw value is
// also the display name and the persisted form.

#include "VornCore/Foundation/JsonFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

// Declaration order is the order pickers offer; the engine numbers the cases
// differently (engineCode).
enum class AggregationType {
    Average,
    GeoAverage,
    Sum,
    Median,
    Product,
    StdDev,
    StdDevPop,
    Variance,
    Count,
    CountDistinct,
    Max,
    Min,
    Mode,
    FirstValue,
    LastValue,
};

inline constexpr std::array<AggregationType, 15> allAggregationTypes = {
    AggregationType::Average, AggregationType::GeoAverage, AggregationType::Sum, AggregationType::Median,
    AggregationType::Product, AggregationType::StdDev, AggregationType::StdDevPop, AggregationType::Variance,
    AggregationType::Count, AggregationType::CountDistinct, AggregationType::Max, AggregationType::Min,
    AggregationType::Mode, AggregationType::FirstValue, AggregationType::LastValue,
};

// The aggregations that only make sense on numbers, in declaration order.
inline constexpr std::array<AggregationType, 8> numericalAggregationTypes = {
    AggregationType::Average, AggregationType::GeoAverage, AggregationType::Sum, AggregationType::Median,
    AggregationType::Product, AggregationType::StdDev, AggregationType::StdDevPop, AggregationType::Variance,
};

// Every other aggregation, in declaration order: offered for columns that are
// not numeric.
inline constexpr std::array<AggregationType, 7> nonNumericalAggregationTypes = {
    AggregationType::Count, AggregationType::CountDistinct, AggregationType::Max, AggregationType::Min,
    AggregationType::Mode, AggregationType::FirstValue, AggregationType::LastValue,
};

// The display name, e.g. "Population Std Dev.".
std::string_view rawValue(AggregationType type);
// Exact, case-sensitive match of a display name.
std::optional<AggregationType> aggregationTypeFromRawValue(std::string_view text);

// The engine's code for the aggregation (Count is 2 and Sum 4: not the
// declaration position).
int32_t engineCode(AggregationType type);

// The bare raw value as a JSON string.
Json toJson(AggregationType type);
// Fails with dataCorrupted on a text that names no aggregation.
AggregationType aggregationTypeFromJson(const Json& value);

} // namespace vorn

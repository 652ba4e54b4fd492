#pragma once
// How a column of the first frame of a join relates to one of the second.

#include "VornCore/Foundation/JsonFwd.h"

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

// Declaration order is the comparator's number at the engine.
enum class JoinComparator {
    equal,              // "="
    notEqual,           // "<>"
    lessThan,           // "<"
    lessThanOrEqual,    // "<="
    greaterThan,        // ">"
    greaterThanOrEqual, // ">="
};

inline constexpr std::array<JoinComparator, 6> allJoinComparators = {
    JoinComparator::equal,
    JoinComparator::notEqual,
    JoinComparator::lessThan,
    JoinComparator::lessThanOrEqual,
    JoinComparator::greaterThan,
    JoinComparator::greaterThanOrEqual,
};

// The operator text ("<>"), also the JSON form.
std::string_view rawValue(JoinComparator comparator);
// The menu text ("<> Not Equal").
std::string_view description(JoinComparator comparator);
// Exactly the six operator texts; nothing for any other text.
std::optional<JoinComparator> joinComparatorFromRawValue(std::string_view text);

Json toJson(JoinComparator comparator);
// Reads the operator text; any other text fails with dataCorrupted.
JoinComparator joinComparatorFromJson(const Json& value);

} // namespace vorn

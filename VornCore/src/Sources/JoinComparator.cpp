/*
 * Gives each comparator an operator text for JSON and a longer text for display, both from one
 * table indexed by the enumerator. Parsing walks the list of comparators and compares their
 * operator texts, so it accepts exactly what is written.
 */
#include "VornCore/Sources/JoinComparator.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

namespace {

struct ComparatorTexts {
    std::string_view raw;
    std::string_view description;
};

// The row order must follow the enumerator numbers, because textsOf indexes by them without
// checking the row's content.
constexpr std::array<ComparatorTexts, 6> comparatorTexts = { {
    { "=", "= Equal" },
    { "<>", "<> Not Equal" },
    { "<", "< Less Than" },
    { "<=", "<= Less Than or Equal" },
    { ">", "> Greater Than" },
    { ">=", ">= Greater Than or Equal" },
} };

const ComparatorTexts& textsOf(JoinComparator comparator)
{
    const auto index = static_cast<size_t>(comparator);
    // A number outside the table falls back to the first row, "=", rather than reading past the
    // end.
    return comparatorTexts[index < comparatorTexts.size() ? index : 0];
}

} // namespace

std::string_view rawValue(JoinComparator comparator) { return textsOf(comparator).raw; }

std::string_view description(JoinComparator comparator) { return textsOf(comparator).description; }

// Only the exact operator matches: "<>" is found, while "!=" or "<> Not Equal" gives nullopt.
std::optional<JoinComparator> joinComparatorFromRawValue(std::string_view text)
{
    for (const JoinComparator comparator : allJoinComparators)
        if (rawValue(comparator) == text)
            return comparator;
    return std::nullopt;
}

Json toJson(JoinComparator comparator) { return std::string(rawValue(comparator)); }

JoinComparator joinComparatorFromJson(const Json& value)
{
    const std::string text = json::asString(value, "JoinComparator");
    if (const auto comparator = joinComparatorFromRawValue(text))
        return *comparator;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Cannot initialize JoinComparator from invalid String value \"" + text + "\".");
}

} // namespace vorn

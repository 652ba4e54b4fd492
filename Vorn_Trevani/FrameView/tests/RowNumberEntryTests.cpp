/*
 * Checks row number parsing under en_US: surrounding whitespace and grouping commas are accepted,
 * while zero, negatives, fractions, empty text and trailing letters give no value.
 */
#include "VornTrevani/FrameView/RowNumberEntry.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(RowNumberEntry, ReadsWholeNumbersFromOne)
{
    const std::vector<std::pair<QString, std::optional<int64_t>>> cases = {
        {" 42 ", 42}, {"1,000", 1000}, {"1", 1}, {"0", std::nullopt}, {"-3", std::nullopt}, {"abc", std::nullopt},
        {"", std::nullopt}, {"12abc", std::nullopt}, {"2.5", std::nullopt}, {"\n7\t", 7},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseRowNumber(text, "en_US"), expected) << text.toStdString();
}

} // namespace
} // namespace vorn

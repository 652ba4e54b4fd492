/*
 * Fixes the exact wording of the table footer and of the row limit menu in the en_US locale. The
 * footer tests vary frame shape, row limit, change in row count and load state one after another,
 * covering singular and plural forms, digit grouping and the boundary cases.
 */
#include "VornTrevani/FrameView/FooterText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

TEST(FooterText, CountsLimitAndDelta)
{
    EXPECT_EQ(footerText(std::nullopt, 50000, std::nullopt, "en_US").plainText(), "Loading frame...");
    // A failed computation brings no shape: the footer does not promise one.
    EXPECT_EQ(footerText(std::nullopt, 50000, std::nullopt, "en_US", FrameLoadState::failed).plainText(),
        "Couldn't load frame");
    EXPECT_EQ(footerText(FrameShape(3, 2), 50000, std::nullopt, "en_US", FrameLoadState::failed).plainText(),
        "3 rows, 2 columns")
        << "the counts of the last computation that succeeded stay";

    // 1,234,567 rows exceed the limit of 50,000, so the suffix appears and states the limit, not
    // the total.
    const FooterText limited = footerText(FrameShape(1234567, 12), 50000, std::nullopt, "en_US");
    EXPECT_EQ(limited.counts, "1,234,567 rows, 12 columns");
    EXPECT_EQ(limited.limited, QString::fromUtf8(" – showing 50,000 rows"));

    // The suffix needs more rows than the limit: 40,000 and exactly 50,000 both go without it.
    EXPECT_EQ(footerText(FrameShape(40000, 3), 50000, std::nullopt, "en_US").plainText(), "40,000 rows, 3 columns");
    EXPECT_EQ(footerText(FrameShape(50000, 3), 50000, std::nullopt, "en_US").plainText(), "50,000 rows, 3 columns");
    // One of a thing is singular: "1 row", "1 column", "+1 row".
    EXPECT_EQ(footerText(FrameShape(1, 2), 50000, std::nullopt, "en_US").plainText(), "1 row, 2 columns");
    EXPECT_EQ(footerText(FrameShape(2, 1), 50000, std::nullopt, "en_US").plainText(), "2 rows, 1 column");
    EXPECT_EQ(footerText(FrameShape(0, 0), 50000, std::nullopt, "en_US").plainText(), "0 rows, 0 columns");
    EXPECT_EQ(footerText(FrameShape(5, 2), 1, std::nullopt, "en_US").limited, QString::fromUtf8(" – showing 1 row"));
    EXPECT_EQ(footerText(FrameShape(10, 2), 50000, -1, "en_US").delta, QString::fromUtf8("  \u22121 row"));
    EXPECT_EQ(footerText(FrameShape(10, 2), 50000, 1, "en_US").delta, "  +1 row");

    // The delta begins with two spaces, and a decrease uses the true minus sign U+2212, not a
    // hyphen, so a comparison with "-3" would fail.
    const FooterText fewer = footerText(FrameShape(10, 2), 50000, -3, "en_US");
    EXPECT_EQ(fewer.delta, QString::fromUtf8("  \u22123 rows"));
    EXPECT_FALSE(fewer.deltaIsPositive);
    const FooterText more = footerText(FrameShape(10, 2), 50000, 1200, "en_US");
    EXPECT_EQ(more.delta, "  +1,200 rows");
    EXPECT_TRUE(more.deltaIsPositive);
    // A delta of zero is treated like no change and leaves no text.
    EXPECT_TRUE(footerText(FrameShape(10, 2), 50000, 0, "en_US").delta.isEmpty());
}

// The menu has a fixed set of eight limits. 50,000 is the second entry and must be the one
// checked; 1,234 is not offered, so nothing is checked and no entry is added for it.
TEST(FooterText, RowLimitMenuChecksTheCurrentLimitOnly)
{
    const auto entries = rowLimitEntries(50000, "en_US");
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].title, "Show 10,000 rows");
    EXPECT_EQ(entries[7].title, "Show 500,000,000 rows");
    EXPECT_TRUE(entries[1].checked);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const RowLimitEntry& e) { return e.checked; }), 1);
    const auto none = rowLimitEntries(1234, "en_US");
    EXPECT_TRUE(std::none_of(none.begin(), none.end(), [](const RowLimitEntry& e) { return e.checked; }));
}

} // namespace
} // namespace vorn

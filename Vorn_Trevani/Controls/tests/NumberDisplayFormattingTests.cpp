#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vorn {
namespace {

TEST(NumberDisplayFormatting, AbbreviatesCountsInEnglish)
{
    const std::vector<std::pair<double, QString>> cases = {
        {1500, "1.5K"}, {1000000, "1M"}, {2500000000, "2.5B"}, {999.95, "1,000"}, {999999, "1,000K"}, {-2500, "-2,500"},
        {0, "0"}, {std::numeric_limits<double>::infinity(), QString::fromUtf8("∞")},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(formatAbbreviatedCount(value, "en_US"), expected) << value;
}

TEST(NumberDisplayFormatting, DecimalsKeepAtMostThreeFractionDigits)
{
    EXPECT_EQ(formatDecimal(3.14159, "en_US"), "3.142");
    EXPECT_EQ(formatDecimal(1234567, "en_US"), "1,234,567");
    EXPECT_EQ(formatDecimal(2.5, "en_US"), "2.5");
    EXPECT_EQ(formatDecimal(2.5, "de_DE"), "2,5");
    EXPECT_EQ(formatDecimal(std::nan(""), "en_US"), "NaN");
}

// Values beside their neighbours in little room: six significant digits.
TEST(NumberDisplayFormatting, SignificantDigitsKeepNeighbouringValuesApart)
{
    const std::vector<std::pair<double, QString>> cases = {
        {2512.346, "2,512.35"}, {2487.25, "2,487.25"}, {96699.51, "96,699.5"}, {999999.4, "999,999"},
        {95123456.7, "95.123M"}, {2500000000, "2.5B"}, {-2487.25, "-2,487.25"}, {0.123456, "0.123"}, {0, "0"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(formatSignificant(value, 6, "en_US"), expected) << value;
    EXPECT_EQ(formatSignificant(2512.346, 6, "de_DE"), "2.512,35");
}

TEST(NumberDisplayFormatting, CountsAreGroupedInEveryLocale)
{
    // The POSIX locale has no grouping of its own; a count there still reads
    // as the frame's footer writes it elsewhere.
    struct Case {
        std::string locale;
        int64_t value;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"C", 1000000, "1,000,000"}, {"en_US_POSIX", 1234, "1,234"}, {"en_US", 1234567, "1,234,567"},
        {"de_DE", 1000000, QString::fromUtf8("1.000.000")}, {"fr_FR", 1234, QString::fromUtf8("1\u202f234")},
        {"en_US", 999, "999"}, {"en_US", -12345, "-12,345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGroupedInteger(c.value, c.locale), c.expected) << c.locale << " " << c.value;
    EXPECT_EQ(formatGroupedInteger(uint64_t(2500000), "C"), "2,500,000");
    EXPECT_EQ(formatGroupedInteger(std::numeric_limits<uint64_t>::max(), "en_US"), "18446744073709551615")
        << "past the signed range the plain digits still read right";
}

// A view's count follows the locale the application chose, not the one the
// process started in: a German choice groups with dots.
TEST(NumberDisplayFormatting, ViewsCountInTheApplicationsChosenLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString grouped = formatGroupedInteger(int64_t(1234567), applicationLocaleName());
    QLocale::setDefault(before);
    EXPECT_EQ(grouped.toStdString(), "1.234.567");
}

} // namespace
} // namespace vorn

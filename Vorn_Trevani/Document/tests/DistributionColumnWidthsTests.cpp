// The widths of a frame's distribution cards in the settings: clamped when
// stored, read back as they were, ignored as a whole when any value is no
// number, and carried over to a duplicated frame.

#include "VornTrevani/Document/DistributionColumnWidths.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorn {
namespace {

namespace widths = distributioncolumnwidths;

// Covers both bounds, a value just inside the lower one and values beyond each: 120 and -5 rise to
// 300, 2500 falls to 2000.
TEST(DistributionColumnWidths, AreClampedToTheNarrowestAndWidestCard)
{
    const struct {
        double asked;
        double stored;
    } cases[] = {{120, 300}, {300, 300}, {301, 301}, {640, 640}, {2000, 2000}, {2500, 2000}, {-5, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(widths::clamped(c.asked), c.stored) << c.asked;
    // NaN compares false with both bounds, so a plain clamp would let it through.
    EXPECT_EQ(widths::clamped(std::numeric_limits<double>::quiet_NaN()), 300);
}

TEST(DistributionColumnWidths, ADragStartsFromTheStoredWidthAndNeverAsksBelow100)
{
    EXPECT_EQ(widths::dragged(std::nullopt, 25), 325) << "no stored width is 300";
    EXPECT_EQ(widths::dragged(640, -40), 600);
    // 300 - 500 is -200, raised to 100. That is below the 300 a stored width has at least, so a
    // drag result still needs clamping before it is stored.
    EXPECT_EQ(widths::dragged(300, -500), 100);
}

class StoredWidths : public ::testing::Test {
protected:
    // Declared before the settings, whose path it supplies, and so destroyed after them. The file
    // of its own keeps the test away from the user's settings.
    QTemporaryDir folder;
    QSettings settings {folder.filePath("widths.ini"), QSettings::IniFormat};
    const Uuid frame = Uuid::random();
    const Uuid copy = Uuid::random();
};

TEST_F(StoredWidths, ReadBackUnderTheFramesKeyAndCopyToADuplicate)
{
    EXPECT_TRUE(widths::read(settings, frame).empty()) << "nothing stored: every card 300";
    widths::write(settings, frame, {{"price", 640}, {"gone", 410}});
    // The upper case applies to the id, not to the prefix.
    EXPECT_TRUE(settings.contains("DistributionColumnWidths-" + QString::fromStdString(frame.toString()).toUpper()));
    EXPECT_EQ(widths::read(settings, frame), (DistributionColumnWidthMap {{"price", 640}, {"gone", 410}}));
    widths::copy(settings, frame, copy);
    EXPECT_EQ(widths::read(settings, copy), widths::read(settings, frame));
    widths::remove(settings, frame);
    EXPECT_TRUE(widths::read(settings, frame).empty());
    widths::copy(settings, frame, Uuid::random()); // nothing to copy: no entry made
    // The one entry left is the copy's, as the original was removed.
    EXPECT_EQ(settings.allKeys().size(), 1);
}

TEST_F(StoredWidths, AnyValueThatIsNoNumberIgnoresTheWholeMap)
{
    // 640 would be valid alone; the text beside it makes the whole map read as empty.
    settings.setValue(widths::settingsKey(frame), QVariantMap {{"price", 640.0}, {"name", QStringLiteral("wide")}});
    EXPECT_TRUE(widths::read(settings, frame).empty());
    settings.setValue(widths::settingsKey(frame), QStringLiteral("not a map"));
    EXPECT_TRUE(widths::read(settings, frame).empty());
    widths::copy(settings, frame, copy);
    // A value that does not read is not carried over to the duplicate.
    EXPECT_FALSE(settings.contains(widths::settingsKey(copy)));
}

} // namespace
} // namespace vorn

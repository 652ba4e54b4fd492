// The export settings of a chart image as stored and read back (leniently,
// within their ranges), their pixel size and units, and the named sizes.

#include "VornTrevani/Charts/ChartExportSettings.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

// Pins the stored form of a chart image's export settings and the sizes worked out from them. The
// first tests go from JSON to settings and back: missing keys give the defaults, numbers out of
// range move to the nearest limit and unknown names fall back, while a width, scale or
// transparency of the wrong type fails the reading. The last two tests cover pixel sizes, unit
// conversion and the named presets, which are matched by rounded size.
TEST(ChartExportSettings, AnEmptyObjectReadsAsTheDefaultsAndAllSixKeysAreWritten)
{
    const ChartExportSettings read = ChartExportSettings::fromJson(Json::object());
    EXPECT_EQ(read, ChartExportSettings{});
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 720);
    EXPECT_EQ(read.format, ChartExportFormat::png);
    EXPECT_EQ(read.scale, 3);
    EXPECT_FALSE(read.isTransparent);
    // Compared as text, so the order of the keys counts, and so does the number form: the width is
    // written as 1280.0 but the scale as the integer 3.
    EXPECT_EQ(read.toJson().dump(),
        R"({"width":1280.0,"height":720.0,"unit":"points","format":"png","scale":3,"isTransparent":false})");
    EXPECT_EQ(ChartExportSettings::fromJson(read.toJson()), read);
    // Each field differs from its default, so a key lost in writing or reading would fail the
    // comparison.
    ChartExportSettings other{842, 595, ChartExportUnit::centimeters, ChartExportFormat::jpeg, 2, true};
    EXPECT_EQ(ChartExportSettings::fromJson(other.toJson()), other);
}

// A stored JSON text and what it must read as. Transparency is not part of the table.
struct LenientCase {
    const char* stored;
    double width;
    double height;
    ChartExportUnit unit;
    ChartExportFormat format;
    int scale;
};

class LenientReading : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientReading, KeepsValuesInRangeAndUnknownNamesAsDefaults)
{
    const LenientCase& c = GetParam();
    const ChartExportSettings read = ChartExportSettings::fromJson(Json::parse(c.stored));
    EXPECT_EQ(read.width, c.width);
    EXPECT_EQ(read.height, c.height);
    EXPECT_EQ(read.unit, c.unit);
    EXPECT_EQ(read.format, c.format);
    EXPECT_EQ(read.scale, c.scale);
}

// Width 20 is raised to 50 and 20000 lowered to 10000, while 50 itself is kept. Scales 0 and -4
// become 1, and 5 becomes 3. A null height counts as missing and gives 720. A unit that is
// unknown, or not even a string, reads as points, and the unknown format gif reads as png.
INSTANTIATE_TEST_SUITE_P(ChartExportSettings, LenientReading,
    ::testing::Values(LenientCase{R"({"width":20,"height":null})", 50, 720, ChartExportUnit::points, ChartExportFormat::png, 3},
        LenientCase{R"({"width":20000,"height":50})", 10000, 50, ChartExportUnit::points, ChartExportFormat::png, 3},
        LenientCase{R"({"unit":"furlongs","format":"gif","scale":0})", 1280, 720, ChartExportUnit::points,
            ChartExportFormat::png, 1},
        LenientCase{R"({"unit":7,"format":"tiff","scale":-4})", 1280, 720, ChartExportUnit::points, ChartExportFormat::tiff, 1},
        LenientCase{R"({"unit":"inches","scale":2})", 1280, 720, ChartExportUnit::inches, ChartExportFormat::png, 2},
        LenientCase{R"({"unit":"centimeters","format":"jpeg","scale":5})", 1280, 720, ChartExportUnit::centimeters,
            ChartExportFormat::jpeg, 3}));

class WrongTypes : public ::testing::TestWithParam<const char*> {};

TEST_P(WrongTypes, FailTheReading)
{
    EXPECT_THROW((void)ChartExportSettings::fromJson(Json::parse(GetParam())), DecodingError);
}

// Nothing is converted to fit: the string "2" is not taken as a number, 2.5 is not rounded to a
// scale, and an array does not pass for an empty object.
INSTANTIATE_TEST_SUITE_P(ChartExportSettings, WrongTypes,
    ::testing::Values("[]", R"({"scale":"2"})", R"({"scale":2.5})", R"({"width":"wide"})", R"({"isTransparent":"yes"})"));

TEST(ChartExportSettings, PixelSizeAndUnits)
{
    // The size in points times the scale: 1280 x 3 = 3840 and 720 x 3 = 2160.
    EXPECT_EQ((ChartExportSettings{}.pixelSize()), QSize(3840, 2160));
    ChartExportSettings small;
    small.width = 100.5;
    small.height = 20;
    small.scale = 1;
    // 100.5 x 1 gives 101; rounding halves to even would give 100.
    EXPECT_EQ(small.pixelSize(), QSize(101, 20)) << "halves away from zero";
    // An inch is 72 points and 2.54 centimeters, so 1280 / 72 = 17.78 inches, and that times 2.54
    // is 45.16 centimeters.
    EXPECT_DOUBLE_EQ(pointsToUnit(1280, ChartExportUnit::inches), 17.77777777777778);
    EXPECT_DOUBLE_EQ(pointsToUnit(1280, ChartExportUnit::centimeters), 45.15555555555556);
    EXPECT_DOUBLE_EQ(unitToPoints(10, ChartExportUnit::inches), 720);
    EXPECT_EQ(suffix(ChartExportUnit::centimeters), "cm");
    EXPECT_EQ(fileExtension(ChartExportFormat::jpeg), "jpeg");
    EXPECT_EQ(displayName(ChartExportFormat::tiff), "TIFF");
}

TEST(ChartExportPreset, TenSizesInThreeCategoriesMatchedByRoundedSize)
{
    // The three categories below add up to this total, 3 + 3 + 4, so a new preset changes two of
    // these counts.
    ASSERT_EQ(ChartExportPreset::builtIn().size(), 10u);
    EXPECT_EQ(ChartExportPreset::presets(ChartExportPreset::Category::presentation).size(), 3u);
    EXPECT_EQ(ChartExportPreset::presets(ChartExportPreset::Category::social).size(), 3u);
    EXPECT_EQ(ChartExportPreset::presets(ChartExportPreset::Category::paper).size(), 4u);
    // Each side is rounded before comparing: 1279.6 becomes 1280 and 720.4 becomes 720.
    EXPECT_EQ(ChartExportPreset::matching(1279.6, 720.4)->name, "PowerPoint");
    EXPECT_FALSE(ChartExportPreset::matching(1280.5, 720)) << "1280.5 rounds to 1281";
    // Width and height are not interchangeable: the same two numbers swapged name the other
    // orientation.
    EXPECT_EQ(ChartExportPreset::matching(595, 842)->name, "A4 Portrait");
    EXPECT_EQ(ChartExportPreset::matching(842, 595)->name, "A4 Landscape");
    EXPECT_EQ(ChartExportPreset::title(ChartExportPreset::Category::social), "Social");
}

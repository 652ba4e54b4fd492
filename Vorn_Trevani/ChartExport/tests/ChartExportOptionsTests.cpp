// The export panel's edits and texts without its widgets: typed sizes in
// each unit with and without the aspect lock, presets, the pixel size and
// its limit, transparency under JPEG; and the preset picker's lists.

#include "VornTrevani/ChartExport/ChartExportOptions.h"
#include "VornTrevani/ChartExport/ChartExportPresetSelection.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// One edit of a default chart, 1280 × 720 points: the value is typed in the given unit, the
// expected sides are in points.
struct TypedCase {
    const char* name;
    ChartExportUnit unit;
    bool locked;
    ChartExportOptions::Edge edge;
    double typed;
    double width;
    double height;
};

class TypedEdge : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedEdge, BecomesPointsWithinTheLimitsAndKeepsTheRatioWhenLocked)
{
    const TypedCase& c = GetParam();
    ChartExportSettings start;
    start.unit = c.unit;
    ChartExportOptions options(start);
    options.setAspectLocked(c.locked);
    // Attached after the lock is set, so it counts only what setDimension emits.
    QSignalSpy changed(&options, &ChartExportOptions::settingsChanged);
    options.setDimension(c.edge, c.typed);
    EXPECT_DOUBLE_EQ(options.settings().width, c.width);
    EXPECT_DOUBLE_EQ(options.settings().height, c.height);
    EXPECT_EQ(options.settings().unit, c.unit);
    // Must stop the test on failure, as the next line takes the first signal and there would be
    // none.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().value<ChartExportSettings>(), options.settings());
}

using Edge = ChartExportOptions::Edge;
// An inch is 72 points, so 200 inches would be 14400 and is held at 10000; 10 cm is 10 / 2.54 × 72
// = 283.46. With the lock, a width of 100 gives 720 / 1280 × 100 = 56.25 for the height, while 60
// gives 33.75, raised to 50. Without it the other side stays at its starting value, as in the
// height of 30 that becomes 50 beside an unchanged 1280.
INSTANTIATE_TEST_SUITE_P(Cases, TypedEdge,
    ::testing::Values(TypedCase{"InchesWidth10", ChartExportUnit::inches, false, Edge::width, 10, 720, 720},
        TypedCase{"InchesWidth200HeldAtTheLargest", ChartExportUnit::inches, false, Edge::width, 200, 10000, 720},
        TypedCase{"CentimetresWidth10", ChartExportUnit::centimeters, false, Edge::width, 10, 283.46456692913387, 720},
        TypedCase{"LockedWidth1920", ChartExportUnit::points, true, Edge::width, 1920, 1920, 1080},
        TypedCase{"LockedWidth100", ChartExportUnit::points, true, Edge::width, 100, 100, 56.25},
        TypedCase{"LockedWidth60ClampsTheHeight", ChartExportUnit::points, true, Edge::width, 60, 60, 50},
        TypedCase{"UnlockedHeight30", ChartExportUnit::points, false, Edge::height, 30, 1280, 50},
        TypedCase{"WidthKeptUnrounded", ChartExportUnit::points, false, Edge::width, 100.7, 100.7, 720}),
    [](const auto& param) { return std::string(param.param.name); });

// One object is carried through the whole test, so each step depends on the unit, scale and size
// left by those before it.
TEST(ChartExportOptions, ShowsTheSizeInTheUnitThePresetAndThePixels)
{
    ChartExportOptions options(ChartExportSettings {});
    EXPECT_EQ(options.displayValue(Edge::width), 1280);
    EXPECT_FALSE(options.showsDecimals());
    EXPECT_EQ(options.presetName(), QStringLiteral("PowerPoint"));
    // The size in the unit is written with the locale's digit grouping, the pixel size on the next
    // line without any. The pixels are the points times the default scale of 3.
    EXPECT_EQ(options.sizeDescription(), QStringLiteral("1,280 \u00D7 720 pt"));
    EXPECT_EQ(options.outputText(), QStringLiteral("3840 \u00D7 2160 px"));

    options.setUnit(ChartExportUnit::inches);
    EXPECT_EQ(options.settings().width, 1280) << "the unit never changes the points";
    // Points over 72: 1280 gives 17.78 and 720 gives 10, and the side limits of 50 and 10000
    // points give 0.694 and 138.89.
    EXPECT_DOUBLE_EQ(options.displayValue(Edge::width), 17.77777777777778);
    EXPECT_DOUBLE_EQ(options.displayValue(Edge::height), 10);
    EXPECT_DOUBLE_EQ(options.displayMinimum(), 0.6944444444444444);
    EXPECT_DOUBLE_EQ(options.displayMaximum(), 138.88888888888889);
    EXPECT_TRUE(options.showsDecimals());
    // The width is rounded to two decimals; the height comes out as "10.00" and loses its zeros
    // and point.
    EXPECT_EQ(options.sizeDescription(), QStringLiteral("17.78 \u00D7 10 in"));

    options.applySize(842, 595);
    EXPECT_EQ(options.presetName(), QStringLiteral("A4 Landscape"));
    options.setScale(1);
    EXPECT_EQ(options.outputText(), QStringLiteral("842 \u00D7 595 px"));
    // Back to points before typing: 843 inches would be held at the largest side instead of
    // missing the preset by one point.
    options.setUnit(ChartExportUnit::points);
    options.setDimension(Edge::width, 843);
    EXPECT_EQ(options.presetName(), QStringLiteral("Custom"));

    // The scale is still 1, so 100.5 points reach the rounding as they are. The height of 20 is
    // below the smallest side and is kept, since applySize does not clamp.
    options.applySize(100.5, 20);
    EXPECT_EQ(options.outputText(), QStringLiteral("101 \u00D7 20 px")) << "halves round away from zero";
    EXPECT_EQ(options.settings().pixelSize(), QSize(101, 20));
}

// Both sides lie outside the limits of 50 and 10000, one on each end, so any clamping or scaling
// by the lock would show.
TEST(ChartExportOptions, APresetIsTakenExactlyWhateverTheLock)
{
    ChartExportOptions options(ChartExportSettings {});
    options.setAspectLocked(true);
    options.applySize(20, 20000);
    EXPECT_EQ(options.settings().width, 20);
    EXPECT_EQ(options.settings().height, 20000);
}

// The format hides the choice but does not change it: the stored flag stays true under JPEG, and
// TIFF shows it again.
TEST(ChartExportOptions, JpegTurnsTransparencyOffWithoutForgettingIt)
{
    ChartExportSettings start;
    start.isTransparent = true;
    ChartExportOptions options(start);
    EXPECT_TRUE(options.transparencyEnabled());
    EXPECT_TRUE(options.transparencyChecked());
    options.setFormat(ChartExportFormat::jpeg);
    EXPECT_FALSE(options.transparencyEnabled());
    EXPECT_FALSE(options.transparencyChecked());
    EXPECT_TRUE(options.settings().isTransparent);
    options.setFormat(ChartExportFormat::tiff);
    EXPECT_TRUE(options.transparencyChecked());
}

TEST(ChartExportOptions, RefusesImagesPastTheBitmapLimitsAndSaysWhy)
{
    // Sides in points, before the scale multiplies them into pixels.
    struct Case {
        double width;
        double height;
        int scale;
        bool refused;
    };
    // Each limit is met on its own. 5462 × 3 = 16386 is refused for its side alone, as its 300
    // rows make few pixels, while 5461 × 3 = 16383 passes. 16383 × 16383 therefore fails on the
    // pixel count, about 268 million; 10000 × 10000 at scale 1, 100 million, passes.
    for (const Case& c : {Case{10000, 10000, 3, true}, Case{5462, 100, 3, true}, Case{5461, 5461, 3, true},
             Case{5461, 100, 3, false}, Case{10000, 10000, 1, false}, Case{10000, 10000, 2, true},
             Case{1280, 720, 3, false}}) {
        // The settings are built directly, so the sizes arrive without passing through the clamps
        // of the edits.
        ChartExportOptions options(ChartExportSettings {c.width, c.height, ChartExportUnit::points,
            ChartExportFormat::png, c.scale, false});
        EXPECT_EQ(!options.exportProblem().isEmpty(), c.refused) << c.width << " x " << c.height << " @" << c.scale;
        if (c.refused) {
            EXPECT_TRUE(options.outputText().contains(QStringLiteral("too large"))) << options.outputText().toStdString();
        }
    }
}

TEST(ChartExportPresetSelection, OpensOnTheMatchingCategoryAndChoosesOnlyPresetRows)
{
    struct Opening {
        QSizeF size;
        int category;
        int presetRow;
    };
    // The first two sizes are presets and open on their own category and row. 1000 × 700 is none,
    // so it falls back to the first category with no row selected.
    for (const Opening& o : {Opening{{1280, 720}, 0, 0}, Opening{{1080, 1920}, 1, 1}, Opening{{1000, 700}, 0, -1}}) {
        ChartExportPresetSelection selection(o.size);
        EXPECT_EQ(selection.selectedCategoryRow(), o.category) << o.size.width();
        EXPECT_EQ(selection.initialPresetRow(), o.presetRow) << o.size.width();
    }

    ChartExportPresetSelection selection(QSizeF(1280, 720));
    // Both testers are attached before the category changes, so they also watch the reset; in this
    // mode a broken model rule ends the program.
    QAbstractItemModelTester categoryTester(selection.categoryModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester presetTester(selection.presetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy chosen(&selection, &ChartExportPresetSelection::presetChosen);
    EXPECT_EQ(selection.categoryModel()->rowCount(), 3);
    EXPECT_EQ(selection.categoryModel()->index(2).data().toString(), QStringLiteral("Paper"));
    selection.selectCategory(2);
    // Browsing categories must not alter the chart's size, so nothing is emitted until a preset is
    // chosen.
    EXPECT_EQ(chosen.count(), 0);
    QStringList names;
    for (int row = 0; row < selection.presetModel()->rowCount(); ++row)
        names << selection.presetModel()->index(row).data().toString();
    EXPECT_EQ(names, (QStringList {"A4 Landscape", "A4 Portrait", "Letter Landscape", "Letter Portrait"}));
    EXPECT_EQ(selection.presetModel()->index(0).data(ChartExportPresetSelection::sizeTextRole).toString(),
        QStringLiteral("842 \u00D7 595 pt"));
    // The opening size is still 1280 × 720 after the change of category, and its preset is missing
    // from the list now shown.
    EXPECT_EQ(selection.initialPresetRow(), -1) << "PowerPoint is not in Paper";
    selection.selectPreset(1);
    // Paper has four presets, so 7 and -1 are both out of range and must emit nothing; the one
    // signal counted below comes from row 1, A4 Portrait.
    selection.selectPreset(7);
    selection.selectPreset(-1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().value<ChartExportPreset>().size, QSizeF(595, 842));
}

TEST(ChartExportPresetSelection, PreviewShapesFitTheSizeInTheInsetArea)
{
    // The three fits cover a shape held by its width, one held by its height and one that fills
    // the inset square: 32 less 3 on each side leaves 26.
    EXPECT_EQ(presetPreviewRect(QRectF(0, 0, 30, 30), QSizeF(1920, 1080)), QRectF(3, 8.25, 24, 13.5));
    EXPECT_EQ(presetPreviewRect(QRectF(0, 0, 30, 30), QSizeF(1080, 1920)), QRectF(8.25, 3, 13.5, 24));
    EXPECT_EQ(presetPreviewRect(QRectF(0, 0, 32, 32), QSizeF(1080, 1080)), QRectF(3, 3, 26, 26));
    EXPECT_FALSE(presetPreviewRect(QRectF(0, 0, 30, 30), QSizeF(0, 0)));
    // A single zero side is enough for no shape, since dividing by it would give no usable factor.
    EXPECT_FALSE(presetPreviewRect(QRectF(0, 0, 30, 30), QSizeF(100, 0)));
}

} // namespace
} // namespace vorn

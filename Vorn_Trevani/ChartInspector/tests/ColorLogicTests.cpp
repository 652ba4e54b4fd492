/*
 * These tests fix how text becomes colours and how colours become text, swatch grids and
 * remembered picker positions. Hex text passes through one function that tidies a field while it
 * is edited and another that demands six digits. The picker tests feed colours, drags and typed
 * entries into one stateful object and read back its components, its field texts and a report of
 * what changed. The remaining tests cover grid arithmetic and index storage in a temporary
 * settings file. Table-driven cases build a new picker for each row, while the plain tests depend
 * on the order of their steps.
 */
#include "VornTrevani/ChartInspector/ColorPalette.h"
#include "VornTrevani/ChartInspector/GridGeometry.h"
#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/ChartInspector/HsbColor.h"
#include "VornTrevani/ChartInspector/RememberedChoices.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorn::inspector {
namespace {

// One row of the normalising table. The name becomes part of the generated test name, so it must
// be unique and hold just letters, digits and underscores.
struct HexInputCase {
    const char* name;
    const char* text;
    // An empty string and nullopt are different results: "xyz" has content but no digits and gives
    // an empty string, while a field of blanks gives nullopt.
    std::optional<QString> kept;
};

class HexInput : public testing::TestWithParam<HexInputCase> {};

TEST_P(HexInput, KeepsDigitsUpperCasedAtTheEndOfAnEdit)
{
    const HexInputCase& c = GetParam();
    EXPECT_EQ(normalizedHexInput(QString::fromUtf8(c.text)), c.kept);
}

// Digits are collected first and cut to six afterwards: "12-34-56-78" loses its dashes, becomes
// 12345678 and keeps 123456. Lengths such as three or four stay as they are, because this step
// tidies the text and does not judge whether it is a complete colour.
INSTANTIATE_TEST_SUITE_P(Cases, HexInput,
    testing::Values(HexInputCase {"blanksAndHash", "  #a1b2c3 ", QStringLiteral("A1B2C3")},
        HexInputCase {"threeDigits", "#fff", QStringLiteral("FFF")}, HexInputCase {"hashAbc", "#ABC", QStringLiteral("ABC")},
        HexInputCase {"separatorsDropped", "12-34-56-78", QStringLiteral("123456")},
        HexInputCase {"noDigits", "xyz", QString()}, HexInputCase {"ggg", "ggg", QString()},
        HexInputCase {"fourKept", "abcd", QStringLiteral("ABCD")}, HexInputCase {"allBlank", "   ", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SwatchHexColours, ReadSixDigitsAroundHashesAndBlanksOnly)
{
    // Each component is a byte divided by 255, so 0x61 is 97 / 255, about 0.38.
    const std::optional<chart::Color> expected = chart::Color::srgb(0x61 / 255.0, 0xae / 255.0, 0xf0 / 255.0, 1);
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral(" #61aef0\n")), expected);
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("61AEF0")), expected);
    // Repeated hashes are dropped like a single one, but what remains must be exactly six hex
    // digits. Five digits, eight digits or a G give no colour at all, with no padding or cutting
    // as in the field normaliser.
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("##61AEF0")), expected);
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("#61AEF")), std::nullopt);
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("#61AEF0FF")), std::nullopt);
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("#61AEFG")), std::nullopt);
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("FFFFFF")), chart::Color::srgb(1, 1, 1));
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("000000")), chart::Color::srgb(0, 0, 0));
    // 0x80 is 128, and 128 / 255 is about 0.502, so this grey is not the same colour as one built
    // from 0.5.
    const double grey = 128.0 / 255;
    EXPECT_EQ(ColorPalette::colorFromHex(QStringLiteral("808080")), chart::Color::srgb(grey, grey, grey));
}

TEST(ColorPalettes, TheFourBuiltInPalettesInOrder)
{
    const std::vector<ColorPalette> palettes = ColorPalette::defaultPalettes();
    // The assertion ends the test on a wrong count, before the indexing below could run past the
    // end of the vector.
    ASSERT_EQ(palettes.size(), 4u);
    EXPECT_EQ(palettes[0].name, QStringLiteral("Basic"));
    EXPECT_EQ(palettes[1].name, QStringLiteral("System"));
    EXPECT_EQ(palettes[2].name, QStringLiteral("Subdued"));
    EXPECT_EQ(palettes[3].name, QStringLiteral("Autumn"));
    EXPECT_EQ(palettes[0].colors.size(), 30u);
    EXPECT_EQ(palettes[1].colors.size(), 14u);
    EXPECT_EQ(palettes[2].colors.size(), 30u);
    EXPECT_EQ(palettes[3].colors.size(), 29u);
    const chart::Color black = chart::Color::srgb(0, 0, 0);
    // The last two of the 30 Basic swatches are both black. Duplicates are kept, so a colour alone
    // cannot tell which swatch was meant; the index can.
    EXPECT_EQ(palettes[0].colors[28], black);
    EXPECT_EQ(palettes[0].colors[29], black);
    const std::optional<chart::Color> slate = ColorPalette::colorFromHex(QStringLiteral("#19282F"));
    // A colour compared with an optional is unequal when the optional is empty, so a hex text that
    // failed to parse would fail here too. Autumn holds this colour twice, at 22 and at 28.
    EXPECT_EQ(palettes[3].colors[22], slate);
    EXPECT_EQ(palettes[3].colors[28], slate);
    EXPECT_EQ(palettes[0].colors[0], ColorPalette::colorFromHex(QStringLiteral("#61AEF0")));
    EXPECT_EQ(palettes[1].colors[11], chart::Color::srgb(1, 1, 1)) << "plain white after brown";
    EXPECT_EQ(palettes[1].colors[13], black);
    EXPECT_EQ(ColorPalette::basic(), palettes[0]) << "each factory builds the same fresh value";
}

// Grey has no hue, and black has neither hue nor saturation, so the picker keeps the earlier
// values for whatever the new colour cannot supply. Without this the indicators would jump as a
// colour passes through grey or black. The steps build on each other and cannot be reordered.
TEST(ColorPickerHsb, AGreyAfterBlueKeepsItsHueAndBlackKeepsHueAndSaturation)
{
    HsbPickerState picker;
    EXPECT_EQ(picker.color(), chart::Color::srgb(1, 0, 0));
    EXPECT_DOUBLE_EQ(picker.components().hue, 0);
    EXPECT_DOUBLE_EQ(picker.components().saturation, 1);
    picker.setColor(chart::Color::srgb(0, 0, 1));
    // Pure blue lies at 240 of 360 degrees, which is 2/3 on the 0 to 1 scale.
    EXPECT_DOUBLE_EQ(picker.components().hue, 2.0 / 3);
    picker.setColor(chart::Color::srgb(0.5, 0.5, 0.5));
    EXPECT_DOUBLE_EQ(picker.components().hue, 2.0 / 3);
    EXPECT_DOUBLE_EQ(picker.components().saturation, 0);
    EXPECT_DOUBLE_EQ(picker.components().brightness, 0.5);
    // The largest component is 0.4 and the smallest 0.2, so saturation is (0.4 - 0.2) / 0.4 = 0.5.
    // That nonzero value lets the black step show that saturation is really kept.
    picker.setColor(chart::Color::srgb(0.2, 0.4, 0.2));
    const double greenHue = picker.components().hue;
    const double greenSaturation = picker.components().saturation;
    // Brightness and alpha are always defined, so both come from the new colour even when hue and
    // saturation are held back.
    picker.setColor(chart::Color::srgb(0, 0, 0, 0.5));
    EXPECT_DOUBLE_EQ(picker.components().hue, greenHue);
    EXPECT_DOUBLE_EQ(picker.components().saturation, greenSaturation);
    EXPECT_DOUBLE_EQ(picker.components().brightness, 0);
    EXPECT_DOUBLE_EQ(picker.components().alpha, 0.5);
    // White does define a saturation, namely 0, so the value kept through black is replaced here.
    picker.setColor(chart::Color::srgb(1, 1, 1));
    EXPECT_DOUBLE_EQ(picker.components().saturation, 0) << "white puts the indicator at the top-left corner";
    EXPECT_DOUBLE_EQ(picker.components().brightness, 1);
}

TEST(ColorPickerHsb, ConversionRoundTripsEverySector)
{
    // The five saturated colours have hues of about 30, 112.5, 187.5, 249 and 322.5 degrees. The
    // last has red largest and blue above green, so its raw hue is negative and must wrap round.
    // The grey has no hue and carries alpha 0.25 through both conversions.
    for (const chart::Color color : {chart::Color::srgb(1, 0.5, 0), chart::Color::srgb(0.2, 0.9, 0.1), chart::Color::srgb(0.1, 0.8, 0.9),
             chart::Color::srgb(0.3, 0.2, 0.9), chart::Color::srgb(0.9, 0.1, 0.6), chart::Color::srgb(0.6, 0.6, 0.6, 0.25)}) {
        EXPECT_TRUE(colorsAreClose(colorFromHsba(hsbaFromColor(color)), color)) << color.hexString();
    }
}

TEST(ColorPickerHsb, DragsReportOnlyChangesAndFieldsFollowTheColour)
{
    HsbPickerState picker;
    picker.setColor(chart::Color::srgb(0, 0, 1));
    EXPECT_FALSE(picker.setHue(2.0 / 3 + 0.0001).changed) << "a change below 0.001 per component is none";
    // A drag reports a change but no commit, so a caller can update live and wait for the end of
    // the drag before it records anything.
    const HsbReport moved = picker.setSaturationBrightness(0.5, 0.5);
    EXPECT_TRUE(moved.changed);
    EXPECT_FALSE(moved.committed);
    // Hue 2/3 with saturation and brightness 0.5 gives blue 0.5 and red and green 0.5 * (1 - 0.5)
    // = 0.25. Times 255 that is 127.5 and 63.75, rounded to 128 and 64, or 80 and 40 in hex.
    EXPECT_EQ(picker.fieldTexts(), (HsbFieldTexts {QStringLiteral("404080"), QStringLiteral("64"), QStringLiteral("64"),
                                       QStringLiteral("128"), QStringLiteral("100")}));
    EXPECT_FALSE(picker.setAlpha(2).changed) << "a drag past the end pins at 1, where alpha already is";
    // -1 is pinned to 0. Alpha was 1, so this time the pinned value differs and counts as a
    // change.
    EXPECT_TRUE(picker.setAlpha(-1).changed);
    EXPECT_EQ(picker.fieldTexts().alpha, QStringLiteral("0"));
}

// One typed entry with the report and field texts expected after it. The two flags are separate
// because an entry may commit without changing anything.
struct EntryCase {
    const char* name;
    enum Field { hex, rgb, alpha } field;
    // Holds one text for hex and alpha, and three in red, green, blue order for rgb; the switch in
    // the test indexes it on that assumption.
    QStringList texts;
    bool changed;
    bool committed;
    QString hexAfter;
    QString alphaAfter;
};

class ColorPickerEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(ColorPickerEntries, AcceptOrRefuseWholeEntries)
{
    const EntryCase& c = GetParam();
    HsbPickerState picker;
    // This start colour reads 336699, since 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. A refused
    // entry must leave exactly that text behind.
    picker.setColor(chart::Color::srgb(0.2, 0.4, 0.6, 1));
    HsbReport report;
    switch (c.field) {
    case EntryCase::hex: report = picker.enterHex(c.texts[0]); break;
    case EntryCase::rgb: report = picker.enterRgb(c.texts[0], c.texts[1], c.texts[2]); break;
    case EntryCase::alpha: report = picker.enterAlpha(c.texts[0]); break;
    }
    EXPECT_EQ(report.changed, c.changed);
    EXPECT_EQ(report.committed, c.committed);
    EXPECT_EQ(picker.fieldTexts().hex, c.hexAfter);
    EXPECT_EQ(picker.fieldTexts().alpha, c.alphaAfter);
}

// One bad part refuses the whole entry: 256, -1 or a leading blank in a single rgb field leaves
// the other two unused as well. Re-entering the same value differs by field: the same hex reports
// a change and a commit, the same alpha just a commit.
INSTANTIATE_TEST_SUITE_P(Cases, ColorPickerEntries,
    testing::Values(EntryCase {"hexWithHashLowerCase", EntryCase::hex, {"#ff8000"}, true, true, "FF8000", "100"},
        EntryCase {"hexThreeDigitsRefused", EntryCase::hex, {"F80"}, false, false, "336699", "100"},
        EntryCase {"hexSevenDigitsRefused", EntryCase::hex, {"FF80000"}, false, false, "336699", "100"},
        EntryCase {"sameHexStillReports", EntryCase::hex, {"336699"}, true, true, "336699", "100"},
        EntryCase {"rgbAccepted", EntryCase::rgb, {"255", "0", "0"}, true, true, "FF0000", "100"},
        EntryCase {"rgb256Refused", EntryCase::rgb, {"256", "0", "0"}, false, false, "336699", "100"},
        EntryCase {"rgbNegativeRefused", EntryCase::rgb, {"0", "-1", "0"}, false, false, "336699", "100"},
        EntryCase {"rgbLeadingSpaceRefused", EntryCase::rgb, {"0", "0", " 12"}, false, false, "336699", "100"},
        EntryCase {"alpha101Refused", EntryCase::alpha, {"101"}, false, false, "336699", "100"},
        EntryCase {"alphaZeroCommitsTransparent", EntryCase::alpha, {"0"}, true, true, "336699", "0"},
        EntryCase {"sameAlphaCommitsWithoutAChange", EntryCase::alpha, {"100"}, false, true, "336699", "100"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ColorAccessibility, HexValueRoundsHalvesUp)
{
    EXPECT_EQ(rgbHexDigits(chart::Color::srgb(1, 0, 0)), QStringLiteral("FF0000"));
    // 0.5 * 255 is 127.5, which goes up to 128, or 80 in hex.
    EXPECT_EQ(rgbHexDigits(chart::Color::srgb(0.5, 0.5, 0.5)), QStringLiteral("808080"));
    // Components are pinned to 0 to 1 before scaling: 1.5 gives FF, -0.2 gives 00, and 0.2 gives
    // 51, which is 33.
    EXPECT_EQ(rgbHexDigits(chart::Color::srgb(1.5, -0.2, 0.2)), QStringLiteral("FF0033")) << "stored charts may hold any component";
    EXPECT_EQ(fillHexText(chart::Color::srgb(1, 0, 0, 0.5)), QStringLiteral("FF0000")) << "alpha never shows";
}

TEST(PaletteGridGeometry, SixColumnsOfFiveRowsAt225Points)
{
    // The numbers are columns, visible rows, row height and gap. Five rows of 21 with four gaps of
    // 1 make the height of 109, and (225 - 5) / 6 makes the cell width of about 36.67.
    const GridMetrics metrics {6, 5, 21, 1};
    EXPECT_DOUBLE_EQ(gridContentSize(225, 30, metrics).height(), 109);
    EXPECT_NEAR(gridCellWidth(225, metrics), 36.67, 0.005);
    // Item 7 is row 1, column 1, counting from 0. It starts one cell and one gap from the left,
    // and 21 + 1 = 22 from the top.
    EXPECT_EQ(gridItemFrame(7, 225, metrics), QRectF(gridCellWidth(225, metrics) + 1, 22, gridCellWidth(225, metrics), 21));
    EXPECT_EQ(gridContentRows(29, metrics), 5) << "Autumn fills five rows with the last cell empty";
    EXPECT_EQ(gridContentRows(14, metrics), 5) << "the content keeps the grid's rows";
    // 40 swatches need 7 rows, so the height is 7 * 21 plus 6 gaps, or 153.
    EXPECT_DOUBLE_EQ(gridContentSize(225, 40, metrics).height(), 21 * 7 + 6) << "extra swatches can be scrolled to";
    EXPECT_EQ(gridItemAt(QPointF(1, 1), 225, 29, metrics), 0);
    EXPECT_EQ(gridItemAt(QPointF(37.1, 1), 225, 29, metrics), -1) << "the gap between two cells";
    // The point lies in column 5 of row 4, which is index 29. With 29 swatches the last valid
    // index is 28, so the hit test must check the count as well as the cell.
    EXPECT_EQ(gridItemAt(QPointF(220, 100), 225, 29, metrics), -1) << "the empty last cell";
}

TEST(RememberedChoices, ReadDefensivelyAndFallBackToTheFirst)
{
    // The folder is declared before the settings objects, so it is destroyed after them and still
    // exists when they write their last values.
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // The plain read tells "nothing stored" apart from a stored 0, while the bounded read turns a
    // missing value into 0.
    EXPECT_EQ(readRememberedIndex(settings, lastPaletteIndexKey), std::nullopt);
    EXPECT_EQ(rememberedIndexWithin(settings, lastPaletteIndexKey, 4), 0);
    rememberIndex(settings, lastPaletteIndexKey, 3);
    EXPECT_EQ(rememberedIndexWithin(settings, lastPaletteIndexKey, 4), 3);
    // Pending values are written to disk here, before a second settings object is opened on the
    // same path.
    settings.sync();
    QSettings reread(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    EXPECT_EQ(readRememberedIndex(reread, lastPaletteIndexKey), 3) << "the file gives the number back as text";
    // 7 lies outside 0 to 3, so the bounded read gives 0. It does not overwrite the stored number,
    // which would fit again if the list grew.
    rememberIndex(settings, lastPaletteIndexKey, 7);
    EXPECT_EQ(rememberedIndexWithin(settings, lastPaletteIndexKey, 4), 0);
    EXPECT_EQ(readRememberedIndex(settings, lastPaletteIndexKey), 7) << "left in place";
    // QVariant itself would turn 2.5 and true into integers, so the reader has to look at the
    // stored form and not just ask for a conversion. "2 " shows that a trailing blank is refused
    // too.
    for (const QVariant& junk : {QVariant(QStringLiteral("two")), QVariant(QStringLiteral("2 ")), QVariant(2.5), QVariant(true),
             QVariant(QStringList {QStringLiteral("1")})}) {
        settings.setValue(lastPresetIndexKey, junk);
        EXPECT_EQ(readRememberedIndex(settings, lastPresetIndexKey), std::nullopt) << junk.toString().toStdString();
    }
}

} // namespace
} // namespace vorn::inspector

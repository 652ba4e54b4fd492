/*
 * Checks the table font against the fonts of the machine that runs the tests, so both outcomes for
 * a named family are valid and the font database decides which is expected.
 */
#include "VornTrevani/DocumentViews/FrameTableFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(FrameTableFont, MonoIsTheFixedFontAtTheStylesSize)
{
    // The font kind is not set: the test relies on mono being the default.
    DataFrameSettings settings;
    settings.fontSize = 16;
    const auto font = frameTableFont(settings);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_DOUBLE_EQ(font->pointSizeF(), 12) << "16 at 96 dpi";
    EXPECT_FALSE(monospacedFamilyName().isEmpty());
    EXPECT_EQ(monospacedFamilyName(), QFontInfo(*font).family()) << "the family it actually draws with";
}

TEST(FrameTableFont, ANamedFamilyOnlyWhenThatVeryFamilyIsInstalled)
{
    for (const auto& [type, family] : {std::pair{FontType::timesNewRoman, QStringLiteral("Times New Roman")},
             std::pair{FontType::calibri, QStringLiteral("Calibri")}}) {
        DataFrameSettings settings;
        settings.font = type;
        const auto font = frameTableFont(settings);
        // fontconfig would answer a missing family with another one; the
        // table keeps its font instead.
        if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
            ASSERT_TRUE(font);
            // QFont keeps the name it was asked for, so this compares exactly, although the
            // installed check ignores case.
            EXPECT_EQ(font->family(), family);
        } else {
            EXPECT_FALSE(font) << family.toStdString();
        }
    }
    EXPECT_FALSE(isFontFamilyInstalled(QStringLiteral("No Such Family Anywhere")));
    // Takes the first family listed, so no particular font is needed, only that the machine has at
    // least one.
    EXPECT_TRUE(isFontFamilyInstalled(QFontDatabase::families().value(0)));
}

} // namespace
} // namespace vorn

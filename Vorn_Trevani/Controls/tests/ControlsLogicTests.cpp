/*
 * Checks that icon names are unique and survive a round trip, and that the button style functions
 * give the expected brightness and opacity.
 */
#include "VornTrevani/Controls/AppIcons.h"
#include "VornTrevani/Controls/IconButtonStyle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn {
namespace {

TEST(AppIcons, RawValuesAreDistinctSymbolsAndReadBackExactly)
{
    std::set<std::string> names;
    for (AppIcons icon : allAppIcons) {
        const std::string_view raw = rawValue(icon);
        // insert reports false for a name already in the set, so two icons sharing a symbol fail
        // here. Such a pair would also break the reverse lookup, which returns the first match.
        EXPECT_TRUE(names.insert(std::string(raw)).second) << raw;
        EXPECT_EQ(appIconFromRawValue(raw), icon);
    }
    EXPECT_EQ(appIconFromRawValue("tablecells"), AppIcons::frame_view_table);
    EXPECT_FALSE(appIconFromRawValue("TableCells").has_value());
    EXPECT_FALSE(appIconFromRawValue("").has_value());
}

// One row of inputs with its expected brightness; name becomes part of the generated test's name.
struct BrightnessCase {
    const char* name;
    bool pressed;
    bool dark;
    bool active;
    double brightness;
};

class IconButtonBrightness : public testing::TestWithParam<BrightnessCase> {};

TEST_P(IconButtonBrightness, FollowsPressAppearanceAndActiveState)
{
    const BrightnessCase& c = GetParam();
    EXPECT_DOUBLE_EQ(iconButtonBrightness(c.pressed, c.dark, c.active), c.brightness);
}

// The rows show the order of precedence: idle buttons stay at 0 whatever the other flags say, a
// dark pressed button gives 0.5 whether active or not, and only the light pressed rows depend on
// active. Names must be unique and use only letters, digits or underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Cases, IconButtonBrightness,
                         testing::Values(BrightnessCase{"idle", false, false, false, 0},
                                         BrightnessCase{"idleDarkActive", false, true, true, 0},
                                         BrightnessCase{"pressedDark", true, true, false, 0.5},
                                         BrightnessCase{"pressedDarkActive", true, true, true, 0.5},
                                         BrightnessCase{"pressedLightActive", true, false, true, -0.25},
                                         BrightnessCase{"pressedLight", true, false, false, -0.75}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(IconButtonStyle, DefaultsAndInactiveWindowsDrawAtHalfOpacity)
{
    const IconButtonStyle style;
    EXPECT_FALSE(style.active());
    // The size is unset in a default style, so 14.5 is the fallback that resolvedPointSize
    // supplies.
    EXPECT_DOUBLE_EQ(style.resolvedPointSize(), 14.5);
    EXPECT_FALSE(style.size.has_value());
    EXPECT_DOUBLE_EQ(iconButtonOpacity(false), 0.5);
    EXPECT_DOUBLE_EQ(iconButtonOpacity(true), 1.0);
}

} // namespace
} // namespace vorn

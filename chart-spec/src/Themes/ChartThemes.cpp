/*
 * Builds the five built-in chart themes and looks them up by id. defaultTheme fills in a complete
 * theme; the other four start from its result and overwrite just the fields that differ, so a
 * value changed there reaches each theme that doesn't set it itself. The registry holds factory
 * functions rather than finished themes, so a lookup builds a new ChartTheme that the caller can
 * alter without affecting later ones. An id that matches nothing gets the default theme.
 */
#include "ChartSpec/Themes/ChartThemes.h"

namespace vorn::chart {

namespace {

constexpr std::string_view sans = Font::defaultFamily;
constexpr std::string_view serif = "Georgia, 'Iowan Old Style', 'Times New Roman', serif";

// Components are fractions from 0 to 1, so a byte value has to be divided first, as in 122.0 /
// 255.0 below. Alpha defaults to fully opaque.
constexpr Color rgb(double red, double green, double blue, double alpha = 1) { return Color::srgb(red, green, blue, alpha); }

Font font(std::string_view family, double size, FontWeight weight) { return Font {std::string(family), size, weight, false}; }

// Shared by Default and Dark; built once.
const ThemePalette& defaultPalette()
{
    // Built on the first call and then returned by reference. The other three themes replace the
    // palette but still take its shapes, so a change to the shape list reaches all five.
    static const ThemePalette palette {
        rgb(0, 122.0 / 255.0, 1),
        {rgb(0.349, 0.341, 0.839), rgb(0.169, 0.702, 0.639), rgb(0.91, 0.639, 0.239), rgb(0.839, 0.341, 0.459),
            rgb(0.302, 0.561, 0.878), rgb(0.373, 0.678, 0.337), rgb(0.604, 0.373, 0.816), rgb(0.878, 0.439, 0.239),
            rgb(0.239, 0.749, 0.878), rgb(0.788, 0.341, 0.839), rgb(0.639, 0.639, 0.239), rgb(0.459, 0.522, 0.639)},
        {rgb(0.91, 0.91, 0.98), rgb(0.349, 0.341, 0.839), rgb(0.13, 0.12, 0.42)},
        {rgb(0.23, 0.299, 0.754), rgb(0.865, 0.865, 0.865), rgb(0.706, 0.016, 0.15)},
        {PointShape::circle, PointShape::square, PointShape::triangle, PointShape::diamond, PointShape::cross},
    };
    return palette;
}

} // namespace

ChartTheme defaultTheme()
{
    ChartTheme theme;
    theme.name = "Default";
    theme.fontFamily = std::string(sans);
    theme.background = rgb(1, 1, 1);
    theme.margin = EdgeInsets::all(70);
    theme.palette = defaultPalette();
    theme.marks.lineWidth = 1.5;
    theme.marks.lineCurve = CurveType::linear;
    theme.marks.lineDash = {};
    // Only the value end of a bar (its right-hand corners) is rounded.
    theme.marks.barCornerRadius = CornerRadii(0, 3, 3, 0);
    theme.marks.barOpacity = 1;
    theme.marks.areaOpacity = 1;
    theme.marks.pointSize = 36;
    theme.marks.pointOpacity = 0.8;
    theme.marks.pointShape = PointShape::circle;
    theme.marks.strokeWidth = 0;
    // The values are positional and must follow the field order of ThemeAxis. Swapping the two
    // colours or the two numbers would still compile.
    theme.axis = ThemeAxis {rgb(0, 0, 0, 0.4), rgb(0, 0, 0, 0.6), 11, 12, std::string(sans), std::nullopt};
    theme.legend = LegendStyle {};
    // The offsets -28 and -12 keep title and subtitle 16 apart. A theme with a larger title font
    // moves the title further: Bold to -30 at size 18, Editorial to -32 at size 19, with the
    // subtitle still at -12.
    theme.title = ThemeTextStyle {font(sans, 15, FontWeight::w600), rgb(0, 0, 0, 1), 0, -28};
    theme.subtitle = ThemeTextStyle {font(sans, 12, FontWeight::w400), rgb(0, 0, 0, 0.6), 0, -12};
    return theme;
}

// Turns the black axis, title and subtitle colours of Default into white ones for the dark
// background. Palette, marks, fonts and sizes stay as they are in Default, so a new dark-on-light
// colour added there needs a counterpart here.
ChartTheme darkTheme()
{
    ChartTheme theme = defaultTheme();
    theme.name = "Dark";
    theme.background = rgb(0.1, 0.1, 0.1);
    theme.axis.lineColor = rgb(1, 1, 1, 0.4);
    theme.axis.textColor = rgb(1, 1, 1, 0.7);
    theme.axis.gridColor = rgb(1, 1, 1, 0.12);
    // Default leaves the legend at the LegendStyle defaults, and this is the one theme that sets
    // legend colours itself.
    theme.legend.titleColor = rgb(1, 1, 1, 0.85);
    theme.legend.labelColor = rgb(1, 1, 1, 0.65);
    theme.title.color = rgb(1, 1, 1, 0.92);
    theme.subtitle.color = rgb(1, 1, 1, 0.7);
    return theme;
}

ChartTheme minimalTheme()
{
    ChartTheme theme = defaultTheme();
    theme.name = "Minimal";
    // Replaced as a whole, so no colour of Default remains; the colour list has six entries
    // instead of twelve.
    theme.palette = ThemePalette {
        rgb(0.16, 0.17, 0.2),
        {rgb(0.16, 0.17, 0.2), rgb(0.45, 0.47, 0.52), rgb(0.62, 0.64, 0.68), rgb(0.3, 0.4, 0.55), rgb(0.55, 0.42, 0.4),
            rgb(0.4, 0.52, 0.48)},
        {rgb(0.92, 0.92, 0.94), rgb(0.5, 0.52, 0.56), rgb(0.16, 0.17, 0.2)},
        {rgb(0.3, 0.4, 0.55), rgb(0.9, 0.9, 0.91), rgb(0.55, 0.36, 0.34)},
        defaultPalette().shapes,
    };
    theme.marks.lineWidth = 1.25;
    // Rounds all four corners, where Default rounds just the right-hand pair.
    theme.marks.barCornerRadius = CornerRadii::uniform(1);
    theme.marks.pointSize = 28;
    theme.marks.pointOpacity = 0.9;
    theme.axis.lineColor = rgb(0, 0, 0, 0.18);
    theme.axis.textColor = rgb(0, 0, 0, 0.5);
    theme.axis.tickFontSize = 10;
    theme.axis.gridColor = rgb(0, 0, 0, 0.06);
    theme.title.font = font(sans, 14, FontWeight::w600);
    theme.title.color = rgb(0, 0, 0, 0.85);
    return theme;
}

// Sets no grid colour, so the axis keeps whatever Default has there, unlike Minimal and Editorial.
ChartTheme boldTheme()
{
    ChartTheme theme = defaultTheme();
    theme.name = "Bold";
    theme.palette = ThemePalette {
        rgb(0.894, 0.102, 0.11),
        {rgb(0.894, 0.102, 0.11), rgb(0.216, 0.494, 0.722), rgb(0.302, 0.686, 0.29), rgb(0.596, 0.306, 0.639), rgb(1, 0.498, 0),
            rgb(1, 0.851, 0.184), rgb(0.651, 0.337, 0.157), rgb(0.969, 0.506, 0.749)},
        {rgb(1, 0.929, 0.627), rgb(0.992, 0.553, 0.235), rgb(0.741, 0, 0.149)},
        {rgb(0.129, 0.4, 0.749), rgb(0.961, 0.961, 0.961), rgb(0.847, 0.106, 0.122)},
        defaultPalette().shapes,
    };
    theme.marks.lineWidth = 3;
    theme.marks.lineCurve = CurveType::monotone;
    theme.marks.barCornerRadius = CornerRadii::uniform(4);
    theme.marks.pointSize = 64;
    theme.marks.pointOpacity = 0.9;
    theme.axis.lineColor = rgb(0, 0, 0, 0.55);
    theme.axis.textColor = rgb(0, 0, 0, 0.75);
    theme.axis.tickFontSize = 12;
    theme.title.font = font(sans, 18, FontWeight::w700);
    theme.title.offsetY = -30;
    return theme;
}

ChartTheme editorialTheme()
{
    ChartTheme theme = defaultTheme();
    theme.name = "Editorial";
    // The family is stored in three places: here, in the axis and in the title font. Changing one
    // doesn't update the others.
    theme.fontFamily = std::string(serif);
    theme.palette = ThemePalette {
        rgb(0.78, 0.34, 0.22),
        {rgb(0.78, 0.34, 0.22), rgb(0.27, 0.4, 0.45), rgb(0.85, 0.65, 0.34), rgb(0.42, 0.49, 0.36), rgb(0.55, 0.41, 0.55),
            rgb(0.36, 0.42, 0.58)},
        {rgb(0.96, 0.93, 0.86), rgb(0.85, 0.55, 0.3), rgb(0.6, 0.22, 0.13)},
        {rgb(0.27, 0.4, 0.45), rgb(0.93, 0.9, 0.85), rgb(0.78, 0.34, 0.22)},
        defaultPalette().shapes,
    };
    theme.marks.lineWidth = 1.75;
    theme.marks.lineCurve = CurveType::monotone;
    theme.marks.barCornerRadius = CornerRadii::zero();
    theme.marks.pointSize = 32;
    theme.marks.pointOpacity = 0.9;
    theme.axis.lineColor = rgb(0, 0, 0, 0.35);
    theme.axis.textColor = rgb(0, 0, 0, 0.7);
    theme.axis.fontFamily = std::string(serif);
    theme.axis.gridColor = rgb(0, 0, 0, 0.05);
    // The legend and the subtitle keep the sans family.
    theme.title.font = font(serif, 19, FontWeight::w700);
    theme.title.color = rgb(0.1, 0.09, 0.08, 1);
    theme.title.offsetY = -32;
    return theme;
}

// The order matters: the first entry is the one defaultProvider returns, so putting a theme in
// front changes the fallback. The list is static, so references to its entries stay valid after
// the call.
const std::vector<ChartThemeProvider>& ChartThemeRegistry::all()
{
    static const std::vector<ChartThemeProvider> providers {
        {"default", "Default", defaultTheme},
        {"dark", "Dark", darkTheme},
        {"minimal", "Minimal", minimalTheme},
        {"bold", "Bold", boldTheme},
        {"editorial", "Editorial", editorialTheme},
    };
    return providers;
}

const ChartThemeProvider& ChartThemeRegistry::defaultProvider() { return all().front(); }

// Scans for an exact, case-sensitive match: "dark" finds Dark, while "Dark" falls through to the
// default theme. The caller gets no sign that the id was unknown.
ChartTheme ChartThemeRegistry::theme(std::string_view id)
{
    for (const ChartThemeProvider& provider : all()) {
        if (provider.themeId == id)
            return provider.theme();
    }
    return defaultProvider().theme();
}

} // namespace vorn::chart

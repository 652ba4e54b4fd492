/*
 * Pins the look of the built-in themes and the rules by which a theme restyles axes, grids,
 * titles, bindings and whole chart items. A table of expected values drives the parameterised
 * tests, which fetch a theme by id from the registry and compare it field by field. The remaining
 * tests call the theme operations directly, mostly on a theme whose values differ from the
 * default, so that a replaced value can be told from a kept one. Themes are handled as values:
 * tests alter local copies, and no state passes between tests.
 */
#include "ChartSpec/Themes/ChartThemes.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// Both family lists are compared as whole strings, so a change in spacing, quoting or order fails
// the tests.
constexpr const char* sans = "-apple-system, BlinkMacSystemFont, 'Segoe UI', system-ui, sans-serif";
constexpr const char* serif = "Georgia, 'Iowan Old Style', 'Times New Roman', serif";

// One expected row per theme. The rows below fill it by position, so a field added or moved here
// has to be added or moved in each row as well; neighbours of the same type, such as axisLine and
// axisText, would otherwise swap without a compile error. An empty gridColor means that the theme
// sets no grid colour of its own.
struct ThemeValues {
    const char* id;
    const char* name;
    const char* fontFamily;
    std::optional<Color> background;
    Color defaultMark;
    size_t categoricalCount;
    Color firstCategorical;
    std::vector<Color> sequential;
    std::vector<Color> diverging;
    double lineWidth;
    CurveType lineCurve;
    CornerRadii barCornerRadius;
    double pointSize;
    double pointOpacity;
    Color axisLine;
    Color axisText;
    double tickFontSize;
    const char* axisFamily;
    std::optional<Color> gridColor;
    Color legendTitle;
    Color legendLabel;
    Font titleFont;
    Color titleColor;
    double titleOffsetY;
    Color subtitleColor;
};

constexpr Color rgb(double r, double g, double b, double a = 1) { return Color::srgb(r, g, b, a); }
// Italic is fixed to false, so a theme font that turned italic would fail the comparison.
Font font(const char* family, double size, FontWeight weight) { return Font {family, size, weight, false}; }

// Shared by the default and dark rows, which differ in background, axis, grid, legend and title
// colours but not in their palettes.
const std::vector<Color> defaultSequential {rgb(0.91, 0.91, 0.98), rgb(0.349, 0.341, 0.839), rgb(0.13, 0.12, 0.42)};
const std::vector<Color> defaultDiverging {rgb(0.23, 0.299, 0.754), rgb(0.865, 0.865, 0.865), rgb(0.706, 0.016, 0.15)};

class BuiltInTheme : public ::testing::TestWithParam<ThemeValues> { };

TEST_P(BuiltInTheme, HasItsValues)
{
    const ThemeValues& v = GetParam();
    const ChartTheme theme = ChartThemeRegistry::theme(v.id);
    EXPECT_EQ(theme.name, v.name);
    EXPECT_EQ(theme.fontFamily, v.fontFamily);
    EXPECT_EQ(theme.background, v.background);
    EXPECT_EQ(theme.palette.defaultMark, v.defaultMark);
    EXPECT_EQ(theme.palette.categorical.size(), v.categoricalCount);
    // Only the length and the first entry of the categorical palette are checked here; the two
    // colour ranges above are compared in full.
    EXPECT_EQ(theme.palette.categorical.front(), v.firstCategorical);
    EXPECT_EQ(theme.palette.sequential, v.sequential);
    EXPECT_EQ(theme.palette.diverging, v.diverging);
    EXPECT_EQ(theme.marks.lineWidth, v.lineWidth);
    EXPECT_EQ(theme.marks.lineCurve, v.lineCurve);
    EXPECT_EQ(theme.marks.barCornerRadius, v.barCornerRadius);
    EXPECT_EQ(theme.marks.pointSize, v.pointSize);
    EXPECT_EQ(theme.marks.pointOpacity, v.pointOpacity);
    EXPECT_EQ(theme.axis.lineColor, v.axisLine);
    EXPECT_EQ(theme.axis.textColor, v.axisText);
    EXPECT_EQ(theme.axis.tickFontSize, v.tickFontSize);
    EXPECT_EQ(theme.axis.fontFamily, v.axisFamily);
    EXPECT_EQ(theme.axis.gridColor, v.gridColor);
    EXPECT_EQ(theme.legend.titleColor, v.legendTitle);
    EXPECT_EQ(theme.legend.labelColor, v.legendLabel);
    EXPECT_EQ(theme.title.font, v.titleFont);
    EXPECT_EQ(theme.title.color, v.titleColor);
    EXPECT_EQ(theme.title.offsetX, 0);
    EXPECT_EQ(theme.title.offsetY, v.titleOffsetY);
    EXPECT_EQ(theme.subtitle.color, v.subtitleColor);
}

// Runs for each theme in the table and holds the values that they all share. Giving one theme its
// own margin, shape list or subtitle font, for example, means moving that value from here into
// ThemeValues.
TEST_P(BuiltInTheme, KeepsTheDefaultValuesItDoesNotReplace)
{
    const ChartTheme theme = ChartThemeRegistry::theme(GetParam().id);
    const ChartTheme base = defaultTheme();
    EXPECT_EQ(theme.margin, EdgeInsets::all(70));
    // The order matters as well as the content: a constant shape is later themed to circle, the
    // first entry.
    EXPECT_EQ(theme.palette.shapes, (std::vector<PointShape> {PointShape::circle, PointShape::square, PointShape::triangle,
                                        PointShape::diamond, PointShape::cross}));
    EXPECT_TRUE(theme.marks.lineDash.empty());
    EXPECT_EQ(theme.marks.barOpacity, 1);
    EXPECT_EQ(theme.marks.areaOpacity, 1);
    EXPECT_EQ(theme.marks.pointShape, PointShape::circle);
    EXPECT_EQ(theme.marks.strokeWidth, 0);
    EXPECT_EQ(theme.axis.labelFontSize, 12);
    EXPECT_EQ(theme.legend.titleFontFamily, sans); // Editorial's legend stays sans
    EXPECT_EQ(theme.legend.titleFontSize, base.legend.titleFontSize);
    EXPECT_EQ(theme.legend.gradientCornerRadius, CornerRadii::uniform(2));
    EXPECT_EQ(theme.subtitle.font, font(sans, 12, FontWeight::w400));
    EXPECT_EQ(theme.subtitle.offsetY, -12);
    EXPECT_EQ(ChartThemeRegistry::theme(GetParam().id), theme); // built anew, equal each time
}

// The last argument names each case after its theme id. GoogleTest needs these names to be unique
// and made of letters, digits and underscores, so an id with a hyphen or a space would not work
// here.
INSTANTIATE_TEST_SUITE_P(Themes, BuiltInTheme,
    ::testing::Values(
        ThemeValues {"default", "Default", sans, rgb(1, 1, 1), rgb(0, 122.0 / 255.0, 1), 12, rgb(0.349, 0.341, 0.839), defaultSequential,
            defaultDiverging, 1.5, CurveType::linear, CornerRadii(0, 3, 3, 0), 36, 0.8, rgb(0, 0, 0, 0.4), rgb(0, 0, 0, 0.6), 11, sans,
            std::nullopt, rgb(0, 0, 0, 0.85), rgb(0, 0, 0, 0.65), font(sans, 15, FontWeight::w600), rgb(0, 0, 0), -28,
            rgb(0, 0, 0, 0.6)},
        ThemeValues {"dark", "Dark", sans, rgb(0.1, 0.1, 0.1), rgb(0, 122.0 / 255.0, 1), 12, rgb(0.349, 0.341, 0.839), defaultSequential,
            defaultDiverging, 1.5, CurveType::linear, CornerRadii(0, 3, 3, 0), 36, 0.8, rgb(1, 1, 1, 0.4), rgb(1, 1, 1, 0.7), 11, sans,
            rgb(1, 1, 1, 0.12), rgb(1, 1, 1, 0.85), rgb(1, 1, 1, 0.65), font(sans, 15, FontWeight::w600), rgb(1, 1, 1, 0.92), -28,
            rgb(1, 1, 1, 0.7)},
        ThemeValues {"minimal", "Minimal", sans, rgb(1, 1, 1), rgb(0.16, 0.17, 0.2), 6, rgb(0.16, 0.17, 0.2),
            {rgb(0.92, 0.92, 0.94), rgb(0.5, 0.52, 0.56), rgb(0.16, 0.17, 0.2)},
            {rgb(0.3, 0.4, 0.55), rgb(0.9, 0.9, 0.91), rgb(0.55, 0.36, 0.34)}, 1.25, CurveType::linear, CornerRadii::uniform(1), 28, 0.9,
            rgb(0, 0, 0, 0.18), rgb(0, 0, 0, 0.5), 10, sans, rgb(0, 0, 0, 0.06), rgb(0, 0, 0, 0.85), rgb(0, 0, 0, 0.65),
            font(sans, 14, FontWeight::w600), rgb(0, 0, 0, 0.85), -28, rgb(0, 0, 0, 0.6)},
        ThemeValues {"bold", "Bold", sans, rgb(1, 1, 1), rgb(0.894, 0.102, 0.11), 8, rgb(0.894, 0.102, 0.11),
            {rgb(1, 0.929, 0.627), rgb(0.992, 0.553, 0.235), rgb(0.741, 0, 0.149)},
            {rgb(0.129, 0.4, 0.749), rgb(0.961, 0.961, 0.961), rgb(0.847, 0.106, 0.122)}, 3, CurveType::monotone, CornerRadii::uniform(4),
            64, 0.9, rgb(0, 0, 0, 0.55), rgb(0, 0, 0, 0.75), 12, sans, std::nullopt, rgb(0, 0, 0, 0.85), rgb(0, 0, 0, 0.65),
            font(sans, 18, FontWeight::w700), rgb(0, 0, 0), -30, rgb(0, 0, 0, 0.6)},
        ThemeValues {"editorial", "Editorial", serif, rgb(1, 1, 1), rgb(0.78, 0.34, 0.22), 6, rgb(0.78, 0.34, 0.22),
            {rgb(0.96, 0.93, 0.86), rgb(0.85, 0.55, 0.3), rgb(0.6, 0.22, 0.13)},
            {rgb(0.27, 0.4, 0.45), rgb(0.93, 0.9, 0.85), rgb(0.78, 0.34, 0.22)}, 1.75, CurveType::monotone, CornerRadii::zero(), 32, 0.9,
            rgb(0, 0, 0, 0.35), rgb(0, 0, 0, 0.7), 11, serif, rgb(0, 0, 0, 0.05), rgb(0, 0, 0, 0.85), rgb(0, 0, 0, 0.65),
            font(serif, 19, FontWeight::w700), rgb(0.1, 0.09, 0.08), -32, rgb(0, 0, 0, 0.6)}),
    [](const ::testing::TestParamInfo<ThemeValues>& caseInfo) { return std::string(caseInfo.param.id); });

TEST(ChartThemeRegistry, ListsTheFiveThemesAndFallsBackToDefault)
{
    std::vector<std::string> names;
    // The names are collected in the registry's own order, so reordering the themes fails the test
    // even when none is missing.
    for (const ChartThemeProvider& provider : ChartThemeRegistry::all())
        names.emplace_back(provider.displayName);
    EXPECT_EQ(names, (std::vector<std::string> {"Default", "Dark", "Minimal", "Bold", "Editorial"}));
    EXPECT_EQ(ChartThemeRegistry::defaultProvider().themeId, "default");
    // Lookup goes by id and is case-sensitive: "Dark" is a display name, not the id "dark", and
    // therefore yields the default theme, as do the empty and the unknown id.
    for (const char* other : {"Dark", "", "sepia"})
        EXPECT_EQ(ChartThemeRegistry::theme(other), defaultTheme()) << other;
    // Changing a single palette entry must make two themes unequal. Without this, the equality
    // checks above could pass while ignoring the palette.
    ChartTheme altered = defaultTheme();
    altered.palette.categorical[3] = rgb(0, 0, 0);
    EXPECT_NE(altered, defaultTheme());
}

TEST(ThemeOperations, AxisStylesTakeTheThemesLookAndKeepGeometry)
{
    const ChartTheme theme = editorialTheme();
    // With no font size given, the theme's own tick size of 11 is used. The explicit 10.0 further
    // down wins over it, while width and truncation come straight from the arguments.
    const AxisStyle fresh = theme.axisStyle(std::nullopt, 2, 4, TickTruncation::tail, 90);
    EXPECT_EQ(fresh.tickFontSize, 11);
    EXPECT_EQ(fresh.tickFontFamily, serif);
    EXPECT_EQ(fresh.axisWidth, 2);
    EXPECT_EQ(fresh.tickTruncation, TickTruncation::tail);
    EXPECT_EQ(theme.axisStyle(10.0, 1, 6, TickTruncation::none, 0).tickFontSize, 10);

    // Each field set here is meant to differ from what theming would reset it to, so the checks
    // below show which side wins.
    AxisStyle custom = AxisStyle::defaultStyle();
    custom.lineVisible = false;
    custom.ticksVisible = false;
    custom.labelColor = rgb(1, 0, 0);
    custom.labelRotation = 90;
    custom.axisWidth = 3;
    custom.tickLength = 9;
    custom.tickTextAnchor = TickTextAnchor::end;
    custom.tickTextOffset = 2;
    custom.tickTextCrossOffset = 5;
    custom.tickRotation = TickRotation::fixed(30);
    custom.tickTruncation = TickTruncation::head;
    custom.tickMaxWidth = 40;
    const AxisStyle themed = theme.themedAxisStyle(custom);
    // Visibility, label colour, label rotation and the cross offset do not survive theming: a
    // hidden line becomes visible again, the red label colour is cleared and the 90 degree
    // rotation returns to 0.
    EXPECT_TRUE(themed.lineVisible);
    EXPECT_TRUE(themed.ticksVisible);
    EXPECT_EQ(themed.labelColor, std::nullopt);
    EXPECT_EQ(themed.labelRotation, 0);
    EXPECT_EQ(themed.tickTextCrossOffset, 0);
    EXPECT_EQ(themed.axisColor, theme.axis.lineColor);
    // From here on the caller's values are kept: widths, lengths, anchor, the main text offset,
    // tick rotation and truncation describe layout, not look.
    EXPECT_EQ(themed.axisWidth, 3);
    EXPECT_EQ(themed.tickLength, 9);
    EXPECT_EQ(themed.tickTextAnchor, TickTextAnchor::end);
    EXPECT_EQ(themed.tickTextOffset, 2);
    EXPECT_EQ(themed.tickRotation, TickRotation::fixed(30));
    EXPECT_EQ(themed.tickTruncation, TickTruncation::head);
    EXPECT_EQ(themed.tickMaxWidth, 40);
}

TEST(ThemeOperations, GridAndTitle)
{
    // The default theme has no grid colour, so its grid equals the stock one. The dark theme
    // changes the colour and nothing else.
    EXPECT_EQ(defaultTheme().grid(), Grid::defaultGrid());
    Grid darkGrid = Grid::defaultGrid();
    darkGrid.color = rgb(1, 1, 1, 0.12);
    EXPECT_EQ(darkTheme().grid(), darkGrid);

    const TextItem title = boldTheme().titleItem("chart-title", "Sales");
    EXPECT_EQ(title.zIndex, 100);
    EXPECT_EQ(title.alignment, TextAlignment::center);
    // The vertical offset is the bold theme's title offset of -30, measured from the top anchor.
    EXPECT_EQ(title.position, ItemPosition::relative(Anchor::top, 0, -30));
    EXPECT_EQ(title.font, font(sans, 18, FontWeight::w700));
    // Restyling swaps font and position for those of the new theme, so the offset goes from -30 to
    // -32. Text, rotation and stacking order belong to the item and stay.
    TextItem moved = title;
    moved.text = "Other";
    moved.rotation = 5;
    const TextItem restyled = editorialTheme().themedTitle(moved);
    EXPECT_EQ(restyled.font, font(serif, 19, FontWeight::w700));
    EXPECT_EQ(restyled.position, ItemPosition::relative(Anchor::top, 0, -32));
    EXPECT_EQ(restyled.text, "Other");
    EXPECT_EQ(restyled.rotation, 5);
    EXPECT_EQ(restyled.zIndex, 100);
}

// GoogleTest runs suites whose name ends in DeathTest ahead of the others. The call must end the
// process and print the given text to stderr; returning or throwing fails the test.
TEST(ThemeOperationsDeathTest, ATitleWithAnEmptyIdStopsTheProgram)
{
    EXPECT_DEATH((void)defaultTheme().titleItem("", "t"), "precondition failed");
}

// The theme's palette is used only if it holds at least two colours; otherwise the caller's own
// range is returned. Here the ordinal palette shrinks from twelve colours to one and the
// sequential one to none, and both then fall back to the black and white range.
TEST(ThemeOperations, PaletteRangesNeedTwoColours)
{
    ChartTheme theme = defaultTheme();
    const std::vector<Color> own {rgb(0, 0, 0), rgb(1, 1, 1)};
    EXPECT_EQ(theme.paletteRange(ColorScaleKind::ordinal, own), theme.palette.categorical);
    EXPECT_EQ(theme.paletteRange(ColorScaleKind::diverging, own), theme.palette.diverging);
    theme.palette.categorical = {rgb(1, 0, 0)};
    EXPECT_EQ(theme.paletteRange(ColorScaleKind::ordinal, own), own);
    theme.palette.sequential.clear();
    EXPECT_EQ(theme.paletteRange(ColorScaleKind::sequential, own), own);
}

TEST(ThemeOperations, ColourAndShapeBindings)
{
    const ChartTheme theme = boldTheme();
    // A constant colour gives way to the theme's default mark colour, whatever it was, whereas a
    // gradient passes through untouched.
    EXPECT_EQ(theme.themedColorBinding(ColorBinding::constant(rgb(0.5, 0.5, 0.5))), ColorBinding::constant(theme.palette.defaultMark));
    const ColorBinding gradient = ColorBinding::gradient(GradientSpec::linear(rgb(0, 0, 0), rgb(1, 1, 1)));
    EXPECT_EQ(theme.themedColorBinding(gradient), gradient);
    // For a field binding only the range is replaced, by the palette that matches the scale kind.
    // The domain describes the data and has to survive, hence the explicit value 1 in it.
    const ColorBinding field = ColorBinding::field("f", ColorScaleSpec(ColorScaleKind::sequential, {rgb(0, 0, 0), rgb(1, 1, 1)},
                                                             std::vector<LiteralValue> {LiteralValue::number(1)}));
    const ColorBinding themedField = theme.themedColorBinding(field);
    const auto& scale = std::get<ColorBinding::Field>(themedField.binding).scale;
    EXPECT_EQ(scale.range, theme.palette.sequential);
    EXPECT_EQ(scale.domain, std::vector<LiteralValue> {LiteralValue::number(1)});

    EXPECT_EQ(theme.themedShapeBinding(ShapeBinding::constant(PointShape::cross)), ShapeBinding::constant(PointShape::circle));
    // Shapes have a lower threshold than colours: a single shape is enough to replace the
    // binding's range, and only an empty list leaves the range as it was.
    ChartTheme oneShape = theme;
    oneShape.palette.shapes = {PointShape::diamond};
    EXPECT_EQ(oneShape.themedShapeBinding(ShapeBinding::field("f", {"a"}, {PointShape::cross})),
        ShapeBinding::field("f", {"a"}, {PointShape::diamond}));
    oneShape.palette.shapes.clear();
    EXPECT_EQ(oneShape.themedShapeBinding(ShapeBinding::field("f", {"a"}, {PointShape::cross})),
        ShapeBinding::field("f", {"a"}, {PointShape::cross}));
}

// An encoding is themed through the binding it holds: stroke and shape get the same results as the
// direct colour and shape calls, while opacity and label come back equal to their input.
TEST(ThemeOperations, EncodingsThemeOnlyColoursAndShapes)
{
    const ChartTheme theme = minimalTheme();
    const ResolvedEncodingBinding opacity {ResolvedEncodingBinding::Opacity {NumberBinding::constant(0.3)}};
    EXPECT_EQ(theme.themedEncoding(opacity), opacity);
    const ResolvedEncodingBinding label {ResolvedEncodingBinding::Label {TextBinding::constant("x")}};
    EXPECT_EQ(theme.themedEncoding(label), label);
    const ResolvedEncodingBinding stroke {ResolvedEncodingBinding::Stroke {ColorBinding::constant(rgb(1, 0, 0))}};
    EXPECT_EQ(theme.themedEncoding(stroke),
        (ResolvedEncodingBinding {ResolvedEncodingBinding::Stroke {ColorBinding::constant(theme.palette.defaultMark)}}));
    const ResolvedEncodingBinding shape {ResolvedEncodingBinding::Shape {ShapeBinding::constant(PointShape::cross)}};
    EXPECT_EQ(theme.themedEncoding(shape), (ResolvedEncodingBinding {ResolvedEncodingBinding::Shape {ShapeBinding::constant(PointShape::circle)}}));
}

// Contrasts two ways of applying a theme. themedItem returns a restyled item and respects numbers
// bound to a field, whereas applyMarkDefaults changes the mark passed to it and overwrites those
// bindings with the theme's constants.
TEST(ThemeOperations, ThemedItemsKeepFieldBoundNumbersButMarkDefaultsReplaceThem)
{
    const ChartTheme theme = boldTheme();
    BarMark bar("b", ChannelBinding::field("y"));
    bar.opacity = NumberBinding::field("o", 0, 1);
    bar.label = MarkLabel {TextBinding::field("y")};
    const ChartItem themed = theme.themedItem(bar);
    const auto* themedBar = themed.as<BarMark>();
    // ASSERT stops the test here if the item is not a bar, since the lines below dereference the
    // pointer.
    ASSERT_NE(themedBar, nullptr);
    EXPECT_EQ(themedBar->opacity, NumberBinding::field("o", 0, 1));
    EXPECT_EQ(themedBar->fill, ColorBinding::constant(theme.palette.defaultMark));
    EXPECT_EQ(themedBar->cornerRadius, CornerRadii::uniform(4));
    EXPECT_EQ(themedBar->label, bar.label);
    // The same bar, with opacity bound to field "o", now loses that binding and gets the constant
    // 1. Working on a copy keeps the original intact.
    BarMark defaults = bar;
    theme.applyMarkDefaults(defaults);
    EXPECT_EQ(defaults.opacity, NumberBinding::constant(1));

    // A constant opacity is not protected like a field-bound one: 0.2 is replaced by the theme's
    // bar opacity, which is 1.
    BarMark constantOpacity("c", ChannelBinding::field("y"));
    constantOpacity.opacity = NumberBinding::constant(0.2);
    const ChartItem themedConstant = theme.themedItem(constantOpacity);
    EXPECT_EQ(themedConstant.as<BarMark>()->opacity, NumberBinding::constant(theme.marks.barOpacity));

    LineMark line("l", ChannelBinding::field("x"), ChannelBinding::field("y"));
    const ChartItem themedLineItem = theme.themedItem(line);
    const auto* themedLine = themedLineItem.as<LineMark>();
    EXPECT_EQ(themedLine->strokeWidth, 3);
    EXPECT_EQ(themedLine->curve, CurveType::monotone);

    PointMark point("p", ChannelBinding::field("x"), ChannelBinding::field("y"));
    // The field-bound size stays, while the opacity, not set here, takes the theme's 0.9. Applying
    // the mark defaults below then replaces the size as well, with the constant 64.
    point.markerSize = NumberBinding::field("s", 1, 9);
    const ChartItem themedPointItem = theme.themedItem(point);
    const auto* themedPoint = themedPointItem.as<PointMark>();
    EXPECT_EQ(themedPoint->markerSize, NumberBinding::field("s", 1, 9));
    EXPECT_EQ(themedPoint->opacity, NumberBinding::constant(0.9));
    PointMark newPoint = point;
    theme.applyMarkDefaults(newPoint);
    EXPECT_EQ(newPoint.markerSize, NumberBinding::constant(64));
    EXPECT_EQ(newPoint.shape, ShapeBinding::constant(PointShape::circle));

    AreaMark area("a", ChannelBinding::field("x"), ChannelBinding::field("y"));
    // The dash pattern survives although the theme's own lineDash is empty; the curve still
    // changes to the theme's monotone.
    area.dashArray = {2, 2};
    const ChartItem themedAreaItem = theme.themedItem(area);
    const auto* themedArea = themedAreaItem.as<AreaMark>();
    EXPECT_EQ(themedArea->dashArray, (std::vector<double> {2, 2}));
    EXPECT_EQ(themedArea->curve, CurveType::monotone);

    CellMark cell("c", ChannelBinding::field("x"), ChannelBinding::field("y"));
    // Cells differ from bars here: even a constant opacity is kept.
    cell.opacity = NumberBinding::constant(0.4);
    const ChartItem themedCell = theme.themedItem(cell);
    EXPECT_EQ(themedCell.as<CellMark>()->opacity, NumberBinding::constant(0.4));
}

// Shows how themedItem treats the kinds that are not marks with theme defaults, from restyled axes
// and legends to items returned equal to their input.
TEST(ThemeOperations, AxesAndLegendsAreRestyledAndOtherKindsPassThrough)
{
    const ChartTheme theme = darkTheme();
    AxisItem axis("x", AxisEdge::bottom, ScaleType::band);
    axis.style.lineVisible = false;
    // The axis grid stays as it was even though the dark theme has its own grid colour, so theming
    // an axis item does not apply grid().
    axis.grid = Grid::defaultGrid();
    const ChartItem themedAxisItem = theme.themedItem(axis);
    const auto* themedAxis = themedAxisItem.as<AxisItem>();
    EXPECT_TRUE(themedAxis->style.lineVisible);
    EXPECT_EQ(themedAxis->style.textColor, theme.axis.textColor);
    EXPECT_EQ(themedAxis->grid, Grid::defaultGrid());
    LegendItem legend("l", LegendSource {"m", LegendChannel::color});
    const ChartItem themedLegend = theme.themedItem(legend);
    // The legend's style is replaced as a whole, not merged field by field.
    EXPECT_EQ(themedLegend.as<LegendItem>()->style, theme.legend);
    // Each entry converts to a ChartItem on its way into the vector. The solid red rectangle and
    // the text item show that explicit fills and free text are not recoloured by a theme; a title
    // has to go through themedTitle instead.
    const std::vector<ChartItem> unchanged {RuleMark("r", std::nullopt, ChannelBinding::value(1.0)),
        RectItem("rect", ItemPosition::absolute(0, 0), MarkStyle(FillStyle::solid(rgb(1, 0, 0)), std::nullopt, {}, std::nullopt, 1)),
        ImageItem("i", ItemPosition::absolute(0, 0), "asset", 1, 1), FunctionPlotMark("f", "x", {0, 1}),
        AnnotationItem::line("a", AnnotationAxis::x, AnnotationAnchorValue::number(1)),
        TextItem("t", ItemPosition::absolute(0, 0), "t", MarkLabel::defaultFont())};
    // The item type is added to the failure message, as the loop would otherwise not tell which
    // entry changed.
    for (const ChartItem& item : unchanged)
        EXPECT_EQ(theme.themedItem(item), item) << item.itemType();
}

} // namespace

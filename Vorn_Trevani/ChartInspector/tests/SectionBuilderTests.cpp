/*
 * These tests fix the small decisions behind an inspector panel: what an element id stands for,
 * how fonts and undo steps are titled, and which cell, dot or rectangle a position belongs to.
 * Most are pure functions checked on literal input. Corner radius editing is the exception, since
 * it holds a mode and values that later calls depend on. Geometry is checked with small rectangles
 * whose numbers can be worked out by hand.
 */
#include "VornTrevani/ChartInspector/AnchorGrid.h"
#include "VornTrevani/ChartInspector/CornerRadiusEditing.h"
#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/ChartInspector/ThemePreview.h"
#include "VornTrevani/ChartInspector/ValueFormatChoice.h"
#include "VornTrevani/Controls/SystemColors.h"

#include "ChartSpec/Themes/ChartThemes.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

using namespace InspectorSectionBuilder;

// An element id and the kind expected for it, where an empty kind means that the id is not
// recognised. The name goes into the generated test name and must be unique.
struct KindCase {
    const char* name;
    const char* id;
    const char* kind;
};

class ElementKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ElementKinds, ClassifyTheIdsThePageReports)
{
    EXPECT_EQ(elementKind(GetParam().id), GetParam().kind);
}

// The id is split at its first "::", and both sides must be usable. "a::b::title" leaves
// "b::title" as the part, which is unknown, so the kind is empty. A component id needs an item
// before "::comp::" and a key after it. Grid ids use a single dash and must name a known edge.
// Plain items such as "bar-1" have no special kind.
INSTANTIATE_TEST_SUITE_P(Cases, ElementKinds,
    testing::Values(KindCase {"background", "__background__", "background"},
        KindCase {"component", "a1::comp::startLine", "annotationComponent"},
        KindCase {"componentWithoutItem", "::comp::top", ""},
        KindCase {"componentWithoutKey", "a1::comp::", ""},
        KindCase {"annotationLabel", "a1::label", "annotation-label"},
        KindCase {"axisLabelIsAnAnnotationLabelToo", "axis-x::label", "annotation-label"},
        KindCase {"bareLabel", "::label", ""}, KindCase {"legendTitle", "legend::title", "legend-part"},
        KindCase {"legendGradient", "legend::gradient", "legend-part"},
        KindCase {"legendPartWithoutItem", "::title", ""}, KindCase {"axisLine", "x::line", "axis-part"},
        KindCase {"axisTicks", "x::ticks", "axis-part"}, KindCase {"otherPart", "x::other", ""},
        KindCase {"onlyTheFirstSeparatorSplits", "a::b::title", ""},
        KindCase {"gridTop", "grid-top", "grid"}, KindCase {"gridCentre", "grid-horizontalCenter", "grid"},
        KindCase {"gridOfNoEdge", "grid-middle", ""}, KindCase {"item", "bar-1", ""}, KindCase {"empty", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(InspectorSectionBuilder, FamilyTitles)
{
    EXPECT_EQ(familyDisplayTitle(""), systemFontTitle());
    EXPECT_EQ(familyDisplayTitle(chart::Font::defaultFamily), QStringLiteral("System Font"));
    // The family is a comma-separated list as in CSS. The title is taken from the first entry with
    // its quotes removed, and the fallbacks after it are ignored.
    EXPECT_EQ(familyDisplayTitle("'Segoe UI', system-ui, sans-serif"), QStringLiteral("Segoe UI"));
    EXPECT_EQ(familyDisplayTitle("\"Noto Sans\""), QStringLiteral("Noto Sans"));
    // Quotes are stripped after the first entry is chosen, so an entry that turns out empty gives
    // the system title and does not move on to Serif.
    EXPECT_EQ(familyDisplayTitle(" '' , Serif"), systemFontTitle()) << "a first entry of quotes and blanks only";
    EXPECT_EQ(familyDisplayTitle(",,Inter"), QStringLiteral("Inter")) << "empty pieces are dropped";
    // The system entry comes first and names with a leading dot are left out. The rest sort by
    // character code, so capitals precede small letters: Zeta stands before alpha.
    EXPECT_EQ(fontFamilyNames({"b Font", ".Hidden", "Zeta", "alpha", "Beta"}),
        (QStringList {"System Font", "Beta", "Zeta", "alpha", "b Font"}));
}

TEST(InspectorSectionBuilder, FontChangeActionNames)
{
    const chart::Font base {"Inter", 12, chart::FontWeight::w400, false};
    // Copies the base font for each call, so one change does not leak into the next expectation.
    auto with = [&](auto change) {
        chart::Font font = base;
        change(font);
        return fontChangeActionName(base, font);
    };
    // Two equal fonts still need a title, and the size title serves as the default.
    EXPECT_EQ(fontChangeActionName(base, base), QStringLiteral("Change Font Size"));
    EXPECT_EQ(with([](chart::Font& f) { f.size = 14; }), QStringLiteral("Change Font Size"));
    EXPECT_EQ(with([](chart::Font& f) { f.weight = chart::FontWeight::w700; }), QStringLiteral("Change Font Weight"));
    EXPECT_EQ(with([](chart::Font& f) { f.family = "Serif"; }), QStringLiteral("Change Font"));
    EXPECT_EQ(with([](chart::Font& f) { f.italic = true; }), QStringLiteral("Change Font Style"));
    // The specific titles are for a single changed attribute. Two changes together, even weight
    // and style without the family, fall back to the general one.
    EXPECT_EQ(with([](chart::Font& f) { f.family = "Serif"; f.size = 20; }), QStringLiteral("Change Font"));
    EXPECT_EQ(with([](chart::Font& f) { f.italic = true; f.weight = chart::FontWeight::w100; }), QStringLiteral("Change Font"));
}

TEST(InspectorSectionBuilder, OptionListsAndAnchorCells)
{
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(scaleTypeOptions().size(), 6u);
    EXPECT_EQ(scaleTypeOptions()[0].first, QStringLiteral("Linear"));
    EXPECT_EQ(scaleTypeOptions()[5], std::make_pair(QStringLiteral("Point"), chart::ScaleType::point));
    ASSERT_EQ(fontWeightOptions().size(), 9u);
    EXPECT_EQ(fontWeightOptions()[5], std::make_pair(QStringLiteral("Semi Bold"), chart::FontWeight::w600));
    // The arguments are column and row, each pinned to 0 to 2: (5, -1) becomes column 2, row 0,
    // the top right cell.
    EXPECT_EQ(anchorForCell(5, -1), chart::Anchor::topRight);
    EXPECT_EQ(anchorForCell(1, 1), chart::Anchor::center);
    EXPECT_EQ(anchorForCell(0, 2), chart::Anchor::bottomLeft);
}

TEST(InspectorSectionBuilder, StrokeWithChange)
{
    // This style has no stroke and an opacity of 1.4, to show what is filled in and what is
    // brought into range when just the stroke is edited.
    const chart::MarkStyle bare(chart::FillStyle::solid(systemColors::blue), std::nullopt, chart::CornerRadii::uniform(3),
        std::nullopt, 1.4);
    const chart::MarkStyle widened = strokeWithChange(bare, std::nullopt, 3.0);
    ASSERT_TRUE(widened.stroke());
    // Where no stroke exists, the part that was not given comes from defaults: gray when a width
    // is set, and a width of 1 when a colour is set.
    EXPECT_EQ(*widened.stroke(), chart::StrokeStyle(systemColors::gray, 3, chart::LineCap::butt, chart::LineJoin::miter, {}));
    // The 1.4 comes back as 1, while fill and corner radii are carried over unchanged.
    EXPECT_EQ(widened.opacity(), 1);
    EXPECT_EQ(widened.fill(), bare.fill());
    EXPECT_EQ(widened.cornerRadius(), bare.cornerRadius());
    EXPECT_EQ(*strokeWithChange(bare, systemColors::red, std::nullopt).stroke(), chart::StrokeStyle(systemColors::red, 1));
    // A negative width is raised to 0 and still yields a stroke, so dereferencing the result is
    // valid.
    EXPECT_EQ(strokeWithChange(bare, std::nullopt, -2.0).stroke()->width(), 0);
    const chart::MarkStyle dashed(chart::FillStyle::none(),
        chart::StrokeStyle(systemColors::green, 2, chart::LineCap::round, chart::LineJoin::bevel, {4, 2}), {}, std::nullopt, 0.5);
    // An existing stroke is the base for the change: its width, cap, join and dash pattern survive
    // when the colour alone is replaced.
    EXPECT_EQ(*strokeWithChange(dashed, systemColors::red, std::nullopt).stroke(),
        chart::StrokeStyle(systemColors::red, 2, chart::LineCap::round, chart::LineJoin::bevel, {4, 2}));
}

TEST(AnchorGrid, NearestDotWithTiesToTheLowerIndexAndGuidesToTheEdges)
{
    const QRectF bounds(0, 0, 64, 44);
    // Dots are numbered row by row. The outer ones stand 11 points inside the bounds, so the
    // columns are at 11, 32 and 53 and the rows at 11, 22 and 33.
    const auto dots = inspector::anchorDotCentres(bounds);
    EXPECT_EQ(dots[0], QPointF(11, 11));
    EXPECT_EQ(dots[4], QPointF(32, 22));
    EXPECT_EQ(dots[8], QPointF(53, 33));
    // 21.5 is 10.5 points from both 11 and 32, so the lower index decides and the result does not
    // depend on rounding.
    EXPECT_EQ(inspector::nearestAnchor(QPointF(21.5, 11), bounds), chart::Anchor::topLeft) << "a tie";
    EXPECT_EQ(inspector::nearestAnchor(QPointF(63, 43), bounds), chart::Anchor::bottomRight);
    EXPECT_EQ(inspector::nearestAnchor(QPointF(33, 1), bounds), chart::Anchor::top);
    EXPECT_TRUE(inspector::anchorGuideLines(chart::Anchor::center, bounds).empty());
    const auto corner = inspector::anchorGuideLines(chart::Anchor::bottomRight, bounds);
    ASSERT_EQ(corner.size(), 2u);
    // Guides run from the dot towards the edges its anchor touches and stop half a point inside
    // them, at 63.5 of 64 and 43.5 of 44. A corner therefore has two, a side one and the centre
    // none.
    EXPECT_EQ(corner[0], QLineF(QPointF(53, 33), QPointF(63.5, 33)));
    EXPECT_EQ(corner[1], QLineF(QPointF(53, 33), QPointF(53, 43.5)));
    EXPECT_EQ(inspector::anchorGuideLines(chart::Anchor::left, bounds).size(), 1u);
}

TEST(CornerRadiusEditing, ModesFollowTheRadiiAndTogglingCommits)
{
    inspector::CornerRadiusEditing uniform(chart::CornerRadii::uniform(4));
    EXPECT_FALSE(uniform.isPerCornerMode());
    // The starting mode follows from the radii: one differing corner is enough for per-corner
    // mode. The third argument is the bottom right corner and the fourth the bottom left.
    inspector::CornerRadiusEditing perCorner(chart::CornerRadii(4, 4, 0, 4));
    EXPECT_TRUE(perCorner.isPerCornerMode());
    EXPECT_EQ(perCorner.cornerValues().bottomRight, 0);
    EXPECT_EQ(perCorner.cornerValues().bottomLeft, 4);

    inspector::CornerRadiusEditing toUniform(chart::CornerRadii(2, 8, 8, 8));
    // Going to uniform mode takes the first corner's radius for the whole shape, so 2, 8, 8, 8
    // becomes 2 and the other three values are given up.
    EXPECT_EQ(toUniform.toggleMode(), chart::CornerRadii::uniform(2));
    EXPECT_EQ(toUniform.uniformValue(), 2);
    inspector::CornerRadiusEditing toCorners(chart::CornerRadii::uniform(6));
    // Going the other way copies the uniform radius to the corners. The radii look the same, but
    // the call still returns them so that the caller can commit.
    EXPECT_EQ(toCorners.toggleMode(), chart::CornerRadii::uniform(6));
    EXPECT_TRUE(toCorners.isPerCornerMode());
    // Corner indexes follow the constructor's order, so index 2 is the bottom right. The edit
    // builds on the sixes left by the toggle above.
    EXPECT_EQ(toCorners.cornerChanged(2, -3), chart::CornerRadii(6, 6, 0, 6)) << "a negative radius is reported as 0";
    EXPECT_EQ(toCorners.uniformChanged(12), chart::CornerRadii::uniform(12));
}

TEST(ThemePreview, BarsStandOnTheInsetBottomInThePalettesColours)
{
    chart::ChartTheme theme = chart::defaultTheme();
    // Without a background in the theme the drawing has none either; the dark theme at the end
    // shows the opposite case.
    theme.background.reset();
    theme.palette.categorical = {systemColors::red, systemColors::green, systemColors::blue};
    theme.marks.barCornerRadius = chart::CornerRadii::uniform(20);
    const inspector::ThemePreviewDrawing drawing = inspector::themePreviewDrawing(theme, QRectF(0, 0, 40, 22));
    EXPECT_FALSE(drawing.background);
    ASSERT_EQ(drawing.bars.size(), 5u);
    std::vector<chart::Color> colors;
    for (const auto& bar : drawing.bars)
        colors.push_back(bar.color);
    // Five bars share three colours, so the fourth and fifth start the palette again.
    EXPECT_EQ(colors, (std::vector<chart::Color> {systemColors::red, systemColors::green, systemColors::blue, systemColors::red,
                          systemColors::green}));
    // The inset of 5 leaves 30 of the 40 points. Four gaps of 3 take 12, and the remaining 18
    // shared by five bars gives 3.6 each.
    EXPECT_DOUBLE_EQ(drawing.bars[0].rect.width(), 3.6);
    EXPECT_DOUBLE_EQ(drawing.bars[0].cornerRadius, 1.8) << "limited to half the bar width";
    // The fourth bar fills the full inset height, from 5 to 22 - 5 = 17.
    EXPECT_DOUBLE_EQ(drawing.bars[3].rect.top(), 5);
    EXPECT_DOUBLE_EQ(drawing.bars[3].rect.bottom(), 17);
    EXPECT_DOUBLE_EQ(drawing.bars[1].rect.left(), 5 + 3.6 + 3);
    // A width of 22 leaves 12 points inside the inset, which the gaps use up completely. Bars of
    // width 0 are not drawn.
    EXPECT_TRUE(inspector::themePreviewDrawing(theme, QRectF(0, 0, 22, 22)).bars.empty());
    theme.palette.categorical.clear();
    // An empty palette has no colour to repeat, so no bars are produced.
    EXPECT_TRUE(inspector::themePreviewDrawing(theme, QRectF(0, 0, 40, 22)).bars.empty());
    EXPECT_TRUE(inspector::themePreviewDrawing(chart::darkTheme(), QRectF(0, 0, 40, 22)).background);
}

TEST(ThemePreview, PopUpGeometryLegendPartsAndChoices)
{
    // The image is 22 high and centred in the row: (30 - 22) / 2 = 4 points from the top.
    EXPECT_EQ(inspector::themePreviewImageRect(30), QRectF(5, 4, 40, 22));
    // The image ends at x = 45, and the title may not begin before 52. Its right edge stays at
    // 120, so moving the left edge from 20 to 52 leaves a width of 68.
    EXPECT_EQ(inspector::themePreviewTitleRect(QRectF(20, 0, 100, 20)), QRectF(52, 0, 68, 20));
    EXPECT_EQ(inspector::themePreviewTitleRect(QRectF(60, 0, 100, 20)), QRectF(60, 0, 100, 20));
    // This title would end at 30, left of where it may start. The width is held at 0 and does not
    // become -22.
    EXPECT_EQ(inspector::themePreviewTitleRect(QRectF(0, 0, 30, 20)).width(), 0);
    EXPECT_EQ(inspector::defaultThemeIdentifier(true), QStringLiteral("dark"));
    EXPECT_EQ(inspector::defaultThemeIdentifier(false), QStringLiteral("default"));
    EXPECT_EQ(inspector::legendPartFromRawValue("symbols"), inspector::LegendPart::symbols);
    // Raw values are matched with their exact case, and an unknown one gives nullopt, not a
    // default part.
    EXPECT_EQ(inspector::legendPartFromRawValue("Symbols"), std::nullopt);
    EXPECT_EQ(inspector::legendEntryOrderChoices().size(), 2u);
    EXPECT_EQ(inspector::legendSymbolKindChoices()[1], std::make_pair(QStringLiteral("Swatch"), chart::LegendSymbolKind::swatch));
}

TEST(ValueFormatChoice, RawValuesAndVisibleRows)
{
    // The raw value is the wording with spaces and the ampersand, not the enumerator's name.
    // Reading it back is case-sensitive, so "Percent" is found and "percent" is not.
    EXPECT_EQ(inspector::rawValue(inspector::FormatType::dateTime), QStringLiteral("Date & Time"));
    EXPECT_EQ(inspector::formatTypeFromRawValue(QStringLiteral("Percent")), inspector::FormatType::percent);
    EXPECT_EQ(inspector::formatTypeFromRawValue(QStringLiteral("percent")), std::nullopt);
    EXPECT_EQ(inspector::datePresetFromRawValue(QStringLiteral("Hour:Minute")), inspector::DatePreset::hourMinute);
    EXPECT_EQ(inspector::formatPickerRows(inspector::FormatType::none), inspector::FormatPickerRows {});
    // The four flags stand for rows of the picker. Number uses the first two and percent the first
    // alone, while date and custom formats each have one row of their own. The flags decide what
    // is visible, so a new format type needs its own combination here.
    EXPECT_EQ(inspector::formatPickerRows(inspector::FormatType::number), (inspector::FormatPickerRows {true, true, false, false}));
    EXPECT_EQ(inspector::formatPickerRows(inspector::FormatType::percent), (inspector::FormatPickerRows {true, false, false, false}));
    EXPECT_EQ(inspector::formatPickerRows(inspector::FormatType::dateTime), (inspector::FormatPickerRows {false, false, true, false}));
    EXPECT_EQ(inspector::formatPickerRows(inspector::FormatType::custom), (inspector::FormatPickerRows {false, false, false, true}));
}

} // namespace
} // namespace vorn

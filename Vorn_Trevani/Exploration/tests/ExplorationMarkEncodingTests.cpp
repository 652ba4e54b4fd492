// The encoding channels and labels of a data mark: which kind takes which
// resolved binding, what clearing falls back to, the listing of bound
// channels and the repair of a replaced column.

#include "ExplorationMarkTestSupport.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

namespace {

// Shared by the colour bindings that colorOf builds, so two bindings of the same column compare
// equal as wholes. The tests rely on this when they expect colorOf("new") after a rename: the
// column may change, but the scale must not.
const ColorScaleSpec ordinal(ColorScaleKind::ordinal, {Color::srgb(1, 0, 0), Color::srgb(0, 0, 1)});
ColorBinding colorOf(const char* column) { return ColorBinding::field(column, ordinal); }

// A theme whose defaults differ from every mark's own defaults, so a
// cleared channel shows where its value came from.
ChartTheme distinctTheme()
{
    // Starts from the default theme and overrides only some of its values. Line and cell marks get
    // no opacity here, which is why the clearing test expects 1.0 for them.
    ChartTheme theme = defaultTheme();
    theme.palette.defaultMark = Color::srgb(0.1, 0.2, 0.3);
    theme.marks.barOpacity = 0.7;
    theme.marks.areaOpacity = 0.6;
    theme.marks.pointSize = 50;
    theme.marks.pointOpacity = 0.5;
    theme.marks.pointShape = PointShape::diamond;
    return theme;
}

// One row of the table: a single resolved binding and the item types that must come back
// different. A type left out of changedKinds must come back equal to what went in, so a new kind
// of mark has to be considered in every row.
struct ApplyCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the table and
    // hold only characters that GoogleTest accepts there.
    const char* name;
    ResolvedEncodingBinding binding;
    std::set<std::string> changedKinds;
};

class ApplyingEncoding : public testing::TestWithParam<ApplyCase> { };

} // namespace

TEST_P(ApplyingEncoding, ChangesOnlyTheKindsThatHaveTheTarget)
{
    const ApplyCase& row = GetParam();
    // Every binding is tried on every kind, including those that have no such target. Applying it
    // there is not an error: the mark is returned unchanged.
    for (const ChartItem& item : everyMark()) {
        SCOPED_TRACE(std::string(item.itemType()));
        const ChartItem result = mark(item).applyingEncoding(row.binding);
        EXPECT_EQ(result.kind(), item.kind());
        EXPECT_EQ(result.id(), item.id());
        // Checks both directions at once: a listed kind must differ and an unlisted one must not.
        // The bindings name column "c", while the marks are built over "a" and "b", so a binding
        // that lands is seen as a difference.
        EXPECT_EQ(result != item, row.changedKinds.contains(std::string(item.itemType())));
    }
}

// The colour rows show which targets each kind has. An area takes both fill and stroke, a line
// only stroke, and a bar, point or cell only fill. A point has a stroke field as well, but a
// resolved stroke binding does not reach it.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyingEncoding,
    testing::Values(ApplyCase {"fill", {ResolvedEncodingBinding::Fill {colorOf("c")}}, {"bar", "area", "point", "cell"}},
        ApplyCase {"stroke", {ResolvedEncodingBinding::Stroke {colorOf("c")}}, {"line", "area"}},
        ApplyCase {"opacity", {ResolvedEncodingBinding::Opacity {NumberBinding::field("c", 0.2, 1)}},
            {"bar", "line", "area", "point", "cell"}},
        ApplyCase {"markerSize", {ResolvedEncodingBinding::MarkerSize {NumberBinding::field("c", 4, 40)}}, {"point"}},
        ApplyCase {"shape",
            {ResolvedEncodingBinding::Shape {ShapeBinding::field("c", {"x", "y"}, {PointShape::square})}}, {"point"}},
        ApplyCase {"label", {ResolvedEncodingBinding::Label {TextBinding::field("c")}},
            {"bar", "line", "area", "point", "cell"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ExplorationMarkEncoding, BindingsLandInTheirFieldsWhole)
{
    const ColorBinding color = colorOf("c");
    const AreaMark area = as<AreaMark>(mark(AreaMark("area", field("a"), field("b")))
            .applyingEncoding({ResolvedEncodingBinding::Stroke {color}}));
    EXPECT_EQ(area.stroke, color);
    // Compared with a newly built area, because binding the stroke must not spill over into the
    // fill, the area's other colour.
    EXPECT_EQ(area.fill, AreaMark("area", field("a"), field("b")).fill);

    const LineMark line = as<LineMark>(
        mark(LineMark("line", field("a"), field("b"))).applyingEncoding({ResolvedEncodingBinding::Stroke {color}}));
    EXPECT_EQ(line.stroke, color);

    const NumberBinding size = NumberBinding::field("n", 4, 40);
    const PointMark point = as<PointMark>(
        mark(PointMark("point", field("a"), field("b"))).applyingEncoding({ResolvedEncodingBinding::MarkerSize {size}}));
    EXPECT_EQ(point.markerSize, size);
}

TEST(ExplorationMarkEncoding, ALabelBindingKeepsTheLabelsLookOrMakesTheDefaultLabel)
{
    // Carries only text. What the label looks like must therefore come from the mark's existing
    // label or, when it has none, from the defaults checked next.
    const ResolvedEncodingBinding byRegion {ResolvedEncodingBinding::Label {TextBinding::field("region")}};

    const BarMark fresh = as<BarMark>(mark(BarMark("bar", field("b"))).applyingEncoding(byRegion));
    // Stops the test here if no label was made, since the lines below dereference it.
    ASSERT_TRUE(fresh.label);
    EXPECT_EQ(fresh.label->text, TextBinding::field("region"));
    EXPECT_EQ(fresh.label->font.size, 11);
    EXPECT_EQ(fresh.label->font.weight, FontWeight::w500);
    EXPECT_EQ(fresh.label->font.family, Font::defaultFamily);
    EXPECT_FALSE(fresh.label->font.italic);
    // Placement and colour stay unset rather than being filled with a concrete value, so a label
    // made by a binding can be told from one that was placed or coloured explicitly.
    EXPECT_FALSE(fresh.label->placement);
    EXPECT_FALSE(fresh.label->color);
    EXPECT_EQ(fresh.label->opacity, 1.0);
    EXPECT_EQ(fresh.label->rotation, 0.0);

    PointMark styled("point", field("a"), field("b"));
    styled.label = MarkLabel {TextBinding::constant("n")};
    styled.label->rotation = 45;
    styled.label->color = Color::srgb(0, 1, 0);
    styled.label->placement = LabelPlacement {Anchor::top, true, 2, 3};
    const PointMark relabelled = as<PointMark>(mark(styled).applyingEncoding(byRegion));
    // Copies the styled label and changes just the text, so the single comparison below also
    // covers the 45 degree rotation, the green colour and the placement. A field added to the
    // label later is covered too, if its equality includes it.
    MarkLabel expected = *styled.label;
    expected.text = TextBinding::field("region");
    EXPECT_EQ(relabelled.label, expected);
}

TEST(ExplorationMarkEncoding, ClearingFallsBackToTheThemesConstants)
{
    const ChartTheme theme = distinctTheme();
    // Expected opacity by item type after clearing. Bar, area and point take the values set in
    // distinctTheme. The lookup below uses at(), so a kind added to everyMark without an entry
    // here makes the test throw.
    const std::map<std::string, double> opacity {
        {"bar", 0.7}, {"line", 1.0}, {"area", 0.6}, {"point", 0.5}, {"cell", 1.0}};
    for (const ChartItem& item : everyMark()) {
        SCOPED_TRACE(std::string(item.itemType()));
        ChartItem bound = item;
        // The bindings pile up on one mark, each applied to the result of the one before. Kinds
        // without a target pass through unchanged, so a bar ends with fill, opacity and label
        // bound, and a line with stroke, opacity and label.
        for (const ResolvedEncodingBinding& binding : {ResolvedEncodingBinding {ResolvedEncodingBinding::Fill {colorOf("c")}},
                 ResolvedEncodingBinding {ResolvedEncodingBinding::Stroke {colorOf("c")}},
                 ResolvedEncodingBinding {ResolvedEncodingBinding::Opacity {NumberBinding::field("c", 0, 1)}},
                 ResolvedEncodingBinding {ResolvedEncodingBinding::Label {TextBinding::constant("fixed")}}})
            bound = mark(bound).applyingEncoding(binding);

        ExplorationMark cleared = mark(bound);
        // Clears every channel, including those the mark does not have or that were never bound.
        // Each result is wrapped again with mark() because the next clearing needs an
        // ExplorationMark.
        for (const EncodingChannel channel : allCases<EncodingChannel>())
            cleared = mark(cleared.clearingEncoding(channel, theme));
        EXPECT_EQ(cleared.id(), item.id());
        // Shows only that no channel is bound to a column. Constants are not listed, so the values
        // that replaced the bindings are checked separately on the payload below.
        EXPECT_TRUE(cleared.encodingBindings().empty());
        // The lambda is generic, so it is compiled once for each kind of mark. The if constexpr
        // branches keep fields such as markerSize out of the versions for marks that do not have
        // them.
        std::visit(
            [&](const auto& result) {
                using Mark = std::decay_t<decltype(result)>;
                EXPECT_EQ(result.opacity, NumberBinding::constant(opacity.at(std::string(item.itemType()))));
                EXPECT_FALSE(result.label) << "a constant label is removed too";
                // The colour channel of a line is its stroke; for the other kinds it is the fill.
                // Both fall back to the same palette colour.
                if constexpr (std::is_same_v<Mark, LineMark>)
                    EXPECT_EQ(result.stroke, ColorBinding::constant(theme.palette.defaultMark));
                else
                    EXPECT_EQ(result.fill, ColorBinding::constant(theme.palette.defaultMark));
                if constexpr (std::is_same_v<Mark, PointMark>) {
                    // Size and shape were never bound in the loop above, yet they take the theme's
                    // values. Clearing sets the theme constant even when the channel held only a
                    // constant.
                    EXPECT_EQ(result.markerSize, NumberBinding::constant(50));
                    EXPECT_EQ(result.shape, ShapeBinding::constant(PointShape::diamond));
                }
            },
            cleared.payload());
    }
}

TEST(ExplorationMarkEncoding, ClearingColourReplacesAGradientAndLeavesMissingChannelsAlone)
{
    const ChartTheme theme = distinctTheme();
    BarMark bar("bar", field("b"));
    // A gradient names no column, but clearing the colour replaces it all the same: the channel
    // ends as one plain constant, whatever it held.
    bar.fill = ColorBinding::gradient(GradientSpec::linear(Color::srgb(1, 0, 0), Color::srgb(0, 0, 1)));
    EXPECT_EQ(as<BarMark>(mark(bar).clearingEncoding(EncodingChannel::color, theme)).fill,
        ColorBinding::constant(theme.palette.defaultMark));
    // A bar has neither size nor shape. Clearing them has to return an equal mark, not fail and
    // not touch another field.
    for (const EncodingChannel channel : {EncodingChannel::size, EncodingChannel::shape})
        EXPECT_EQ(mark(bar).clearingEncoding(channel, theme), ChartItem(bar));
}

TEST(ExplorationMarkEncoding, ListsBoundChannelsInChannelOrder)
{
    PointMark point("point", field("a"), field("b"));
    // The channels are set in the order shape, size, colour, while the expected list runs colour,
    // size, shape. The order of the result therefore cannot come from the order of assignment.
    point.shape = ShapeBinding::field("kind", {"x"}, {PointShape::cross});
    point.markerSize = NumberBinding::field("weight", 4, 40);
    point.fill = colorOf("region");
    point.stroke = colorOf("outline"); // no channel of its own
    const std::vector<ExplorationEncodingAttribute> all = mark(point).encodingBindings();
    const std::vector<ExplorationEncodingAttribute> expected {{"point", EncodingChannel::color, "region"},
        {"point", EncodingChannel::size, "weight"}, {"point", EncodingChannel::shape, "kind"}};
    EXPECT_EQ(all, expected);

    // Removing the middle channel leaves the other two entries in their order, which are elements
    // 0 and 2 of the full list.
    const ExplorationMark withoutSize = mark(mark(point).clearingEncoding(EncodingChannel::size, defaultTheme()));
    EXPECT_EQ(withoutSize.encodingBindings(),
        (std::vector<ExplorationEncodingAttribute> {expected[0], expected[2]}));

    LineMark line("line", field("a"), field("b"));
    line.stroke = colorOf("region");
    // The label uses the same column as the stroke. Both entries are expected, because the listing
    // has one for each bound channel and does not merge equal columns.
    line.label = MarkLabel {TextBinding::field("region")};
    EXPECT_EQ(mark(line).encodingBindings(),
        (std::vector<ExplorationEncodingAttribute> {
            {"line", EncodingChannel::color, "region"}, {"line", EncodingChannel::label, "region"}}));

    // Columns "a" and "b" are bound to positions, and positions are not encodings, so the list is
    // empty.
    EXPECT_TRUE(mark(CellMark("cell", field("a"), field("b"))).encodingBindings().empty());
}

TEST(ExplorationMarkEncoding, ReplacingAColumnRenamesOnlyItsEncodingBindings)
{
    // The x position reads "old" as well. The expected mark below is a copy that keeps it, so
    // replacingColumn must leave positions alone.
    PointMark point("point", field("old"), field("b"));
    point.fill = colorOf("old");
    point.opacity = NumberBinding::field("Old", 0, 1); // another column: names are case-sensitive
    point.label = MarkLabel {TextBinding::field("old", TickFormat::automatic())};
    point.label->rotation = 30;

    PointMark expected = point;
    expected.fill = colorOf("new");
    // The tick format is part of the binding and has to survive the rename, as does the label's
    // rotation of 30.
    expected.label->text = TextBinding::field("new", TickFormat::automatic());
    EXPECT_EQ(as<PointMark>(mark(point).replacingColumn("old", "new")), expected);
    EXPECT_EQ(mark(point).replacingColumn("unused", "new"), ChartItem(point));

    AreaMark area("area", field("a"), field("b"));
    // The stroke of an area is renamed too, even though clearing the colour channel of an area
    // acts on its fill.
    area.stroke = colorOf("old");
    EXPECT_EQ(as<AreaMark>(mark(area).replacingColumn("old", "new")).stroke, colorOf("new"));
}

TEST(ExplorationMarkLabel, PlacementNeedsALabelAndReplacingTheLabelKeepsTheRest)
{
    const LabelPlacement placement {Anchor::bottomRight, true, 4, -2};
    // Without a label there is nothing to place. The result is empty, and no default label is
    // created as a label binding would do.
    EXPECT_FALSE(mark(BarMark("bar", field("b"))).withLabelPlacement(placement));

    BarMark labelled("bar", field("b"));
    labelled.label = MarkLabel {TextBinding::constant("n")};
    const auto placed = mark(labelled).withLabelPlacement(placement);
    ASSERT_TRUE(placed);
    EXPECT_EQ(as<BarMark>(*placed).label->placement, placement);
    EXPECT_EQ(as<BarMark>(*placed).label->text, TextBinding::constant("n"));

    CellMark cell("cell", field("a"), field("b"));
    cell.fill = colorOf("c");
    cell.opacity = NumberBinding::constant(0.4);
    cell.cornerRadius = CornerRadii::unclamped(1, 2, 3, 4);
    cell.label = MarkLabel {TextBinding::field("c")};
    CellMark unlabelled = cell;
    unlabelled.label.reset();
    // Removing the label must leave the bound fill, the opacity and the four different corner
    // radii as they were. Putting the same label back on the next line then has to restore the
    // original mark exactly.
    EXPECT_EQ(mark(cell).withLabel(std::nullopt), ChartItem(unlabelled));
    EXPECT_EQ(mark(unlabelled).withLabel(cell.label), ChartItem(cell));
}

TEST(ExplorationEncodingAttribute, HashFollowsEquality)
{
    const std::hash<ExplorationEncodingAttribute> hash;
    const ExplorationEncodingAttribute a {"m", EncodingChannel::size, "c"};
    EXPECT_EQ(hash(a), hash(ExplorationEncodingAttribute {"m", EncodingChannel::size, "c"}));
    // Equal values must have equal hashes, but unequal hashes are not guaranteed in general. These
    // two checks show that the channel takes part in the hash and that the mark's id and the
    // column are not interchangeable in it.
    EXPECT_NE(hash(a), hash(ExplorationEncodingAttribute {"m", EncodingChannel::shape, "c"}));
    EXPECT_NE(hash(a), hash(ExplorationEncodingAttribute {"c", EncodingChannel::size, "m"}));
}

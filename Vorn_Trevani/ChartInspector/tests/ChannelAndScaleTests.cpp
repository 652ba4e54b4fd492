#include "VornTrevani/ChartInspector/ColorChannelSection.h"
#include "VornTrevani/ChartInspector/ColorScaleEditing.h"
#include "VornTrevani/ChartInspector/TextItemPanelConfiguration.h"
#include "VornTrevani/Controls/SystemColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using namespace InspectorSectionBuilder;
using chart::ColorScaleKind;
using chart::LiteralValue;

const chart::Color c0 = systemColors::red;
const chart::Color c1 = systemColors::green;
const chart::Color c2 = systemColors::blue;

// Makes the distinct categories "k0", "k1" and so on; most tests care about how many there are
// rather than their names.
std::vector<LiteralValue> strings(int count)
{
    std::vector<LiteralValue> domain;
    for (int i = 0; i < count; ++i)
        domain.push_back(LiteralValue::string("k" + std::to_string(i)));
    return domain;
}

TEST(ColorScaleEditing, AnOrdinalScaleCyclesItsPaletteOverTwoTo200Categories)
{
    // Categories 3 and 4 start the palette again with c0 and c1.
    EXPECT_EQ(cycledPalette(ColorScaleKind::ordinal, {c0, c1, c2}, strings(5)), (std::vector<chart::Color> {c0, c1, c2, c0, c1}));
    // 201 categories are one over the limit and 1 is one under it. In both cases, as with no
    // domain at all, the palette keeps its own three colours.
    EXPECT_EQ(cycledPalette(ColorScaleKind::ordinal, {c0, c1, c2}, strings(201)).size(), 3u);
    EXPECT_EQ(cycledPalette(ColorScaleKind::ordinal, {c0, c1, c2}, strings(1)).size(), 3u);
    EXPECT_EQ(cycledPalette(ColorScaleKind::ordinal, {c0, c1, c2}, std::nullopt).size(), 3u);
    // A sequential palette is a ramp, so the number of domain values doesn't lengthen it.
    EXPECT_EQ(cycledPalette(ColorScaleKind::sequential, {c0, c1}, strings(5)).size(), 2u);
    EXPECT_TRUE(cycledPalette(ColorScaleKind::ordinal, {}, strings(5)).empty());

    const chart::ColorScaleSpec scale(ColorScaleKind::ordinal, {c0, c1, c2}, strings(5));
    // Category 4 has no colour of its own in a three-colour palette. The range is first cycled out
    // to five colours, then the last is replaced, so categories 1 and 4 no longer share c1.
    const chart::ColorScaleSpec recoloured = scaleSettingCategoryColor(scale, 4, systemColors::pink);
    EXPECT_EQ(recoloured.range, (std::vector<chart::Color> {c0, c1, c2, c0, systemColors::pink}));
    EXPECT_EQ(recoloured.domain, scale.domain);
    // Index 5 equals the number of categories and is the first one out of range; such an edit
    // returns the scale unchanged.
    EXPECT_EQ(scaleSettingCategoryColor(scale, 5, systemColors::pink), scale);
    EXPECT_EQ(scaleSettingCategoryColor(scale, -1, systemColors::pink), scale);
}

TEST(ColorScaleEditing, CategoryTitlesAndTheirOrder)
{
    const std::vector<LiteralValue> mixed {LiteralValue::number(10), LiteralValue::number(2), LiteralValue::string("b")};
    EXPECT_EQ(categoryTitle(ColorScaleKind::ordinal, mixed, 0), QStringLiteral("10"));
    // The result lists category indices in display order. Numbers sort by size, so 2 (index 1)
    // comes before 10 (index 0), which plain text order would reverse. All three categories are
    // listed although there are two colours.
    EXPECT_EQ(categoryOrder(ColorScaleKind::ordinal, {c0, c1}, mixed), (std::vector<int> {1, 0, 2}));
    // With six significant digits, 1000001 and 1000002 would both read "1e+06", so the titles need
    // more precision than that.
    const std::vector<LiteralValue> numbers {LiteralValue::number(0.5), LiteralValue::number(1000001), LiteralValue::number(1000002),
        LiteralValue::number(0.00001), LiteralValue::number(3)};
    EXPECT_EQ(categoryTitle(ColorScaleKind::ordinal, numbers, 0), QStringLiteral("0.5"));
    EXPECT_EQ(categoryTitle(ColorScaleKind::ordinal, numbers, 1), QStringLiteral("1000001"));
    EXPECT_EQ(categoryTitle(ColorScaleKind::ordinal, numbers, 2), QStringLiteral("1000002")) << "two categories never share a title";
    EXPECT_EQ(categoryTitle(ColorScaleKind::ordinal, numbers, 3), QStringLiteral("1e-05"));
    EXPECT_EQ(categoryTitle(ColorScaleKind::ordinal, numbers, 4), QStringLiteral("3"));
    // Past 200 categories the entries stand for palette colours, so the title is a number counted
    // from one instead of "k0".
    EXPECT_EQ(categoryTitle(ColorScaleKind::ordinal, strings(201), 0), QStringLiteral("Color 1"));
    EXPECT_EQ(categoryTitle(ColorScaleKind::sequential, strings(3), 1), QStringLiteral("Color 2"));
    // Eleven colours are the case where text order goes wrong: "Color 10" and "Color 11" would
    // come straight after "Color 1".
    std::vector<int> sequential = categoryOrder(ColorScaleKind::sequential, std::vector<chart::Color>(11, c0), std::nullopt);
    EXPECT_EQ(sequential.front(), 0);
    EXPECT_EQ(sequential[1], 1) << "Color 2 before Color 10";
    EXPECT_EQ(sequential[9], 9) << "Color 10 after Color 9";
    EXPECT_EQ(sequential.back(), 10);
    EXPECT_TRUE(categoryOrder(ColorScaleKind::ordinal, {}, std::nullopt).empty());
}

TEST(ColorScaleEditing, ApplyingColorsInOrderAndReplacingThePalette)
{
    const chart::ColorScaleSpec scale(ColorScaleKind::ordinal, {c0, c1}, strings(3));
    // The order says which category gets each colour: c2 goes to category 2 and pink to category
    // 0. Category 1 isn't named and keeps c1. Two colours serve three categories here, so the
    // range has to grow to three before category 2 can be set.
    const chart::ColorScaleSpec applied = scaleApplyingColorsInOrder(scale, {c2, systemColors::pink, systemColors::mint, c0}, {2, 0});
    EXPECT_EQ(applied.range, (std::vector<chart::Color> {systemColors::pink, c1, c2})) << "extra colours ignored";
    // A range holds at least two colours: a single one is doubled, and an empty palette becomes
    // two grays.
    EXPECT_EQ(scaleSettingPalette(ColorScaleKind::sequential, std::nullopt, {c2}).range, (std::vector<chart::Color> {c2, c2}));
    EXPECT_EQ(scaleSettingPalette(ColorScaleKind::sequential, std::nullopt, {}).range,
        (std::vector<chart::Color> {systemColors::gray, systemColors::gray}));
    // Stops are spread evenly from 0 to 1, so four colours lie a third apart.
    const inspector::ColorStops four = paletteStops({c0, c1, c2, c0});
    ASSERT_EQ(four.size(), 4u);
    EXPECT_DOUBLE_EQ(four[1].position, 1.0 / 3);
    EXPECT_DOUBLE_EQ(four[2].position, 2.0 / 3);
    EXPECT_EQ(four[3].position, 1);
    // One colour can't be spread, so it is placed at both ends.
    EXPECT_EQ(paletteStops({c1}), (inspector::ColorStops {{0, c1}, {1, c1}}));
    // Colours come out by stop position, not in the order the stops are listed.
    EXPECT_EQ(paletteColors({{1, c2}, {0, c0}}), (std::vector<chart::Color> {c0, c2}));
    EXPECT_EQ(numericDomainExtent(std::vector<LiteralValue> {LiteralValue::number(2), LiteralValue::number(9)}), std::make_pair(2.0, 9.0));
    // One value that isn't a number, or a lone number, is enough to give no extent.
    EXPECT_EQ(numericDomainExtent(std::vector<LiteralValue> {LiteralValue::number(2), LiteralValue::string("x")}), std::nullopt);
    EXPECT_EQ(numericDomainExtent(std::vector<LiteralValue> {LiteralValue::number(2)}), std::nullopt);
}

// Fixture with both a colour and a number bound to columns. Two colours for three categories make
// a recolouring of category 2 extend the palette, and the opacity range of 0.2 to 0.5 leaves room
// to move a bound on either side.
chart::PointMark boundPoint()
{
    chart::PointMark point(chart::ChartItemFields("p1"));
    point.fill = chart::ColorBinding::field("region", chart::ColorScaleSpec(ColorScaleKind::ordinal, {c0, c1}, strings(3)));
    point.opacity = chart::NumberBinding::field("weight", 0.2, 0.5);
    return point;
}

TEST(ColorScaleEditing, AColourMappingEditChangesTheBoundScaleAndMakesItsPatch)
{
    const chart::ChartItem item(boundPoint());
    // The edit takes a function from old scale to new one and rebuilds the item around the result,
    // so the binding's column has to survive.
    const auto edit = colorScaleEdit(item, ColorTarget::fill,
        [](const chart::ColorScaleSpec& scale) { return scaleSettingCategoryColor(scale, 2, systemColors::pink); });
    ASSERT_TRUE(edit);
    const auto* point = edit->item.as<chart::PointMark>();
    ASSERT_TRUE(point);
    EXPECT_EQ(*point->fill.fieldName(), "region");
    // The patch is optional, so it is checked before its property and item id are read.
    ASSERT_TRUE(edit->patch);
    EXPECT_EQ(edit->patch->property(), "fill");
    EXPECT_EQ(edit->patch->itemId(), "p1");
    EXPECT_FALSE(colorScaleEdit(item, ColorTarget::stroke, [](const auto& s) { return s; })) << "a point has no stroke to map";

    chart::LineMark line(chart::ChartItemFields("l1"));
    EXPECT_FALSE(colorScaleEdit(chart::ChartItem(line), ColorTarget::stroke, [](const auto& s) { return s; }))
        << "a constant colour has no scale";
    // The same line now has a scale to edit. The function returns it unaltered, yet an edit with a
    // patch is still expected.
    line.stroke = chart::ColorBinding::field("g", chart::ColorScaleSpec(ColorScaleKind::sequential, {c0, c1}));
    const auto lineEdit = colorScaleEdit(chart::ChartItem(line), ColorTarget::stroke, [](const auto& s) { return s; });
    ASSERT_TRUE(lineEdit);
    EXPECT_EQ(lineEdit->patch->property(), "stroke");
}

TEST(ColorScaleEditing, ARangeBoundNeverPassesTheOtherOne)
{
    const chart::ChartItem item(boundPoint());
    // Reads the bounds back from the changed item. std::get throws if the opacity is no longer
    // bound to a field, so a lost binding fails the test.
    auto rangeOf = [](const std::optional<chart::ChartItem>& changed) {
        const auto& field = std::get<chart::NumberBinding::Field>(changed->as<chart::PointMark>()->opacity.binding);
        return std::make_pair(field.minimum, field.maximum);
    };
    // A minimum of 0.8 stops at the maximum of 0.5, and below a maximum of 0.1 stops at the
    // minimum of 0.2. The bound that isn't being edited never moves.
    EXPECT_EQ(rangeOf(rangeBoundEdit(item, RangeChannel::opacity, DataRangeBound::minimum, 0.8)), std::make_pair(0.5, 0.5));
    EXPECT_EQ(rangeOf(rangeBoundEdit(item, RangeChannel::opacity, DataRangeBound::maximum, 0.1)), std::make_pair(0.2, 0.2));
    EXPECT_EQ(rangeOf(rangeBoundEdit(item, RangeChannel::opacity, DataRangeBound::minimum, 0.3)), std::make_pair(0.3, 0.5));
    EXPECT_FALSE(rangeBoundEdit(item, RangeChannel::markerSize, DataRangeBound::minimum, 1)) << "a constant size";
    // NaN compares false with everything, so limiting it against the other bound can't catch it;
    // the edit has to be refused.
    EXPECT_FALSE(rangeBoundEdit(item, RangeChannel::opacity, DataRangeBound::minimum, std::nan("")));
    EXPECT_FALSE(rangeBoundEdit(chart::ChartItem(chart::BarMark(chart::ChartItemFields("b"))), RangeChannel::opacity,
        DataRangeBound::minimum, 0.3))
        << "bars have no opacity range";
}

// The colour channel section over recording editors.
struct RecordingConstant : inspector::ConstantFillEditor {
    void setEditorVisible(bool shown) override { visible = shown; }
    void configure(const inspector::FillValue& fill, std::function<void(const inspector::FillValue&)> live,
        std::function<void(const inspector::FillValue&)> commit) override
    {
        shownFill = fill;
        onLive = std::move(live);
        onCommit = std::move(commit);
    }
    // Starts as visible, so a later false can only come from the section hiding the editor.
    bool visible = true;
    std::optional<inspector::FillValue> shownFill;
    // Kept so that the test can send a live change or a commit as the real editor would.
    std::function<void(const inspector::FillValue&)> onLive;
    std::function<void(const inspector::FillValue&)> onCommit;
};

// Keeps the last value given to each setter. The category list and the ramp share one field, so it
// tells which of the two was shown last.
struct RecordingDataBacked : inspector::DataBackedFillEditor {
    void setEditorVisible(bool shown) override { visible = shown; }
    void setEditors(std::optional<inspector::ScaleEditors> given) override { editors = std::move(given); }
    void setRevealAction(std::function<void()> action) override { reveal = std::move(action); }
    void setBoundExtent(inspector::DataExtent given) override { extent = given; }
    void setColumnLabel(const QString& column) override { label = column; }
    void showCategoryList(const chart::ColorScaleSpec&) override { shown = "categories"; }
    void showRamp(const chart::ColorScaleSpec&) override { shown = "ramp"; }
    bool visible = true;
    std::optional<inspector::ScaleEditors> editors;
    // Run by the test to act as a click on the reveal control.
    std::function<void()> reveal;
    inspector::DataExtent extent;
    QString label;
    std::string shown;
};

// Logs calls in one list, with the column name where there is one, so that order and column can be
// checked together.
struct RecordingDelegate : inspector::ColorChannelSectionDelegate {
    void fillChanged(const inspector::FillValue&) override { calls.push_back("changed"); }
    void fillCommitted(const inspector::FillValue&) override { calls.push_back("committed"); }
    std::optional<inspector::ScaleEditors> scaleEditors(const QString& column, const chart::ColorScaleSpec&) override
    {
        calls.push_back("editors " + column.toStdString());
        return inspector::ScaleEditors {};
    }
    inspector::DataExtent dataExtent(const QString& column) override
    {
        calls.push_back("extent " + column.toStdString());
        // A fixed answer that the test can recognise when it arrives at the data-backed editor.
        return std::make_pair(1.0, 9.0);
    }
    void revealColumn(const QString& column) override { calls.push_back("reveal " + column.toStdString()); }
    std::vector<std::string> calls;
};

TEST(ColorChannelSection, ShowsOneEditorAndForwardsEditsToItsDelegate)
{
    RecordingConstant constant;
    RecordingDataBacked dataBacked;
    inspector::ColorChannelSection section(constant, dataBacked);
    auto delegate = std::make_unique<RecordingDelegate>();
    // The delegate is handed over as a plain pointer and stays owned by the test, which destroys
    // it further down while the section is still in use.
    section.setDelegate(delegate.get());

    section.configure(chart::ColorBinding::constant(c0));
    EXPECT_TRUE(constant.visible);
    EXPECT_FALSE(dataBacked.visible);
    EXPECT_EQ(constant.shownFill, inspector::FillValue::solid(c0));
    constant.onLive(inspector::FillValue::solid(c1));
    constant.onCommit(inspector::FillValue::solid(c1));
    EXPECT_EQ(delegate->calls, (std::vector<std::string> {"changed", "committed"}));

    // Emptied so that the next comparison sees just the calls made for a column binding.
    delegate->calls.clear();
    section.configure(chart::ColorBinding::field("region", chart::ColorScaleSpec(ColorScaleKind::ordinal, {c0, c1})));
    EXPECT_FALSE(constant.visible);
    EXPECT_TRUE(dataBacked.visible);
    EXPECT_EQ(dataBacked.shown, "categories");
    EXPECT_EQ(dataBacked.label, QStringLiteral("region"));
    EXPECT_EQ(dataBacked.extent, std::make_pair(1.0, 9.0));
    // The reveal action must carry the column name itself, since the editor passes no argument.
    dataBacked.reveal();
    EXPECT_EQ(delegate->calls, (std::vector<std::string> {"editors region", "extent region", "reveal region"}));
    section.configure(chart::ColorBinding::field("sales", chart::ColorScaleSpec(ColorScaleKind::diverging, {c0, c1})));
    EXPECT_EQ(dataBacked.shown, "ramp");

    // A gradient isn't tied to a column, so it goes to the constant editor like a solid colour.
    section.configure(chart::ColorBinding::gradient(chart::GradientSpec::linear(c0, c1)));
    EXPECT_EQ(constant.shownFill, inspector::FillValue::gradient(chart::GradientSpec::linear(c0, c1)));

    // The delegate goes away without a setDelegate call, so the section is expected to notice that
    // by itself.
    delegate.reset();
    delegate = nullptr;
    constant.onCommit(inspector::FillValue::solid(c2)); // reaches nobody, changes nothing
    // Cleared so that a label written by the next configure would show as "other".
    dataBacked.label.clear();
    section.configure(chart::ColorBinding::field("other", chart::ColorScaleSpec(ColorScaleKind::ordinal, {c0, c1})));
    EXPECT_TRUE(dataBacked.visible);
    EXPECT_TRUE(dataBacked.label.isEmpty()) << "without a delegate the editors, label and extent stay";
}

TEST(ColorChannelSection, CategoryEntriesAndRampLoads)
{
    const chart::ColorScaleSpec ordinal(ColorScaleKind::ordinal, {c0, c1},
        std::vector<LiteralValue> {LiteralValue::string("b"), LiteralValue::string("a"), LiteralValue::string("c")});
    // Entries are sorted by title, while index still points to the category in the domain: "a"
    // comes first but is category 1, and so has c1.
    const std::vector<inspector::CategoryEntry> entries = inspector::categoryEntries(ordinal);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].title, QStringLiteral("a"));
    EXPECT_EQ(entries[0].index, 1);
    EXPECT_EQ(entries[0].color, c1);
    EXPECT_EQ(entries[2].color, c0) << "category 2 cycles back to the first colour";
    const chart::ColorScaleSpec ramp(ColorScaleKind::sequential, {c0, c1},
        std::vector<LiteralValue> {LiteralValue::number(5), LiteralValue::number(50)});
    // The scale's own domain of 5 to 50 wins over the data extent. Without a domain the extent is
    // used, and with neither the maximum is 1.
    EXPECT_EQ(inspector::rampLoad(ramp, std::make_pair(0.0, 9.0)).minimum, 5);
    const chart::ColorScaleSpec open(ColorScaleKind::sequential, {c0, c1});
    EXPECT_EQ(inspector::rampLoad(open, std::make_pair(2.0, 9.0)).maximum, 9);
    EXPECT_EQ(inspector::rampLoad(open, std::nullopt).maximum, 1);
}

// Logs the panel calls as text, so one comparison covers values, order and any extra call.
struct RecordingTextPanel : inspector::TextItemPanelControls {
    void setTarget(const std::string& id) override { calls.push_back("target " + id); }
    void loadFont(const chart::Font& font) override { calls.push_back("font " + font.family); }
    void showColor(const chart::Color& color) override { calls.push_back("color " + color.hexString()); }
    void showText(const QString& text) override { calls.push_back("text " + text.toStdString()); }
    void selectAlignmentSegments(int horizontal, int vertical) override
    {
        calls.push_back("alignment " + std::to_string(horizontal) + " " + std::to_string(vertical));
    }
    void setPositionBlockHidden(bool hidden) override { calls.push_back(hidden ? "position hidden" : "position shown"); }
    void showRotation(double degrees, int whole) override
    {
        // Kept apart from the log because the log has only the rounded number.
        dial = degrees;
        calls.push_back("rotation " + std::to_string(whole));
    }
    void setRotationSectionShown(bool shown) override { calls.push_back(shown ? "rotation shown" : "rotation hidden"); }
    std::vector<std::string> calls;
    // A normalized angle is never negative, so -1 means that no rotation has been shown.
    double dial = -1;
};

TEST(TextItemPanelConfiguration, LoadsEveryControlInOrder)
{
    chart::TextItem item("t1", chart::ItemPosition::relative(chart::Anchor::top), "Title", chart::Font {"Inter", 14, chart::FontWeight::w600, true});
    item.color = c2;
    item.alignment = chart::TextAlignment::trailing;
    item.verticalAlignment = chart::TextVerticalAlignment::bottom;
    // Chosen to round up to 360, a whole number that the normalized angle itself never reaches.
    item.rotation = 359.6;
    RecordingTextPanel panel;
    inspector::configureTextItemPanel(item, panel);
    // Trailing and bottom are each at index 2 of their option lists, hence "2 2".
    EXPECT_EQ(panel.calls, (std::vector<std::string> {"target t1", "font Inter", "color " + c2.hexString(), "text Title",
                               "alignment 2 2", "position hidden", "rotation 360", "rotation shown"}));
    EXPECT_DOUBLE_EQ(panel.dial, 359.6);
    EXPECT_EQ(inspector::normalizedRotation(-90), 270);
    EXPECT_EQ(inspector::normalizedRotation(450), 90);
    // Adding 360 to so small an angle gives exactly 360 in a double, which must come back as 0.
    EXPECT_EQ(inspector::normalizedRotation(-1e-20), 0);
}

} // namespace
} // namespace vorn

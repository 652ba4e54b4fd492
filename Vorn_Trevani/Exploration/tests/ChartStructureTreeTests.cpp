// The chart's items as the Structure pane's rows: order, ids, titles,
// symbols, visibility and the edits each row allows.

#include "ChartStructureFixtures.h"

#include "VornTrevani/Exploration/ChartStructureTree.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

// Looks only at the nodes it is given, not at their children, so a part such as "x-axis::line" has
// to be read through its parent row. The result refers into the caller's vector, which must
// outlive it. An unknown id throws, so the test fails there instead of reading a wrong row.
const StructureNode& row(const std::vector<StructureNode>& nodes, const std::string& id)
{
    for (const StructureNode& node : nodes)
        if (node.id == id)
            return node;
    throw std::runtime_error("no row " + id);
}

// Keeps the order of one level of rows, so comparing the result with a list checks order and
// completeness at once.
std::vector<std::string> ids(const std::vector<StructureNode>& nodes)
{
    std::vector<std::string> out;
    for (const StructureNode& node : nodes)
        out.push_back(node.id);
    return out;
}

} // namespace

TEST(ChartStructureTree, RowsAreInStackingOrderUnderThePlotArea)
{
    EXPECT_TRUE(makePlotAreaNode(makeStructureItemNodes({})).children.empty());
    std::vector<ChartItem> items {test::textItem("a", "A"), test::textItem("b", "B"), test::textItem("c", "C"),
        test::textItem("d", "D")};
    // The values 0, 5, 5, 2 differ from the list order and hold one tie, so both the sort and its
    // handling of equal values show in the result.
    items[0].fields().zIndex = 0;
    items[1].fields().zIndex = 5;
    items[2].fields().zIndex = 5;
    items[3].fields().zIndex = 2;
    const StructureNode root = makePlotAreaNode(makeStructureItemNodes(items));
    EXPECT_EQ(root.id, "__background__");
    EXPECT_EQ(root.name, "Plot Area");
    EXPECT_EQ(root.symbol, "rectangle.dashed");
    // Joined with "or", the flags must all be false for this to pass: the root row allows none of
    // these edits.
    EXPECT_FALSE(root.canToggleVisibility || root.isReorderable || root.isDeletable || root.isRenamable);
    // The highest zIndex comes first: b and c at 5, then d at 2, then a at 0. The tied b and c
    // keep their order in the item list.
    EXPECT_EQ(ids(root.children), (std::vector<std::string> {"b", "c", "d", "a"}));
}

TEST(ChartStructureTree, EveryItemKindHasItsTitleSymbolFlagsAndParts)
{
    // Kept in a local because the row references below point into it.
    const auto nodes = makeStructureItemNodes(test::structureChart().items);

    const StructureNode& x = row(nodes, "x-axis");
    EXPECT_EQ(x.name, "Bottom Axis");
    EXPECT_EQ(x.symbol, "ruler");
    EXPECT_TRUE(x.isRenamable && x.collapsesByDefault && x.isReorderable && x.canToggleVisibility);
    EXPECT_FALSE(x.isDeletable || x.isDuplicable);
    // The line and tick parts take the axis id as a prefix, while the grid row is named by its
    // edge. A missing grid still has its row, only marked not visible, so the indices below do not
    // shift.
    EXPECT_EQ(ids(x.children), (std::vector<std::string> {"x-axis::line", "x-axis::ticks", "grid-bottom"}));
    EXPECT_FALSE(x.children[2].visible); // no grid
    const StructureNode& y = row(nodes, "y-axis");
    EXPECT_EQ(y.name, "Revenue");
    // This axis has a fourth part, the label, which the bottom axis lacks; it comes after the
    // grid, at index 3.
    EXPECT_EQ(ids(y.children), (std::vector<std::string> {"y-axis::line", "y-axis::ticks", "grid-left", "y-axis::label"}));
    EXPECT_TRUE(y.children[2].visible);
    EXPECT_EQ(y.children[3].name, "Label");

    const StructureNode& bar = row(nodes, "bar");
    EXPECT_EQ(bar.name, "Bars");
    EXPECT_FALSE(bar.isRenamable || bar.isDeletable);
    // Stops the test when the count is wrong, since children[0] is read next.
    ASSERT_EQ(bar.children.size(), 1u);
    EXPECT_EQ(bar.children[0].id, "bar::labels");
    // A part's flags are independent of its item's: the labels can be deleted although the bar
    // cannot.
    EXPECT_TRUE(bar.children[0].isDeletable);
    EXPECT_FALSE(bar.children[0].canToggleVisibility);

    const StructureNode& legend = row(nodes, "legend");
    EXPECT_EQ(legend.name, "Legend");
    EXPECT_TRUE(legend.isRenamable);
    EXPECT_EQ(ids(legend.children), (std::vector<std::string> {"legend::title", "legend::symbols", "legend::labels"}));

    const StructureNode& text = row(nodes, "text");
    EXPECT_EQ(text.name, "Hello");
    EXPECT_TRUE(text.isRenamable && text.isDeletable && text.isDuplicable);
    EXPECT_TRUE(text.children.empty());

    const StructureNode& range = row(nodes, "range");
    EXPECT_EQ(range.name, "Annotation");
    EXPECT_EQ(range.symbol, "tag");
    // Component parts carry "::comp::" in their ids, the label does not, and the label comes last.
    EXPECT_EQ(ids(range.children), (std::vector<std::string> {"range::comp::startLine", "range::comp::endLine", "range::label"}));
    EXPECT_EQ(range.children[0].name, "Start Line");
    EXPECT_FALSE(range.children[2].visible); // no label text, although labelVisible
    for (const StructureNode& part : range.children)
        EXPECT_TRUE(part.canToggleVisibility && part.isDeletable);
    const StructureNode& box = row(nodes, "box");
    EXPECT_EQ(box.name, "Box");
    // The sides run clockwise from the top, which puts the label at index 4.
    EXPECT_EQ(ids(box.children), (std::vector<std::string> {"box::comp::top", "box::comp::right", "box::comp::bottom",
                                      "box::comp::left", "box::label"}));
    EXPECT_TRUE(box.children[4].visible);

    const StructureNode& rule = row(nodes, "rule");
    // The row's name here is the item's own id.
    EXPECT_EQ(rule.name, "rule");
    EXPECT_EQ(rule.symbol, "square.on.square");
    EXPECT_TRUE(rule.isReorderable && rule.canToggleVisibility);
    EXPECT_FALSE(rule.isRenamable || rule.isDeletable || rule.isDuplicable);
    EXPECT_EQ(row(nodes, "image").symbol, "photo");
}

TEST(ChartStructureTree, ALegendShowsAColorScaleOnlyForASequentialOrDivergingMarkColor)
{
    const Color red = Color::srgb(1, 0, 0, 1);
    const Color blue = Color::srgb(0, 0, 1, 1);
    // Builds a bar and a legend that names markId as its source, then returns the id of the
    // legend's middle part: the first [1] is the legend row, the second its part after the title.
    auto legendPart = [&](std::optional<ColorBinding> fill, std::string markId = "bar") {
        BarMark bar("bar", ChannelBinding::field("b"));
        if (fill)
            bar.fill = *fill;
        return makeStructureItemNodes({bar, LegendItem("legend", LegendSource {markId})})[1].children[1].id;
    };
    EXPECT_EQ(legendPart(ColorBinding::field("c", ColorScaleSpec(ColorScaleKind::sequential, {red, blue}))), "legend::gradient");
    EXPECT_EQ(legendPart(ColorBinding::field("c", ColorScaleSpec(ColorScaleKind::diverging, {red, blue}))), "legend::gradient");
    EXPECT_EQ(legendPart(ColorBinding::field("c", ColorScaleSpec(ColorScaleKind::ordinal, {red, blue}))), "legend::symbols");
    EXPECT_EQ(legendPart(std::nullopt), "legend::symbols");
    // The bar's scale is sequential, but the legend names a mark that is not in the list, so it
    // falls back to symbols.
    EXPECT_EQ(legendPart(ColorBinding::field("c", ColorScaleSpec(ColorScaleKind::sequential, {red, blue})), "none"),
        "legend::symbols");
}

TEST(ChartStructureTree, WarningsGroupByItemInOrder)
{
    // The warning without an item id is dropped. Those of "a" keep their input order although one
    // of "b" stands between them.
    const auto grouped = groupWarningsByItemId({{"a", "one"}, {std::nullopt, "nobody's"}, {"b", "two"}, {"a", "three"}});
    EXPECT_EQ(grouped, (std::map<std::string, std::vector<std::string>> {{"a", {"one", "three"}}, {"b", {"two"}}}));
}

TEST(ChartStructureTree, ACellStartsDrawnWithoutItsEyeAndShowsItByTheRule)
{
    StructureCellState cell;
    EXPECT_TRUE(cell.itemVisible);
    EXPECT_FALSE(cell.showsVisibilityToggle || cell.isHovered || cell.isRenaming || cell.showsEyeButton());
    struct Case {
        bool visible, canToggle, hovered, eye;
    };
    // The eye shows when the item can be toggled and is either hovered or hidden. A hidden item
    // thus has its eye without hover (false, true, false gives true), and hover alone is not
    // enough (true, false, true gives false).
    for (const Case c : {Case {true, true, false, false}, Case {true, true, true, true}, Case {false, true, false, true},
             Case {false, false, true, false}, Case {true, false, true, false}}) {
        // One cell is configured again and again, so each call has to replace the state of the
        // case before.
        cell.configure(c.visible, c.canToggle, c.hovered);
        EXPECT_EQ(cell.showsEyeButton(), c.eye) << c.visible << c.canToggle << c.hovered;
    }
    // The last case left the item visible. The symbol follows visibility alone, even while the eye
    // itself is not shown.
    EXPECT_STREQ(cell.eyeSymbol(), "eye");
    cell.configure(false, true, false);
    EXPECT_STREQ(cell.eyeSymbol(), "eye.slash");
}

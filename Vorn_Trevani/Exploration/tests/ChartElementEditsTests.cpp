// The structure outline's, the item menu's and the item keys' edits as
// values: what each changes, under which undo name, and when nothing.

#include "ChartStructureFixtures.h"

#include "VornTrevani/Exploration/ChartElementEdits.h"
#include "VornTrevani/Exploration/ChartElementIds.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

// Gives the looks of parts that an edit has to create, such as a grid that is switched on.
const ChartTheme theme = ChartThemeRegistry::theme("default");

// Finds an item and checks its kind. A wrong id or kind throws, which fails the test and avoids a
// null pointer. The reference points into the given chart, so a result kept in a variable needs a
// chart that lives as long.
template <class Kind>
const Kind& item(const Chart& chart, const std::string& id)
{
    const ChartItem* found = findItem(chart, id);
    if (!found || !found->as<Kind>())
        throw std::runtime_error("no such item: " + id);
    return *found->as<Kind>();
}

std::map<std::string, int64_t> zIndices(const Chart& chart)
{
    std::map<std::string, int64_t> out;
    for (const ChartItem& each : chart.items)
        out[each.id()] = each.fields().zIndex;
    return out;
}

// All three keep the stacking value they start with, 0, so their order in the list decides which
// is in front.
Chart threeTexts()
{
    Chart chart;
    chart.items = {test::textItem("a", "A"), test::textItem("b", "B"), test::textItem("c", "C")};
    return chart;
}

} // namespace

// The form of the id decides what is changed: a grid by its edge, a part of an axis, a label or
// line of an annotation, or a whole item. The edit holds a changed copy, so the calls below all
// start from the same chart, and an id that leads to nothing gives no edit.
TEST(ChartElementEdits, VisibilityReachesEveryPartForm)
{
    Chart chart = test::structureChart();
    // A second axis on the left, with a grid of its own, to show which of the two the id grid-left
    // reaches.
    AxisItem secondLeft("y2", AxisEdge::left, ScaleType::linear);
    secondLeft.grid = Grid {};
    chart.items.push_back(secondLeft);
    // Set so that the check below can show that an edit's chart carries no animation.
    chart.animation = ChartAnimation {};

    const auto hiddenGrid = settingElementVisible(chart, "grid-left", false, theme);
    ASSERT_TRUE(hiddenGrid);
    EXPECT_EQ(hiddenGrid->actionName, "Toggle Grid");
    EXPECT_FALSE(item<AxisItem>(hiddenGrid->chart, "y-axis").grid);
    EXPECT_TRUE(item<AxisItem>(hiddenGrid->chart, "y2").grid); // only the first left axis
    EXPECT_FALSE(hiddenGrid->chart.animation);
    EXPECT_FALSE(settingElementVisible(chart, "grid-top", false, theme)); // no top axis

    // Showing a grid that is there keeps it, still as an edit.
    Grid styled {};
    styled.width = 3;
    findItem(chart, "y-axis")->as<AxisItem>()->grid = styled;
    const auto kept = settingElementVisible(chart, "grid-left", true, theme);
    ASSERT_TRUE(kept);
    EXPECT_EQ(item<AxisItem>(kept->chart, "y-axis").grid, styled);
    // Here the bottom axis ends up with the theme's grid, while the styled left one above was not
    // overwritten by it.
    EXPECT_EQ(item<AxisItem>(settingElementVisible(chart, "grid-bottom", true, theme)->chart, "x-axis").grid, theme.grid());

    // Only the ticks are switched off. The axis line is a separate flag and stays on.
    const auto ticks = settingElementVisible(chart, "x-axis::ticks", false, theme);
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->actionName, "Toggle Visibility");
    EXPECT_FALSE(item<AxisItem>(ticks->chart, "x-axis").style.ticksVisible);
    EXPECT_TRUE(item<AxisItem>(ticks->chart, "x-axis").style.lineVisible);
    // The axis exists but has no part of this name, so nothing is changed.
    EXPECT_FALSE(settingElementVisible(chart, "x-axis::title", false, theme));
    EXPECT_FALSE(settingElementVisible(chart, "grid-sideways", false, theme)); // looked up as an item: none

    // "label" names an annotation's label, not an axis part, on an annotation.
    const auto label = settingElementVisible(chart, "range::label", true, theme);
    // Showing a label on an annotation that has no text fills in a default one, as there would be
    // nothing to show otherwise. Hiding changes only the visible flag.
    ASSERT_TRUE(label);
    EXPECT_EQ(item<AnnotationItem>(label->chart, "range").label, std::optional<std::string>("Annotation"));
    EXPECT_FALSE(item<AnnotationItem>(settingElementVisible(chart, "box::label", false, theme)->chart, "box").labelVisible);

    const auto start = settingElementVisible(chart, "range::comp::startLine", false, theme);
    ASSERT_TRUE(start);
    // Both lines belong to the same range shape. The second check makes sure that only the named
    // one is hidden.
    const auto& range = std::get<AnnotationGeometry::Range>(item<AnnotationItem>(start->chart, "range").geometry.shape);
    EXPECT_FALSE(range.startLine.visible);
    EXPECT_TRUE(range.endLine.visible);
    EXPECT_FALSE(settingElementVisible(chart, "range::comp::middle", false, theme));

    const auto whole = settingElementVisible(chart, "bar", false, theme);
    ASSERT_TRUE(whole);
    // Hiding a whole item clears its flag and leaves it in the list.
    EXPECT_FALSE(findItem(whole->chart, "bar")->fields().visible);
    EXPECT_FALSE(settingElementVisible(chart, "missing", false, theme));
}

// The order is given from front to back, and an item gets the number of entries after it: in c, a,
// b the values are 2, 1 and 0. An id given twice keeps the value of its last place, so a, b, a
// leaves a at 0. Items not named keep the value they had.
TEST(ChartElementEdits, ReorderGivesStackingValuesFromTheBack)
{
    struct Case {
        std::vector<std::string> order;
        std::map<std::string, int64_t> expected;
    };
    for (const Case& c : {Case {{"c", "a", "b"}, {{"a", 1}, {"b", 0}, {"c", 2}}},
             Case {{"a", "b", "a"}, {{"a", 0}, {"b", 1}, {"c", 0}}}, Case {{}, {{"a", 0}, {"b", 0}, {"c", 0}}}}) {
        const ChartElementEdit edit = reorderingItems(threeTexts(), c.order, "Reorder");
        EXPECT_EQ(zIndices(edit.chart), c.expected);
        EXPECT_EQ(edit.actionName, "Reorder");
        EXPECT_EQ(edit.chart.items[0].id(), "a"); // the list's order stays
    }
}

// A step of -1 goes towards the front and +1 towards the back. At either end, or for an unknown
// id, there is no edit, so no empty undo step is made.
TEST(ChartElementEdits, BringForwardAndSendBackwardSwapNeighboursAndStopAtTheEnds)
{
    // Equal zIndex: the earlier item is further in front (a, b, c).
    const auto forward = movingElementInStack(threeTexts(), "b", -1, "Bring Forward");
    ASSERT_TRUE(forward);
    // From a, b, c the swap gives b, a, c, and all items are then numbered from the back: 2, 1, 0.
    // New numbers are needed because equal values could not express the swap. Sending a backward
    // gives the same order.
    EXPECT_EQ(zIndices(forward->chart), (std::map<std::string, int64_t> {{"a", 1}, {"b", 2}, {"c", 0}}));
    EXPECT_FALSE(movingElementInStack(threeTexts(), "a", -1, "Bring Forward"));
    EXPECT_FALSE(movingElementInStack(threeTexts(), "c", +1, "Send Backward"));
    EXPECT_FALSE(movingElementInStack(threeTexts(), "z", +1, "Send Backward"));
    const auto backward = movingElementInStack(threeTexts(), "a", +1, "Send Backward");
    EXPECT_EQ(zIndices(backward->chart), (std::map<std::string, int64_t> {{"a", 1}, {"b", 2}, {"c", 0}}));
}

// What deleting means depends on the target: data labels and annotation labels are removed, an
// annotation's line is only hidden, and a user element leaves the list.
TEST(ChartElementEdits, DeleteRemovesUserElementsAndPartsButNeverAxesLegendsOrMarks)
{
    Chart chart = test::structureChart();
    // A second item with an id the chart already uses, for the last check.
    chart.items.push_back(test::textItem("text", "Twin"));
    for (const char* id : {"x-axis", "legend", "bar", "rule"}) {
        EXPECT_FALSE(canDeleteElement(chart, id)) << id;
        EXPECT_FALSE(deletingElement(chart, id)) << id;
    }
    const auto labels = deletingElement(chart, "bar::labels");
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->actionName, "Remove Data Labels");
    // The labels are gone from the chart, so a selection on them has to be cleared. The hidden
    // line below is still part of its annotation and keeps its selection.
    EXPECT_TRUE(labels->clearsPageSelection);
    EXPECT_FALSE(item<BarMark>(labels->chart, "bar").label);
    EXPECT_TRUE(findItem(labels->chart, "bar"));
    EXPECT_FALSE(canDeleteElement(labels->chart, "bar::labels")); // no labels left

    const auto line = deletingElement(chart, "box::comp::left");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->actionName, "Toggle Visibility");
    EXPECT_FALSE(line->clearsPageSelection);
    EXPECT_FALSE(std::get<AnnotationGeometry::Box>(item<AnnotationItem>(line->chart, "box").geometry.shape).sides.left.visible);

    const auto label = deletingElement(chart, "box::label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->actionName, "Delete Annotation Label");
    EXPECT_FALSE(item<AnnotationItem>(label->chart, "box").label);
    // Deleting takes the text away and leaves the visible flag on, the opposite of hiding the
    // label.
    EXPECT_TRUE(item<AnnotationItem>(label->chart, "box").labelVisible);
    // The check accepts an annotation label by the form of its id without looking for the item. A
    // caller therefore still has to test whether deletingElement() returned an edit.
    EXPECT_TRUE(canDeleteElement(chart, "gone::label")); // allowed, acts on nothing
    EXPECT_FALSE(deletingElement(chart, "gone::label"));

    const auto both = deletingElement(chart, "text");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->actionName, "Delete Element");
    EXPECT_FALSE(findItem(both->chart, "text")); // both twins
    // Every item with the id is removed, so the list is two shorter.
    EXPECT_EQ(both->chart.items.size(), chart.items.size() - 2);
}

TEST(ChartElementEdits, DuplicateCopiesUserElementsWithANewIdFourteenPointsAway)
{
    const Chart chart = test::structureChart();
    const auto copy = duplicatingElement(chart, "text");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->actionName, "Duplicate");
    const ChartItem& added = copy->chart.items.back();
    // The new id is the prefix text- with its 5 characters and 8 more that make it differ from the
    // first.
    ASSERT_EQ(added.id().size(), 13u);
    EXPECT_EQ(added.id().substr(0, 5), "text-");
    EXPECT_EQ(copy->selectsOnPage, added.id());
    // The text stands at 10, 10 and its copy at 10 + 14 = 24 both ways, so the two don't cover
    // each other. The copy is last in the list and becomes the selection on the page.
    EXPECT_EQ(added.fields().position, ItemPosition::absolute(24, 24));
    EXPECT_EQ(added.as<TextItem>()->text, "Hello");

    const auto image = duplicatingElement(chart, "image", [](const ChartItem&) { return std::string("image-1"); });
    ASSERT_TRUE(image);
    // A position relative to an anchor keeps the anchor, and only its offsets grow by 14. The id
    // comes from the function passed in, which makes it predictable.
    EXPECT_EQ(image->chart.items.back().fields().position, ItemPosition::relative(Anchor::center, 19, 19));
    // An annotation's copy gets the general prefix item- and not its own id.
    EXPECT_EQ(copiedItemId(*findItem(chart, "range")).substr(0, 5), "item-");
    for (const char* id : {"x-axis", "legend", "bar", "missing"})
        EXPECT_FALSE(duplicatingElement(chart, id)) << id;
}

TEST(ChartElementEdits, NudgeMovesTextOnly)
{
    const Chart chart = test::structureChart();
    const auto moved = nudgingElement(chart, "text", 10, -1);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->actionName, "Move Element");
    // The steps are added to the position: 10 + 10 = 20 across and 10 - 1 = 9 down.
    EXPECT_EQ(findItem(moved->chart, "text")->fields().position, ItemPosition::absolute(20, 9));
    EXPECT_FALSE(nudgingElement(chart, "image", 1, 0));
    EXPECT_TRUE(canRenameElement(chart, "x-axis"));
    EXPECT_FALSE(canRenameElement(chart, "bar"));
}

// What is renamed depends on the item: a text's content, an axis's label or a legend's title. A
// mark has none of these and gives no edit.
TEST(ChartElementEdits, RenameSetsTextLabelOrTitle)
{
    const Chart chart = test::structureChart();
    const auto text = renamingElement(chart, "text", "  spaced ");
    EXPECT_EQ(text->actionName, "Edit Text");
    // A text element keeps its spaces as typed, while an axis label is trimmed at both ends.
    EXPECT_EQ(item<TextItem>(text->chart, "text").text, "  spaced ");
    const auto axis = renamingElement(chart, "x-axis", "  Region\n");
    EXPECT_EQ(axis->actionName, "Change Axis Label");
    EXPECT_EQ(item<AxisItem>(axis->chart, "x-axis").label, std::optional<std::string>("Region"));
    // Nothing is left of this name after trimming, so the label is removed and not stored as an
    // empty string. It is still an edit.
    EXPECT_FALSE(item<AxisItem>(renamingElement(chart, "y-axis", " \n")->chart, "y-axis").label);
    const auto legend = renamingElement(chart, "legend", "Kinds");
    EXPECT_EQ(legend->actionName, "Change Legend Title");
    EXPECT_EQ(item<LegendItem>(legend->chart, "legend").title, std::optional<std::string>("Kinds"));
    EXPECT_FALSE(renamingElement(chart, "bar", "x"));
}

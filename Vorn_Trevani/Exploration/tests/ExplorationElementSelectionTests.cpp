// One selection shared by the chart page, the structure outline and the
// inspector: who is told what for each way in.

#include "ChartStructureFixtures.h"

#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

// Records what the views are told.
struct Views {
    std::optional<Chart> chart = test::structureChart();
    std::optional<std::string> selectedItemId;
    std::vector<std::string> highlighted;
    int deselected = 0;
    // Starts at a value no test selects, so being told "nothing selected" can be distinguished
    // from not being told at all.
    std::optional<std::string> outlineRow = std::string("untouched");
    int outlineCalls = 0;
    std::string inspector = "empty";
    bool hasTextPanel = false;

    // The sinks and the chart lookup hold a pointer to this Views, which must outlive the
    // selection and not move. The tests declare it first, so it is destroyed last.
    ExplorationElementSelection make()
    {
        ExplorationElementSelection::Sinks sinks;
        sinks.setSelectedItemId = [this](const std::optional<std::string>& id) { selectedItemId = id; };
        sinks.highlightOnPage = [this](const std::string& id) { highlighted.push_back(id); };
        sinks.deselectPage = [this] { ++deselected; };
        sinks.selectInOutline = [this](const std::optional<std::string>& id) {
            outlineRow = id;
            ++outlineCalls;
        };
        sinks.showItemPanel = [](const ChartItem&) { return false; }; // no item panels yet
        sinks.showAxisTitlePanel = [this](const AxisItem& axis) {
            // Without a text panel the inspector text is left alone and the false return reports
            // that no panel was shown.
            if (hasTextPanel)
                inspector = "axis title of " + axis.id();
            return hasTextPanel;
        };
        sinks.showElementPanel = [this](const std::string& type, const std::string& id) {
            // Only these three types have a panel here. Any other type returns false and leaves
            // the inspector as it was.
            if (type == "axis-part" || type == "grid" || type == "legend-part") {
                inspector = type + " " + id;
                return true;
            }
            return false;
        };
        sinks.clearInspector = [this] { inspector = "empty"; };
        return ExplorationElementSelection([this]() -> const std::optional<Chart>& { return chart; }, sinks);
    }
};

} // namespace

TEST(ExplorationElementSelection, HiddenTicksAreSelectedAsAPartWhileTheAxisIsHighlighted)
{
    Views views;
    // Hidden ticks have no drawing of their own to highlight, so the axis stands in for them on
    // the page while the selection keeps naming the ticks.
    findItem(*views.chart, "x-axis")->as<AxisItem>()->style.ticksVisible = false;
    auto selection = views.make();
    selection.outlineDidSelect("x-axis::ticks");
    EXPECT_EQ(selection.current(), (ElementSelectionValue {"x-axis::ticks", "axis-part"}));
    EXPECT_EQ(views.highlighted, std::vector<std::string> {"x-axis"});
    EXPECT_EQ(views.inspector, "axis-part x-axis::ticks");
    EXPECT_EQ(views.outlineRow, std::optional<std::string>("x-axis::ticks"));

    // The page's report of the axis is the highlight's echo.
    selection.pageDidSelect("x-axis", "axis");
    // Taking the echo for a new choice would replace the ticks with the whole axis, in the
    // selection and in the outline.
    EXPECT_EQ(selection.current(), (ElementSelectionValue {"x-axis::ticks", "axis-part"}));
    EXPECT_EQ(views.selectedItemId, std::optional<std::string>("x-axis"));
    EXPECT_EQ(views.outlineRow, std::optional<std::string>("x-axis::ticks"));
    // The echo has arrived, so no highlight is left waiting for the page's report.
    EXPECT_FALSE(selection.pendingParentHighlight());
    // Shown ticks are highlighted themselves.
    findItem(*views.chart, "x-axis")->as<AxisItem>()->style.ticksVisible = true;
    selection.outlineDidSelect("x-axis::ticks");
    // The list grows with each highlight, so the last entry is the one that belongs to this
    // selection.
    EXPECT_EQ(views.highlighted.back(), "x-axis::ticks");
}

TEST(ExplorationElementSelection, EachOutlineIdFormIsTypedAndHighlighted)
{
    // The type is worked out from the outline id and the chart, and highlighted is the id the page
    // receives. Some parts are highlighted themselves, such as "box::label", while others fall
    // back to their parent: "range::comp::startLine" highlights "range".
    struct Case {
        std::string id, type, highlighted;
    };
    Chart withHiddenGrid = test::structureChart();
    for (const Case& c : {
             Case {"grid-left", "grid", "grid-left"},     // the left axis has grid lines
             Case {"grid-bottom", "grid", "x-axis"},      // the bottom axis has none
             Case {"range::comp::startLine", "annotationComponent", "range"},
             Case {"bar::labels", "mark-labels", "bar::labels"},
             Case {"text::title", "legend-part", "text"}, // whatever the parent is
             Case {"legend::symbols", "legend-part", "legend"},
             Case {"__background__", "background", "__background__"},
             Case {"box::label", "annotation-label", "box::label"},
             Case {"text", "", "text"},
         }) {
        // Fresh for each row, so a highlight left from the row before cannot satisfy the check.
        Views views;
        auto selection = views.make();
        selection.outlineDidSelect(c.id);
        ASSERT_TRUE(selection.current()) << c.id;
        // A whole item picked in the outline, such as "text", carries an empty type. The page, in
        // contrast, passes a type along with the id.
        EXPECT_EQ(selection.current()->type, c.type) << c.id;
        // Must hold before back() is called, which is undefined on an empty vector.
        ASSERT_FALSE(views.highlighted.empty()) << c.id;
        EXPECT_EQ(views.highlighted.back(), c.highlighted) << c.id;
    }
}

TEST(ExplorationElementSelection, PageSelectionsAndClearsReachTheOthersOnce)
{
    Views views;
    auto selection = views.make();
    selection.pageDidSelect("text", "text");
    EXPECT_EQ(views.outlineRow, std::optional<std::string>("text"));
    EXPECT_EQ(views.inspector, "empty"); // no text panel yet: "No chart selected"
    // The row would read "text" either way, so only the number of calls can reveal a repeated
    // notice. Such repeats matter because views that answer each other could go round in circles.
    const int calls = views.outlineCalls;
    selection.pageDidSelect("text", "text");
    EXPECT_EQ(views.outlineCalls, calls); // the same item again changes nothing

    selection.pageDidClear();
    EXPECT_FALSE(selection.current());
    EXPECT_EQ(views.outlineRow, std::nullopt);
    selection.pageDidSelect("bar", "bar");
    selection.outlineDidSelect(std::nullopt);
    EXPECT_FALSE(selection.current());
    // Two clears have happened, one from the page and one from the outline, but the page was told
    // to deselect once. It needs no telling about a clear it reported itself.
    EXPECT_EQ(views.deselected, 1);
    EXPECT_EQ(views.inspector, "empty");
}

TEST(ExplorationElementSelection, AnAxisTitleAsksForTheTextPanel)
{
    Views views;
    views.hasTextPanel = true;
    auto selection = views.make();
    // An axis's "::label" goes to the axis title panel, which receives the axis item itself, while
    // "::line" on the same axis goes to the general element panel with its type and full id.
    selection.outlineDidSelect("y-axis::label");
    EXPECT_EQ(views.inspector, "axis title of y-axis");
    selection.outlineDidSelect("y-axis::line");
    EXPECT_EQ(views.inspector, "axis-part y-axis::line");
}

TEST(ExplorationElementSelection, ASelectionConcernsItsAnnotationOnly)
{
    EXPECT_TRUE(ExplorationElementSelection::selectionConcernsAnnotation("n1", "n1"));
    EXPECT_TRUE(ExplorationElementSelection::selectionConcernsAnnotation("n1::label", "n1"));
    EXPECT_TRUE(ExplorationElementSelection::selectionConcernsAnnotation("n1::comp::top", "n1"));
    // "n10" begins with "n1" but is another annotation. A plain prefix test would match it; the id
    // must be equal or be followed by "::".
    EXPECT_FALSE(ExplorationElementSelection::selectionConcernsAnnotation("n10", "n1"));
    EXPECT_FALSE(ExplorationElementSelection::selectionConcernsAnnotation("n10::label", "n1"));
}

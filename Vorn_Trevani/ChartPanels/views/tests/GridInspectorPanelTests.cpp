// The grid panel over a fake page: the default grid of an axis without
// one, previews while typing, one named undo step per finished edit, and
// ids that name no axis.

#include "ItemPanelPage.h"

#include "VornTrevani/ChartPanelsViews/GridInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

namespace vorn::panels {
namespace {

using namespace chart;

// Fixture with three axes: a bottom one without a grid, a left one with a red dashed grid, and a
// second left one without a grid. Together they cover the default grid, an existing grid and two
// axes sharing an edge.
class GridPanel : public test::ItemPanelTest<GridInspectorPanel> {
protected:
    GridPanel()
    {
        Chart chart;
        chart.items.emplace_back(AxisItem("x", AxisEdge::bottom, ScaleType::linear));
        AxisItem left("y", AxisEdge::left, ScaleType::linear);
        left.grid = Grid {Color::srgb(1, 0, 0), 2, {5, 3, 1}, {}};
        chart.items.emplace_back(left);
        AxisItem secondLeft("y2", AxisEdge::left, ScaleType::linear);
        chart.items.emplace_back(secondLeft);
        page.live = chart;
        // A reload configures the panel again for the id shown last, so the controls are read
        // afresh from the stored chart.
        page.reload = [this] { panel.configure(shownId); };
        showSections(400);
    }
    // The id is stored before the panel is configured, so a later reload returns to the same grid.
    void show(const std::string& id)
    {
        shownId = id;
        panel.configure(id);
    }
    std::string shownId;
};

// The panel read and keyed as a person meets it, showing an axis's grid:
// human names on what takes the keyboard, no key bound twice or kept by the
// desktop.
TEST_F(GridPanel, IsWalkedShowingAGrid)
{
    show("grid-left");
    EXPECT_EQ(vorn::test::controlsWithoutHumanNames({&window}), QStringList());
    EXPECT_EQ(vorn::test::shortcutsBoundTwice(&window), QStringList());
    EXPECT_EQ(vorn::test::shortcutsTheDesktopKeeps(&window), QStringList());
}

TEST_F(GridPanel, AnAxisWithoutAGridShowsTheDefaultAndItsFirstEditGivesItOne)
{
    ASSERT_EQ(panel.sections().size(), 1u);
    EXPECT_EQ(panel.sections()[0]->title(), "Stroke");
    EXPECT_FALSE(panel.sections()[0]->allowsCollapsing());
    show("grid-bottom");
    // Black at 8 percent, width 1 and no dash are what the panel shows for an axis that has no
    // grid; showing them does not give the axis one.
    EXPECT_EQ(panel.colorWell()->value(), Color::srgb(0, 0, 0, 0.08));
    EXPECT_EQ(panel.widthInput()->value(), 1);
    EXPECT_EQ(panel.dashInput()->value(), 0);
    EXPECT_EQ(panel.gapInput()->value(), 0);

    type(panel.widthInput(), QStringLiteral("2"));
    EXPECT_FALSE(page.pushes.empty()) << "typing previews";
    EXPECT_TRUE(page.commits.empty());
    // The chrome stays hidden from the first keystroke until Return ends the edit.
    EXPECT_TRUE(page.chromeSuppressed);
    QTest::keyClick(panel.widthInput()->inputTextField(), Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Grid Width");
    // The first edit stores a whole grid: the typed width 2 together with the default color that
    // was on show.
    EXPECT_EQ(page.item<AxisItem>("x").grid, (Grid {Color::srgb(0, 0, 0, 0.08), 2, {}, {}}));
    EXPECT_FALSE(page.chromeSuppressed);
}

TEST_F(GridPanel, DashAndGapWriteTheWholePatternOfTheFirstAxisAtTheEdge)
{
    show("grid-left");
    EXPECT_EQ(panel.colorWell()->value(), Color::srgb(1, 0, 0));
    EXPECT_EQ(panel.dashInput()->value(), 5) << "the first two of three entries";
    EXPECT_EQ(panel.gapInput()->value(), 3);
    typeAndReturn(panel.gapInput(), QStringLiteral("0"));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Grid Dash");
    // The pattern is written anew from the two inputs, so {5, 3, 1} with its gap set to 0 becomes
    // {5, 0} and the third entry is gone.
    EXPECT_EQ(page.item<AxisItem>("y").grid->dashArray, (std::vector<double> {5, 0}));
    EXPECT_FALSE(page.item<AxisItem>("y2").grid) << "only the first axis at the edge";
    typeAndReturn(panel.dashInput(), QStringLiteral("0"));
    // With dash and gap both 0 the pattern is stored empty, not as {0, 0}.
    EXPECT_TRUE(page.item<AxisItem>("y").grid->dashArray.empty());

    Q_EMIT panel.colorWell()->colorEdited(Color::srgb(0, 0, 1));
    EXPECT_EQ(page.commits.size(), 2u) << "a drag records nothing";
    Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(0, 0, 1));
    EXPECT_EQ(page.commits.back().name, "Change Grid Color");

    // Each edge keeps its own grid; the controls follow the last shown.
    show("grid-bottom");
    EXPECT_EQ(panel.colorWell()->value(), Color::srgb(0, 0, 0, 0.08));
    EXPECT_EQ(page.item<AxisItem>("y").grid->color, Color::srgb(0, 0, 1));
}

TEST_F(GridPanel, AnEdgeOfNoAxisShowsTheDefaultAndOtherIdsChangeNothing)
{
    show("grid-left");
    // Called on the panel directly, not through show(), so the fixture's stored id stays at the
    // left grid.
    panel.configure("x::ticks");
    EXPECT_EQ(panel.edge(), AxisEdge::left) << "not a grid id: the panel stays";
    EXPECT_EQ(panel.colorWell()->value(), Color::srgb(1, 0, 0));

    // The first id names no edge, the second an edge where the chart has no axis. Both show the
    // default grid, and an edit finds no axis to write to, so it must neither preview nor commit.
    for (const char* id : {"grid-middle", "grid-top"}) {
        show(id);
        EXPECT_EQ(panel.colorWell()->value(), Color::srgb(0, 0, 0, 0.08)) << id;
        EXPECT_EQ(panel.widthInput()->value(), 1) << id;
        typeAndReturn(panel.widthInput(), QStringLiteral("4"));
        Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(0, 1, 0));
        EXPECT_TRUE(page.commits.empty()) << id;
        EXPECT_TRUE(page.pushes.empty()) << id;
    }
}

} // namespace
} // namespace vorn::panels

// The legend panel over a fake page: the rows each commit one named step,
// the colours preview, and the anchor already shown records nothing.

#include "AnchoringPage.h"
#include "ItemPanelPage.h"

#include "VornTrevani/ChartPanelsViews/LegendItemInspectorPanel.h"

#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace vorn::panels {
namespace {

using namespace chart;

// The fixture starts from an absolutely placed legend with no title, background or border set.
// After each commit the reload passes the stored legend to the panel again, so a test can chain
// several edits and read both the controls and the chart in between.
class LegendPanel : public test::ItemPanelTest<LegendItemInspectorPanel> {
protected:
    LegendPanel()
    {
        Chart chart;
        LegendItem legend("legend-1", LegendSource {"bars"});
        // An absolute position has no anchor of its own, which is what separates the anchor the
        // grid shows from one that is stored.
        legend.position = ItemPosition::absolute(30, 40);
        chart.items.emplace_back(legend);
        page.live = chart;
        page.reload = [this] { panel.refresh(page.live->items.front()); };
        // This sets the delegate and shows the window before the first refresh, so the visibility
        // checks in the tests see widgets that are really on screen.
        showSections(900);
        panel.refresh(page.live->items.front());
    }
    const LegendItem& legend() const { return page.item<LegendItem>("legend-1"); }
    // A click on the anchor grid's cell (column, row).
    void clickAnchor(int column, int row)
    {
        auto* grid = panel.anchorControl();
        // Columns and rows run from 0 to 2. For a grid 91 pixels wide the x values are 0, 45 and
        // 90; using width − 1 keeps the last one inside the widget.
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier,
            QPoint(column * (grid->width() - 1) / 2, row * (grid->height() - 1) / 2));
    }
};

// This test builds its own page instead of using the fixture, because here the page takes over
// anchoring and the panel has to pass the pick on.
TEST(LegendPanelOnADrawnChart, TheAnchorIsLeftToThePageThatKeepsTheLegendInPlace)
{
    test::AnchoringPage<test::FakePage> page;
    Chart chart;
    LegendItem placed("legend-1", LegendSource {"bars"});
    // The legend is already pinned top right, so the click on another corner is a real change and
    // not a repeat of the stored anchor.
    placed.position = ItemPosition::relative(Anchor::topRight, -16, 16);
    chart.items.emplace_back(placed);
    page.live = chart;
    LegendItemInspectorPanel panel;
    QWidget window;
    test::showOverPage(panel, page, window, 900);

    auto* grid = panel.anchorControl();
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, QPoint(0, grid->height() - 1)); // bottom left
    // The page receives the legend's id and the picked anchor, and works out the position itself.
    EXPECT_EQ(page.anchored, (std::vector<std::pair<std::string, Anchor>> {{"legend-1", Anchor::bottomLeft}}));
    EXPECT_TRUE(page.commits.empty()) << "not moved to the corner's inset by the panel";
    EXPECT_EQ(grid->value(), Anchor::topRight) << "the page recorded nothing: the grid shows the legend's anchor";
}

TEST_F(LegendPanel, AnchorOfAnAbsoluteLegendAndTheSameAnchorAgain)
{
    std::vector<QString> titles;
    for (auto* section : panel.sections())
        titles.push_back(section->title());
    EXPECT_EQ(titles, (std::vector<QString> {"Legend", "Position", "Frame"}));
    EXPECT_EQ(panel.anchorControl()->value(), Anchor::topRight) << "an absolute legend shows top right";

    // The grid already shows top right, yet this click commits: the comparison is with the stored
    // position, which is still absolute.
    clickAnchor(2, 0);
    ASSERT_EQ(page.commits.size(), 1u) << "picking it pins the legend there";
    EXPECT_EQ(page.commits[0].name, "Change Anchor");
    EXPECT_EQ(legend().position, ItemPosition::relative(Anchor::topRight, -16, 16));
    // Now the stored position is relative to top right, so the same click finds nothing to change.
    clickAnchor(2, 0);
    EXPECT_EQ(page.commits.size(), 1u) << "the anchor it has records nothing";
    clickAnchor(0, 2);
    ASSERT_EQ(page.commits.size(), 2u);
    // The inset points inward from each corner, so the signs flip between top right (−16, 16) and
    // bottom left (16, −16).
    EXPECT_EQ(legend().position, ItemPosition::relative(Anchor::bottomLeft, 16, -16));
    EXPECT_EQ(panel.anchorControl()->value(), Anchor::bottomLeft);
}

TEST_F(LegendPanel, TheAnchorByKeysRecordsOneStepPerMove)
{
    auto* grid = panel.anchorControl();
    panel.maxEntriesInput()->inputTextField()->setFocus();
    // The limit of ten turns a broken tab order into a failed check instead of an endless loop.
    for (int tab = 0; tab < 10 && QApplication::focusWidget() != grid; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid) << "Tab reaches the anchor grid";
    EXPECT_EQ(grid->value(), Anchor::topRight);

    QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Anchor");
    EXPECT_EQ(legendAnchor(legend()), Anchor::top);
    // From top, Down goes to the centre and Right goes on to the right edge: two more moves, two
    // more commits.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(page.commits.size(), 3u) << "one step per move";
    EXPECT_EQ(legendAnchor(legend()), Anchor::right);
    EXPECT_EQ(grid->value(), Anchor::right);
    // The right column is the last one, so Right has nowhere to go, and Space picks the anchor
    // that is already stored.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(page.commits.size(), 3u) << "past the edge, and the anchor it has, record nothing";
}

TEST_F(LegendPanel, LayoutOrderAndEntryLimit)
{
    panel.layoutSegment()->segment(1)->click();
    EXPECT_EQ(legend().orientation, LegendOrientation::horizontal);
    EXPECT_EQ(page.commits.back().name, "Change Legend Layout");
    QComboBox* order = panel.orderPopUp();
    order->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test has
    // to emit it for the panel to react.
    Q_EMIT order->activated(1);
    EXPECT_EQ(legend().entryOrder, LegendEntryOrder::reversed);
    EXPECT_EQ(page.commits.back().name, "Change Legend Order");
    // A fraction is cut off, not rounded: 7.9 becomes 7.
    typeAndReturn(panel.maxEntriesInput(), QStringLiteral("7.9"));
    EXPECT_EQ(legend().maxEntries, 7);
    EXPECT_EQ(page.commits.back().name, "Change Max Entries");
    EXPECT_EQ(page.commits.size(), 3u);
}

TEST_F(LegendPanel, FrameTogglesShowTheirColourAndColoursPreviewUntilCommitted)
{
    // The legend has no background colour yet, and the colour row depends on there being one.
    EXPECT_FALSE(panel.fillColorBlock()->isVisible());
    panel.backgroundToggle()->checkbox()->click();
    EXPECT_EQ(page.commits.back().name, "Toggle Legend Background");
    EXPECT_EQ(legend().style.backgroundColor, Color::srgb(1, 1, 1, 0.9));
    EXPECT_TRUE(panel.fillColorBlock()->isVisible()) << "the page's refresh shows the row";

    Q_EMIT panel.fillColorWell()->colorEdited(Color::srgb(0, 0, 1));
    // A colour preview is pushed as a whole chart, unlike a commit; the one commit counted below
    // is still the toggle's.
    EXPECT_EQ(page.pushes.size(), 1u);
    EXPECT_EQ(page.commits.size(), 1u) << "a drag records nothing";
    EXPECT_EQ(page.pushes[0].items[0].as<LegendItem>()->style.backgroundColor, Color::srgb(0, 0, 1));
    Q_EMIT panel.fillColorWell()->colorCommitted(Color::srgb(0, 0, 1));
    EXPECT_EQ(page.commits.back().name, "Change Legend Background");

    panel.backgroundToggle()->checkbox()->click();
    // Switching off clears the optional colour itself, so the blue committed above is gone and
    // cannot return with the next toggle.
    EXPECT_FALSE(legend().style.backgroundColor);
    EXPECT_FALSE(panel.fillColorBlock()->isVisible());
    panel.backgroundToggle()->checkbox()->click();
    EXPECT_EQ(legend().style.backgroundColor, Color::srgb(1, 1, 1, 0.9)) << "the default, not the colour before";

    panel.borderToggle()->checkbox()->click();
    EXPECT_EQ(legend().style.borderColor, Color::srgb(0, 0, 0, 0.15));
    typeAndReturn(panel.cornerRadiusInput(), QStringLiteral("40"));
    // The radius is limited to 32, so the typed 40 is stored as 32.
    EXPECT_EQ(legend().style.cornerRadius, 32);
    typeAndReturn(panel.paddingInput(), QStringLiteral("10"));
    EXPECT_EQ(page.commits.back().name, "Change Padding");
}

TEST_F(LegendPanel, ADeletedLegendMakesEveryControlInert)
{
    // The panel is not refreshed after this, so its controls still show the legend and can be
    // used. Each edit then has to find the legend in the live chart, fails to, and must send
    // neither a commit nor a preview.
    page.live->items.clear();
    panel.backgroundToggle()->checkbox()->click();
    typeAndReturn(panel.paddingInput(), QStringLiteral("10"));
    clickAnchor(0, 0);
    Q_EMIT panel.fillColorWell()->colorEdited(Color::srgb(0, 0, 1));
    EXPECT_TRUE(page.commits.empty());
    EXPECT_TRUE(page.pushes.empty());
}

} // namespace
} // namespace vorn::panels

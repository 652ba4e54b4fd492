// The rectangle panel over a fake page: what a drag, keystroke and end of
// edit of each control send, and the border a rectangle without one gets.

#include "ItemPanelPage.h"

#include "VornTrevani/ChartPanelsViews/RectItemInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/Controls/SystemColors.h"

namespace vorn::panels {
namespace {

using namespace chart;

// Follows edits of one rectangle from the panel's controls to the page, and back from the page's
// live chart into the controls. The rectangle starts with no fill, no border, square corners and
// full opacity, so that each first edit has to create what it changes. The page's reload hook
// refreshes the panel from the first live item. Some edits preview as patches that name a property
// and others as the whole item, and each commit records whether it carried a patch.
class RectPanel : public test::ItemPanelTest<RectItemInspectorPanel> {
protected:
    RectPanel()
    {
        Chart chart;
        chart.items.emplace_back(RectItem("r", ItemPosition::absolute(10, 10),
            MarkStyle(FillStyle::none(), std::nullopt, CornerRadii::zero(), std::nullopt, 1)));
        page.live = chart;
        // Reads the first item of the live chart, so it may run only while the chart has one.
        page.reload = [this] { panel.refresh(page.live->items.front()); };
        showSections(900);
        panel.refresh(page.live->items.front());
    }
    // Looks the rectangle up in the page at each call, so checks made after a commit see the
    // committed style.
    const RectItem& rect() const { return page.item<RectItem>("r"); }
};

TEST_F(RectPanel, SectionsAndAFillOfNoneShownAsAClearColour)
{
    std::vector<QString> titles;
    for (auto* section : panel.sections())
        titles.push_back(section->title());
    EXPECT_EQ(titles, (std::vector<QString> {"Fills", "Opacity", "Border", "Corners"}));
    // The colour input needs some colour to show even without a fill; an alpha of 0 stands for
    // none.
    EXPECT_EQ(panel.fillSection()->colorInput()->value(), Color::srgb(0, 0, 0, 0));
    EXPECT_EQ(panel.borderColorWell()->value(), systemColors::gray);
    // With no stroke stored, the controls show the grey that a first border would get, and a width
    // of 0.
    EXPECT_EQ(panel.borderWidthInput()->value(), 0);
}

TEST_F(RectPanel, EachControlPreviewsThenCommitsOneNamedStep)
{
    // Opacity: each key step previews a patch; the end of the edit commits.
    QSlider* slider = panel.opacitySlider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(page.patches, (std::vector<std::string> {"opacity"}));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Opacity");
    EXPECT_TRUE(page.commits[0].hasPatch);
    // The slider counts in percent and the style holds a fraction, so a slider at 90 would be
    // stored as 0.9. The expected value is taken from the slider, which leaves its page step free
    // to change.
    EXPECT_NEAR(rect().style.opacity(), double(slider->value()) / 100, 1e-9);

    // Border width typed: nothing until the field commits; a rectangle
    // without a border gets a grey one of that width.
    type(panel.borderWidthInput(), QStringLiteral("3"));
    // Still the single opacity commit: typing the width has recorded nothing yet.
    EXPECT_EQ(page.commits.size(), 1u);
    QTest::keyClick(panel.borderWidthInput()->inputTextField(), Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_EQ(page.commits[1].name, "Change Border Width");
    EXPECT_EQ(rect().style.stroke(), StrokeStyle(systemColors::gray, 3));

    // The signal is emitted directly, standing in for a colour chosen in the well. The border
    // already has width 3 from the step above, which the colour change has to carry over.
    Q_EMIT panel.borderColorWell()->colorCommitted(Color::srgb(1, 0, 0));
    EXPECT_EQ(page.commits.back().name, "Change Border Color");
    EXPECT_EQ(rect().style.stroke(), StrokeStyle(Color::srgb(1, 0, 0), 3)) << "the width stays";

    // Corners: typing previews the whole item, the end commits.
    const size_t pushes = page.pushes.size();
    typeAndReturn(panel.cornerControl()->uniformInput(), QStringLiteral("6"));
    EXPECT_GT(page.pushes.size(), pushes);
    EXPECT_EQ(page.commits.back().name, "Change Corners");
    // The commit agrees with the previews: a corner change carries no patch.
    EXPECT_FALSE(page.commits.back().hasPatch);
    EXPECT_EQ(rect().style.cornerRadius(), CornerRadii::uniform(6));
}

TEST_F(RectPanel, ASolidColourTypedCommitsAFillWithItsPatch)
{
    typeAndReturn(panel.fillSection()->opacityInput(), QStringLiteral("50"));
    // Checks which property the patches name, not how many there are.
    for (const auto& property : page.patches)
        EXPECT_EQ(property, "fill");
    ASSERT_FALSE(page.commits.empty());
    EXPECT_EQ(page.commits.back().name, "Change Fill");
    EXPECT_TRUE(page.commits.back().hasPatch);
    // Gives null when the fill holds any other kind, so a fill still set to none fails here and is
    // not read as a colour.
    const auto* solid = std::get_if<FillStyle::Solid>(&rect().style.fill().value);
    ASSERT_TRUE(solid) << "a clear fill made solid";
    // Typing 50 percent sets the alpha to 0.5, replacing the 0 of the clear colour.
    EXPECT_NEAR(solid->color.alpha, 0.5, 1e-9);
}

TEST_F(RectPanel, AnotherItemLeavesThePanelAndADeletedOneMakesEditsInert)
{
    // An axis is not a rectangle, so the panel ignores it and goes on editing "r".
    panel.refresh(AxisItem("x", AxisEdge::bottom, ScaleType::linear));
    EXPECT_EQ(panel.itemId(), "r");
    // The panel still holds the id "r", but the live chart no longer has that item. Edits have to
    // look the item up and do nothing when it is gone.
    page.live->items.clear();
    typeAndReturn(panel.borderWidthInput(), QStringLiteral("4"));
    Q_EMIT panel.borderColorWell()->colorCommitted(Color::srgb(1, 0, 0));
    EXPECT_TRUE(page.commits.empty());
}

} // namespace
} // namespace vorn::panels

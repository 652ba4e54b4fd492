// The area panel over a fake page: its four sections, an outline given by a
// width, and a gradient fill committed without a patch.

#include "FakePanelPage.h"

#include "VornTrevani/ChartPanelsViews/AreaMarkInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QToolButton>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

class AreaPanel : public test::PanelTest<AreaMarkInspectorPanel, AreaMark> {
protected:
    AreaPanel()
    {
        // Only the two channels are bound and no outline is set, the starting state that the width
        // test needs. The mark is loaded first because the refresh below takes it from the live
        // chart.
        load(AreaMark("area", ChannelBinding::field("day"), ChannelBinding::field("price")));
        showSections(1100);
        panel.refresh(page.live->items.front());
    }
    const AreaMark& area() const { return mark(); }
};

// A width alone has no colour to draw with, so the one commit has to bring a black stroke along
// with the 2. It is still named after the width the user typed.
TEST_F(AreaPanel, AWidthGivesAnOutlinelessAreaABlackOutline)
{
    const auto sections = panel.sections();
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0]->title(), "Stroke");
    EXPECT_EQ(sections[1]->title(), "Fills");
    EXPECT_EQ(sections[2]->title(), "Opacity");
    EXPECT_EQ(sections[3]->title(), "Curve");
    QLineEdit* field = panel.constWidthInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("2"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Stroke Width");
    // The page gets the changed mark with no patch beside it.
    EXPECT_FALSE(page.commits[0].hasPatch);
    EXPECT_EQ(area().stroke, ColorBinding::constant(Color::srgb(0, 0, 0)));
    EXPECT_EQ(area().strokeWidth, 2);
}

// Choosing the type of fill is a whole edit: it commits at once with no preview before it.
TEST_F(AreaPanel, ChoosingGradientCommitsTheFillWithoutAPatch)
{
    // Segment 1 is the gradient, as the check after the click confirms.
    auto* fill = panel.fillChannel()->constantEditor();
    QTest::mouseClick(fill->fillTypeSegment()->segment(1), Qt::LeftButton);
    ASSERT_TRUE(fill->isGradient());
    EXPECT_TRUE(page.patches.empty());
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Fill");
    EXPECT_FALSE(page.commits[0].hasPatch);
    EXPECT_TRUE(std::holds_alternative<ColorBinding::Gradient>(area().fill.binding));
}

} // namespace
} // namespace vorn::panels

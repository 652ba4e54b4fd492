// The cell panel over a fake page: fills shown by whole cells, the opacity
// and corners, each edit one named undo step.

#include "FakePanelPage.h"

#include "VornTrevani/ChartPanelsViews/CellMarkInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

// Fixture with one cell mark whose x and y come from fields. cell() reads the page's live chart,
// and a commit replaces the item there, so after an edit it returns the committed mark.
class CellPanel : public test::PanelTest<CellMarkInspectorPanel, CellMark> {
protected:
    CellPanel()
    {
        // The live chart must be filled first, because refresh() is handed its first item.
        load(CellMark("cells", ChannelBinding::field("x"), ChannelBinding::field("y")));
        showSections(900);
        panel.refresh(page.live->items.front());
    }
    const CellMark& cell() const { return mark(); }
};

TEST_F(CellPanel, FillPreviewsWholeCellsAndCommitsWithoutAPatch)
{
    const auto sections = panel.sections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0]->title(), "Fills");
    EXPECT_EQ(sections[2]->title(), "Corners");
    QLineEdit* field = panel.fillChannel()->constantEditor()->opacityInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("40"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(page.patches.empty()) << "a cell's fill is drawn whole";
    ASSERT_FALSE(page.pushes.empty());
    // The commit has already put its item into the live chart, so this compares the last previewed
    // mark with the stored one.
    EXPECT_EQ(page.pushes.back().items.front(), page.live->items.front()) << "the commit stores what was drawn last";
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Fill");
    EXPECT_FALSE(page.commits[0].hasPatch);
}

TEST_F(CellPanel, OpacitySliderReleaseCommitsOnce)
{
    auto* slider = panel.opacityChannel()->slider();
    // The drag starts 3 pixels from the right end and stops at a quarter of the width, which puts
    // the value below 0.5. The third move already lands on the release point, and the moves must
    // not add commits of their own.
    const QPoint from(slider->width() - 3, slider->height() / 2);
    const QPoint to(slider->width() / 4, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 3; ++i)
        QTest::mouseMove(slider, from + (to - from) * i / 3);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Opacity");
    EXPECT_LT(std::get<NumberBinding::Constant>(cell().opacity.binding).value, 0.5);
    // Chrome hidden during the drag has to be back once the slider is released.
    EXPECT_FALSE(page.chromeSuppressed);
}

} // namespace
} // namespace vorn::panels

// The point panel over a fake page: the Size input and its bound range, the
// shape pop-up, each edit one named undo step.

#include "FakePanelPage.h"

#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"
#include "VornTrevani/ChartPanelsViews/PointMarkInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

// Checks the point panel's marker controls against a fake page that records patches and commits.
// The fixture stores a point mark with x and y bound to columns and shows it through refresh. Size
// and shape can each be a constant or bound to a column, and the binding decides which controls
// are visible and what they show. A test that swaps the mark loads it into the page and then
// refreshes the panel, in that order.
class PointPanel : public test::PanelTest<PointMarkInspectorPanel, PointMark> {
protected:
    PointPanel()
    {
        load(PointMark("points", ChannelBinding::field("x"), ChannelBinding::field("y")));
        showSections(1000);
        panel.refresh(page.live->items.front());
    }
    const PointMark& point() const { return mark(); }
};

TEST_F(PointPanel, TypedSizePreviewsEachKeyAndCommitsOnce)
{
    const auto sections = panel.sections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[2]->title(), "Marker");
    EXPECT_EQ(panel.sizeInput()->value(), 36);
    typeAndReturn(panel.sizeInput(), QStringLiteral("12"));
    // The two digits and the Return lead to three size patches but a single commit, so undo goes
    // from 12 straight back to 36.
    EXPECT_EQ(page.patches, (std::vector<std::string> {"markerSize", "markerSize", "markerSize"}));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Marker Size");
    EXPECT_EQ(point().markerSize, NumberBinding::constant(12));
}

TEST_F(PointPanel, ShapePickedCommitsAndTheShownShapeRecordsNothing)
{
    QComboBox* popUp = panel.shapePopUp();
    EXPECT_EQ(popUp->currentText(), "Circle");
    popUp->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it by hand. Index 0 is the circle already shown, and choosing it again must
    // leave the history alone.
    Q_EMIT popUp->activated(0);
    EXPECT_TRUE(page.commits.empty());
    popUp->setCurrentIndex(4);
    Q_EMIT popUp->activated(4);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Marker Shape");
    EXPECT_EQ(point().shape, ShapeBinding::constant(PointShape::cross));

    // A shape bound to a column shows its range's first shape.
    PointMark bound("points", ChannelBinding::field("x"), ChannelBinding::field("y"));
    // "a" maps to the diamond and "b" to the cross. One pop-up cannot show both, so it shows the
    // first, the diamond.
    bound.shape = ShapeBinding::field("kind", {"a", "b"}, {PointShape::diamond, PointShape::cross});
    load(bound);
    panel.refresh(page.live->items.front());
    EXPECT_EQ(popUp->currentText(), "Diamond");
}

TEST_F(PointPanel, BoundSizeTitlesItsRangeWithTheSizeLabelAndCommitsIt)
{
    PointMark bound("points", ChannelBinding::field("x"), ChannelBinding::field("y"));
    bound.markerSize = NumberBinding::field("price", 4, 20);
    load(bound);
    panel.refresh(page.live->items.front());
    // A bound size has no single value to type, so the input gives way to the minimum and maximum
    // of the range.
    EXPECT_FALSE(panel.sizeInput()->isVisible());
    auto* range = panel.dataBackedSizeSection();
    ASSERT_TRUE(range->isVisible());
    // The range's Minimum and Maximum read as the marker's size: the row's
    // label stays above them, in the rows' small type.
    ASSERT_TRUE(panel.sizeLabel()->isVisible());
    // Both edges are mapped into the last section's coordinates, as widgets with different parents
    // have positions that cannot be compared directly. The label's bottom must not lie below the
    // range's top.
    EXPECT_LE(panel.sizeLabel()->mapTo(panel.sections().back(), QPoint(0, panel.sizeLabel()->height())).y(),
        range->mapTo(panel.sections().back(), QPoint(0, 0)).y());
    EXPECT_EQ(panel.sizeLabel()->font().pointSizeF(), 11);
    EXPECT_EQ(range->columnLabel()->text(), "price");
    EXPECT_EQ(range->minimumInput()->value(), 4);
    EXPECT_EQ(range->maximumInput()->value(), 20);

    // 25 is above the maximum of 20, so the minimum stops there and the range becomes 20 to 20.
    // Without that limit it would be stored upside down, from 25 to 20.
    typeAndReturn(range->minimumInput(), QStringLiteral("25"));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Size Range");
    EXPECT_EQ(point().markerSize, NumberBinding::field("price", 20, 20));
}

} // namespace
} // namespace vorn::panels

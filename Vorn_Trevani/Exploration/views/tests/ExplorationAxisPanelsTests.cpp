// The inspector host shows an axis in the axis item panel, its line and
// ticks in the axis part panel; its title is left to the text panel, and a
// part of no axis shows nothing.

#include "ChartOnlyPage.h"
#include "ChartStructureFixtures.h"

#include "VornTrevani/ChartPanelsViews/AxisItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisPartInspectorPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

TEST(ExplorationInspector, AxesAndTheirLineAndTicksHaveTheirPanels)
{
    test::ChartOnlyPage page;
    page.live = test::structureChart();
    ExplorationInspectorView inspector;
    inspector.setPanelDelegate(&page);
    inspector.show();

    const ChartItem* yAxis = nullptr;
    for (const ChartItem& item : page.live->items)
        if (item.id() == "y-axis")
            yAxis = &item;
    ASSERT_TRUE(yAxis);
    ASSERT_TRUE(inspector.showItemPanel(*yAxis));
    auto* axisPanel = qobject_cast<panels::AxisItemInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(axisPanel);
    EXPECT_EQ(axisPanel->itemId(), "y-axis");
    EXPECT_FALSE(inspector.emptyStateLabel()->isVisible());

    ASSERT_TRUE(inspector.showElementPanel("axis-part", "y-axis::ticks"));
    auto* partPanel = qobject_cast<panels::AxisPartInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(partPanel);
    EXPECT_EQ(partPanel->axisId(), "y-axis");
    EXPECT_EQ(partPanel->part(), panels::ElementPart::ticks);
    ASSERT_TRUE(inspector.showElementPanel("axis-part", "x-axis::line"));
    EXPECT_EQ(partPanel->axisId(), "x-axis");
    EXPECT_EQ(inspector.currentPanel(), partPanel) << "one panel for every axis part";

    for (const char* id : {"y-axis::label", "legend::line", "nothing::ticks", "y-axis::grid"})
        EXPECT_FALSE(inspector.showElementPanel("axis-part", id)) << id;
}

} // namespace
} // namespace vorn

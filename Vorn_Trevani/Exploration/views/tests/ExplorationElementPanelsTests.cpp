// The inspector host picks the panel of a selected legend, rectangle, grid
// or legend part by the element's id and the chart's items; an id that
// names no such element shows no panel.

#include "ChartOnlyPage.h"
#include "ChartStructureFixtures.h"

#include "VornTrevani/ChartPanelsViews/GridInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/RectItemInspectorPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

TEST(ExplorationInspector, LegendsRectanglesGridsAndLegendPartsHaveTheirPanels)
{
    test::ChartOnlyPage page;
    page.live = test::structureChart();
    page.live->items.emplace_back(RectItem("rect", ItemPosition::absolute(0, 0),
        MarkStyle(FillStyle::none(), std::nullopt, CornerRadii::zero(), std::nullopt, 1)));
    ExplorationInspectorView inspector;
    inspector.setPanelDelegate(&page);
    inspector.show();

    auto find = [&](const std::string& id) -> const ChartItem& {
        for (const ChartItem& item : page.live->items)
            if (item.id() == id)
                return item;
        throw std::logic_error(id);
    };
    ASSERT_TRUE(inspector.showItemPanel(find("legend")));
    auto* legend = qobject_cast<panels::LegendItemInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->itemId(), "legend");
    EXPECT_FALSE(inspector.emptyStateLabel()->isVisible());

    ASSERT_TRUE(inspector.showItemPanel(find("rect")));
    auto* rect = qobject_cast<panels::RectItemInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->itemId(), "rect");

    ASSERT_TRUE(inspector.showElementPanel("grid", "grid-left"));
    auto* grid = qobject_cast<panels::GridInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->edge(), AxisEdge::left);
    ASSERT_TRUE(inspector.showElementPanel("grid", "grid-middle")) << "shown, with the default grid";
    EXPECT_EQ(grid->edge(), std::nullopt);

    ASSERT_TRUE(inspector.showElementPanel("legend-part", "legend::gradient"));
    auto* part = qobject_cast<panels::LegendPartInspectorPanel*>(inspector.currentPanel());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->part(), panels::ElementPart::gradient);
    EXPECT_EQ(part->primarySection()->title(), "Gradient Bar");

    // The page's type does not decide: the id and the chart do.
    ASSERT_TRUE(inspector.showElementPanel("legend-part", "bar::labels"));
    EXPECT_TRUE(qobject_cast<panels::MarkLabelsInspectorPanel*>(inspector.currentPanel())) << "a mark's labels";
    for (const char* id : {"legend::Title", "x-axis::title", "nothing::title", "legend::title::x", "::title", ""})
        EXPECT_FALSE(inspector.showElementPanel("legend-part", id)) << id;
}

} // namespace
} // namespace vorn

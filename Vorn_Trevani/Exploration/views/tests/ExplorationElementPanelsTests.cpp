// The inspector host picks the panel of a selected legend, rectangle, grid
// or legend part by the element's id and the chart's items; an id that
// names no such element shows no panel.

#include "ChartOnlyPage.h"
#include "ChartStructureFixtures.h"

#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"
#include "VornTrevani/ChartPanelsViews/GridInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/RectItemInspectorPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

TEST(ExplorationInspector, StartsReadingTheFontFamiliesWhenCreated)
{
    // No panel exists yet (each is made on its first selection): only the
    // inspector itself can have asked for the list.
    ExplorationInspectorView inspector;
    EXPECT_TRUE(inspector::fontFamilyNamesRequested());
}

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

// The header stands 10 below the top and 12 in from the sides, a hairline
// 10 under it. While a query preview shows, the lock covers the header and
// the panels; the shelves lie above it, so with them shown it covers the
// header alone and the shelves still take clicks.
TEST(ExplorationInspector, APreviewLocksTheHeaderAndThePanelsButNotTheShelves)
{
    ExplorationInspectorView inspector;
    inspector.resize(280, 500);
    auto* header = new QPushButton(QStringLiteral("Add Chart"));
    inspector.headerLayout()->addWidget(header);
    auto* shelves = new QWidget;
    auto* shelf = new QPushButton(QStringLiteral("X Axis"), shelves);
    (new QVBoxLayout(shelves))->addWidget(shelf);
    inspector.setOverrideWidget(shelves);
    inspector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
    QApplication::processEvents();

    const QRect headerAt(header->mapTo(&inspector, QPoint(0, 0)), header->size());
    EXPECT_EQ(headerAt.top(), 10);
    EXPECT_EQ(headerAt.left(), 12);
    EXPECT_EQ(inspector.width() - headerAt.right() - 1, 12);
    QFrame* separator = inspector.headerSeparator();
    ASSERT_TRUE(separator && separator->isVisible());
    EXPECT_EQ(separator->height(), 1);
    EXPECT_EQ(separator->width(), inspector.width());
    EXPECT_EQ(separator->geometry().top() - headerAt.bottom() - 1, 10);

    inspector.setPreviewLocked(true);
    ASSERT_TRUE(inspector.isPreviewLocked());
    const QPoint shelfMiddle = shelf->mapTo(&inspector, shelf->rect().center());
    const QWidget* underShelf = inspector.childAt(shelfMiddle);
    EXPECT_TRUE(underShelf == shelf || shelf->isAncestorOf(underShelf)) << "the shelves lie above the lock";
    const QWidget* underHeader = inspector.childAt(headerAt.center());
    EXPECT_TRUE(underHeader == inspector.previewLock() || inspector.previewLock()->isAncestorOf(underHeader))
        << "the header is covered";
    EXPECT_LE(inspector.previewLock()->geometry().bottom(), separator->geometry().bottom());

    // The panels (Structure) are covered whole.
    inspector.setOverrideWidget(nullptr);
    QApplication::processEvents();
    const QWidget* underBody = inspector.childAt(QPoint(inspector.width() / 2, inspector.height() - 40));
    EXPECT_TRUE(underBody == inspector.previewLock() || inspector.previewLock()->isAncestorOf(underBody));
    inspector.setOverrideWidget(shelves);
    inspector.setPreviewLocked(false);
    EXPECT_FALSE(inspector.previewLock()->isVisible());
}

} // namespace
} // namespace vorn

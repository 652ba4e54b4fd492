// Where the user works when they ask the assistant: the selected tab's
// frame or exploration, else the document's one frame, else nothing.

#include "DocumentTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/IntelligencePanel/IntelligenceRouteContext.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

struct Charted {
    RecordingEnvironment environment;
    Document document{environment.services(), DocumentFeatures{{DataChart::itemKind()}, {DocumentTabBarAdapter::managerType()}}};
    std::shared_ptr<DataFrame> sales = DataFrame::make(&document, flowFrame("Sales"), QRectF(0, 0, 600, 400));
    std::shared_ptr<DataFrame> orders = DataFrame::make(&document, flowFrame("Orders"), QRectF(700, 0, 600, 400));
    std::shared_ptr<DataChart> chart = DataChart::make(&document, "Revenue", sales->id());

    DocumentTabBarManager& tabs() { return *tabBarManager(document); }
    void select(const DocumentTabBarItemPtr& tab)
    {
        tabs().addTab(tab);
        tabs().setSelectedTab(tab);
    }
};

} // namespace

TEST(IntelligenceRouteContext, FollowsTheSelectedTabElseTheDocumentsOneFrame)
{
    const IntelligenceSubmissionContext nowhere = routeContext(nullptr);
    EXPECT_EQ(nowhere.surface, IntelligenceRouteSurface::unknown);
    EXPECT_FALSE(nowhere.dataFrame.lock());

    Charted c;
    c.document.setItems({c.sales, c.orders, c.chart});
    // Two frames and no tab: a dataset, but no frame of it.
    IntelligenceSubmissionContext canvas = routeContext(&c.document);
    EXPECT_EQ(canvas.surface, IntelligenceRouteSurface::dataset);
    EXPECT_FALSE(canvas.dataFrame.lock());

    c.select(DocumentTabBarItem::exploration(c.chart->id(), QStringLiteral("Revenue")));
    const IntelligenceSubmissionContext exploring = routeContext(&c.document);
    EXPECT_EQ(exploring.surface, IntelligenceRouteSurface::chart);
    EXPECT_EQ(exploring.dataFrame.lock(), c.sales);

    c.select(DocumentTabBarItem::frame(c.orders->id(), QStringLiteral("Orders"), FlowSourceLocation::local));
    const IntelligenceSubmissionContext table = routeContext(&c.document);
    EXPECT_EQ(table.surface, IntelligenceRouteSurface::dataset);
    EXPECT_EQ(table.dataFrame.lock(), c.orders);

    // The exploration's dataset deleted: still a chart, with no frame.
    c.select(DocumentTabBarItem::exploration(c.chart->id(), QStringLiteral("Revenue")));
    c.document.setItems({c.orders, c.chart});
    const IntelligenceSubmissionContext orphan = routeContext(&c.document);
    EXPECT_EQ(orphan.surface, IntelligenceRouteSurface::chart);
    EXPECT_FALSE(orphan.dataFrame.lock());

    // On the canvas of a document with one frame, that frame.
    c.tabs().setSelectedTab(nullptr);
    const IntelligenceSubmissionContext single = routeContext(&c.document);
    EXPECT_EQ(single.surface, IntelligenceRouteSurface::dataset);
    EXPECT_EQ(single.dataFrame.lock(), c.orders);
}

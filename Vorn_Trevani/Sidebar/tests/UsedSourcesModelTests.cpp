// The sidebar's list of the sources a project used: a row per source, a new
// frame of a source again, and a source taken off the list.

#include "OutlineTestSupport.h"

#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Sidebar/UsedSourcesModel.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Sources/AthenaFlowSource.h>

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

TEST(UsedSources, ARowPerSourceMakesNewFramesAndLeavesTheListAlone)
{
    OutlineFixture fixture;
    DocumentSourcesManager& sources = *fixture.document->sourcesManager();
    // The order of these two calls gives the rows: the local file is row 0 and the Athena table is
    // row 1.
    sources.addUsedSource(localSource("/data/orders.csv"));
    sources.addUsedSource(AnyFlowSource(AthenaFlowSource(Uuid::random(), 1, "eu-west-1", "AwsDataCatalog", "sales", "orders")));
    drainEvents();
    UsedSourcesModel model(*fixture.document);
    // Watches the model for the rest of the test, including the row removal at the end, and aborts
    // on a broken model rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), QString::fromStdString(localSource("/data/orders.csv").title()));
    EXPECT_EQ(model.data(model.index(0), UsedSourcesModel::KindRole).toString(), "Local source");
    EXPECT_EQ(model.data(model.index(0), UsedSourcesModel::DescriptionRole).toString(), QString::fromStdString(localSource("/data/orders.csv").description()));
    EXPECT_EQ(model.data(model.index(1), UsedSourcesModel::KindRole).toString(), "Athena source");
    EXPECT_EQ(model.data(model.index(1), UsedSourcesModel::IconNameRole).toString(), "cylinder.split.1x2");

    model.createFrame(0);
    model.createFrame(0);
    // With two rows, 5 and -1 are out of range; both calls must leave the document without a
    // further frame.
    model.createFrame(5);
    model.createFrame(-1);
    std::vector<std::string> names;
    for (const auto& frame : fixture.document->frames())
        names.push_back(frame->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Orders", "Orders_1"})) << "one frame per request, named uniquely";
    // One undo takes back one frame, so two become one.
    fixture.document->undoManager().undo();
    EXPECT_EQ(fixture.document->frames().size(), 1u);

    // With a tab shown, the new frame opens in one on a later turn.
    tabBarManager(*fixture.document)->openTab(DocumentTabBarItem::frame(*fixture.document->frames().front()), false);
    model.createFrame(1);
    drainEvents();
    // The lower-case name tells the Athena frame from "Orders", made from the local file.
    EXPECT_EQ(tabBarManager(*fixture.document)->selectedTab()->name(), "orders");

    // Two frames remain at this point: the one left after the undo and the Athena one.
    model.removeFromList(0);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(fixture.document->frames().size(), 2u) << "frames of a source taken off the list stay";
}

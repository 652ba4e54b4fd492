// A step's title as the change history paints it: the group-by step's
// stored title carries grammar-agreement markup, and the graph's node and
// the list of changes show it resolved ("Grouping by 2 columns"), never the
// markup itself.

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/ChangeSummaryList.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <VornTrevani/ChangeHistory/NodeGraph.h>

#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

using test::TextRecorder;

// The group-by has two keys, region and year, so its title must count 2; the price aggregate is
// not counted. The sort comes after it, so the group-by is not the chain's last step.
FlowDataFramePtr groupedFrame()
{
    return FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl("/data/sales.csv"))),
        {AnyTransform(GroupByTransform({"region", "year"}, {GroupByAggregateItem("price", AggregationType::Sum)}, {})),
            AnyTransform(SortTransform({FrameSortDescriptor("region", SortOrder::forward)}))});
}

} // namespace

TEST(ChangeHistoryStepTitle, TheGraphNodePaintsTheGroupByTitleInAgreement)
{
    NodeGraph graph;
    const GraphNodePtr last = buildChain(graph, groupedFrame());
    // buildChain returns the node of the last step, the sort, so the group-by is its parent. The
    // link is weak, and lock() gives null if that node is gone.
    const GraphNodePtr grouping = last->parent.lock();
    ASSERT_TRUE(grouping);
    ChangeHistoryNodeItem item(grouping);

    TextRecorder recorder;
    QPainter painter(&recorder);
    const QStyleOptionGraphicsItem option;
    // Painted directly, with no scene, view or widget, and with a default option that sets no
    // state flags.
    item.paint(&painter, &option, nullptr);
    painter.end();

    const QString painted = recorder.texts().join(QLatin1Char(' '));
    // Equality over the joined texts also fails if the node paints any further text.
    EXPECT_EQ(painted, QStringLiteral("Grouping by 2 columns"));
    EXPECT_EQ(item.accessibleItemName(), QStringLiteral("Grouping by 2 columns"));
    EXPECT_EQ(item.toolTip(), QStringLiteral("Grouping by 2 columns"));
}

TEST(ChangeHistoryStepTitle, TheListOfChangesShowsTheGroupByTitleInAgreement)
{
    ChangeSummaryList list;
    list.showSteps(groupedFrame());
    // The list is never shown, so it gets its size here: at least 320 × 240, or larger if its hint
    // is.
    list.resize(list.sizeHint().expandedTo(QSize(320, 240)));

    TextRecorder recorder;
    QPainter painter(&recorder);
    list.render(&painter);
    painter.end();

    // The sort's row paints text too, so this looks for one entry among several.
    EXPECT_TRUE(recorder.texts().contains(QStringLiteral("Grouping by 2 columns"))) << recorder.texts().join(" | ").toStdString();
    for (const QString& text : recorder.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("inflect"))) << text.toStdString();
}

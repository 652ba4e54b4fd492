// The timeline-edit portal on a real page offscreen: it opens in stages to
// where the layout puts it, steps added while it is open move the graph and
// widen it over a re-layout, it closes back to the graph as it was (also
// when the close comes mid-opening), and every completion handed to it runs
// exactly once, also when the page goes mid-animation.

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include "VornTrevani/ChangeHistoryViews/TimelineEditPortalView.h"

#include "PipelineTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QVariantAnimation>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

using Phase = GraphCanvasView::PortalPhase;

class TimelineEditPortalTest : public testing::Test {
protected:
    TimelineEditPortalTest()
    {
        const QString file = fixture.writeFile("a.csv", generatedCsv(12));
        auto flow = FlowDataFrame::make(Uuid::random(), "a", AnyFlowSource(LocalFlowSource(FileUrl(file.toStdString()))),
            {AnyTransform(RenameColumnTransform("name", "label")),
                AnyTransform(SortTransform({FrameSortDescriptor("label", SortOrder::forward)}))});
        frame = fixture.addFrame(flow);
        page = std::make_unique<ChangeHistoryView>(frame);
        page->resize(1200, 800);
        page->show();
    }

    ~TimelineEditPortalTest() override
    {
        backgroundPool().waitForDone(30000);
        drainEvents();
        page.reset();
        backgroundPool().waitForDone(30000);
        drainEvents();
        EXPECT_TRUE(settleFrame(fixture, *frame));
    }

    GraphCanvasView& canvas() { return *page->canvas(); }
    GraphNodePtr renameNode()
    {
        for (const auto& node : page->editor().graph().nodes())
            if (node->reference && node->reference->transformId() == frame->flowDataFrame()->transforms()[0].id())
                return node;
        return nullptr;
    }
    bool reaches(Phase phase, int timeoutMs = 5000)
    {
        return processEventsUntil([&] { return canvas().portalPhase() == phase; }, timeoutMs);
    }
    // Every node item where the editor's last layout put it.
    void expectItemsAtTheLayout()
    {
        for (const auto& [id, at] : page->editor().layout().nodePositions) {
            ChangeHistoryNodeItem* item = canvas().itemFor(id);
            ASSERT_TRUE(item);
            EXPECT_NEAR(item->pos().x(), at.x(), 0.01);
            EXPECT_NEAR(item->pos().y(), at.y(), 0.01);
        }
    }
    std::vector<QGraphicsPathItem*> edgeItems()
    {
        std::vector<QGraphicsPathItem*> edges;
        for (QGraphicsItem* item : canvas().scene()->items())
            if (auto* path = qgraphicsitem_cast<QGraphicsPathItem*>(item))
                edges.push_back(path);
        return edges;
    }

    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    std::unique_ptr<ChangeHistoryView> page;
};

} // namespace

TEST_F(TimelineEditPortalTest, ThePortalOpensInStagesToTheLaidOutGeometryAndClosesBack)
{
    const GraphNodePtr rename = renameNode();
    ASSERT_TRUE(rename);
    const GraphNodePtr sort = rename->children.front();
    const QPointF sortBefore = canvas().itemFor(sort->id())->pos();
    const double spanBefore = sortBefore.x() - canvas().itemFor(rename->id())->pos().x();

    ASSERT_TRUE(page->editor().beginTimelineEdit(rename));
    EXPECT_EQ(canvas().portalPhase(), Phase::widening) << "the later nodes move apart first";

    // Mid-way: the panel is at its full height and still narrowing to a line.
    ASSERT_TRUE(reaches(Phase::growingWidth));
    ASSERT_TRUE(canvas().portal());
    EXPECT_DOUBLE_EQ(canvas().portal()->panelSize().height(), TimelineEditPortalView::openHeight);
    EXPECT_LT(canvas().portal()->panelSize().width(), canvas().portalTargetRect().width());

    ASSERT_TRUE(reaches(Phase::open));
    TimelineEditPortalView* portal = canvas().portal();
    const QRectF target = canvas().portalTargetRect();
    ASSERT_FALSE(target.isEmpty());
    const QRectF shown = portal->sceneBoundingRect();
    EXPECT_NEAR(shown.left(), target.left(), 0.01);
    EXPECT_NEAR(shown.top(), target.top(), 0.01);
    EXPECT_NEAR(shown.width(), target.width(), 0.01);
    EXPECT_NEAR(shown.height(), target.height(), 0.01);
    EXPECT_TRUE(portal->showsHint());
    expectItemsAtTheLayout();
    const double renameRight = canvas().itemFor(rename->id())->pos().x() + rename->size.width();
    EXPECT_GT(canvas().itemFor(sort->id())->pos().x() - canvas().itemFor(rename->id())->pos().x(), spanBefore + 100)
        << "the gap opened";
    // The panel stands between the insertion node and the next one.
    EXPECT_GT(shown.left(), renameRight);
    EXPECT_LT(shown.right(), canvas().itemFor(sort->id())->pos().x());

    page->editor().cancelTimelineEdit();
    EXPECT_EQ(canvas().portalPhase(), Phase::narrowing);
    ASSERT_TRUE(reaches(Phase::closed));
    EXPECT_FALSE(canvas().portal());
    expectItemsAtTheLayout();
    EXPECT_NEAR(canvas().itemFor(sort->id())->pos().x(), sortBefore.x(), 0.01) << "the gap closed";
    const auto edges = edgeItems();
    EXPECT_EQ(edges.size(), page->editor().graph().edges().size()) << "no stub stays";
    for (QGraphicsPathItem* edge : edges)
        EXPECT_TRUE(edge->isVisible());
}

TEST_F(TimelineEditPortalTest, StepsAddedWhileThePortalIsOpenMoveTheGraphAndWidenThePanelOverTheRelayout)
{
    const GraphNodePtr rename = renameNode();
    ASSERT_TRUE(rename);
    const Uuid sort = rename->children.front()->id();
    int relaidWithoutPortal = 0;
    canvas().animateTimelineEditLayout(GraphCanvasView::relayoutDurationMs, [&] { ++relaidWithoutPortal; });
    EXPECT_FALSE(canvas().isRelayouting());

    ASSERT_TRUE(page->editor().beginTimelineEdit(rename));
    ASSERT_TRUE(reaches(Phase::open));
    const FlowDataFramePtr editing = page->bottomPanel()->timelineEditFrame()->flowDataFrame();
    editing->addTransform(SortTransform({FrameSortDescriptor("id", SortOrder::forward)}));
    ASSERT_TRUE(processEventsUntil([&] { return !canvas().isRelayouting() && page->editor().timelineEdit()->insertedTransforms.size() == 1; }));
    ASSERT_EQ(canvas().portal()->hostedNodes().size(), 1u);
    const double oneWide = canvas().portal()->panelSize().width();
    const double sortBefore = canvas().itemFor(sort)->pos().x();

    editing->addTransform(DropDuplicatesTransform());
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().timelineEdit()->insertedTransforms.size() == 2; }));
    ASSERT_TRUE(canvas().isRelayouting()) << "the graph moves, it does not jump";
    EXPECT_EQ(canvas().portalPhase(), Phase::open);
    EXPECT_EQ(canvas().portal()->hostedNodes().size(), 2u);
    // Mid-way (the animation held there) the panel and the later nodes
    // stand between the two layouts.
    QPointer<QVariantAnimation> relayout;
    for (QVariantAnimation* animation : canvas().findChildren<QVariantAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            relayout = animation;
    ASSERT_TRUE(relayout);
    relayout->pause();
    relayout->setCurrentTime(relayout->duration() / 2);
    const double midWide = canvas().portal()->panelSize().width();
    const double sortMid = canvas().itemFor(sort)->pos().x();
    // A rebuild meanwhile (a step's impacts read late) stops the held
    // animation and goes on with one of its own; the stopped one is deleted later.
    if (relayout && relayout->state() == QAbstractAnimation::Paused)
        relayout->resume();
    ASSERT_TRUE(processEventsUntil([&] { return !canvas().isRelayouting(); }));
    drainEvents();
    const double twoWide = canvas().portal()->panelSize().width();
    const double sortAfter = canvas().itemFor(sort)->pos().x();
    // The steps stand half the graph's horizontal spacing apart, and a panel
    // of one step may be held at a least width: the second step widens it by
    // at most a node and that gap, and at least by a node.
    const double nodeWidth = canvas().portal()->hostedNodes().front()->node()->size.width();
    const double stride = nodeWidth + page->editor().layoutConfiguration().horizontalSpacing / 2;
    EXPECT_LE(twoWide - oneWide, stride + 0.01) << "one node and its gap more, at most";
    EXPECT_GE(twoWide - oneWide, nodeWidth - 0.01) << "at least the node";
    EXPECT_GT(midWide, oneWide);
    EXPECT_LT(midWide, twoWide);
    EXPECT_GT(sortAfter, sortBefore) << "the later nodes make room";
    EXPECT_GT(sortMid, sortBefore);
    EXPECT_LT(sortMid, sortAfter);
    expectItemsAtTheLayout();
    EXPECT_NEAR(canvas().portal()->sceneBoundingRect().width(), canvas().portalTargetRect().width(), 0.01);
    // The panel stays between the insertion node and the next one.
    EXPECT_GT(canvas().portal()->sceneBoundingRect().left(), canvas().itemFor(rename->id())->pos().x() + rename->size.width());
    EXPECT_LT(canvas().portal()->sceneBoundingRect().right(), sortAfter);

    // A relayout cut short by a layout at once ends there; its completion
    // runs once.
    int relaid = 0;
    canvas().animateTimelineEditLayout(GraphCanvasView::relayoutDurationMs, [&] { ++relaid; });
    EXPECT_TRUE(canvas().isRelayouting());
    canvas().applyLayout(false);
    EXPECT_EQ(relaid, 1);
    EXPECT_FALSE(canvas().isRelayouting());
    expectItemsAtTheLayout();

    page->editor().cancelTimelineEdit();
    ASSERT_TRUE(reaches(Phase::closed));
    canvas().animateTimelineEditLayout(GraphCanvasView::relayoutDurationMs, [&] { ++relaidWithoutPortal; });
    QTest::qWait(50);
    EXPECT_EQ(relaidWithoutPortal, 0) << "without a portal nothing at all";
    EXPECT_EQ(relaid, 1);
}

TEST_F(TimelineEditPortalTest, ACloseDuringTheOpeningEndsInTheClosedGraph)
{
    const GraphNodePtr rename = renameNode();
    ASSERT_TRUE(rename);
    for (const Phase cutAt : {Phase::widening, Phase::growingHeight, Phase::growingWidth}) {
        ASSERT_TRUE(page->editor().beginTimelineEdit(renameNode()));
        ASSERT_TRUE(reaches(cutAt)) << int(cutAt);
        page->editor().cancelTimelineEdit();
        ASSERT_TRUE(reaches(Phase::closed)) << int(cutAt);
        EXPECT_FALSE(canvas().portal());
        expectItemsAtTheLayout();
        for (QGraphicsPathItem* edge : edgeItems())
            EXPECT_TRUE(edge->isVisible()) << int(cutAt);
        // Nothing left running moves the graph afterwards.
        const QPointF settled = canvas().itemFor(page->editor().lastNode()->id())->pos();
        QTest::qWait(300);
        EXPECT_EQ(canvas().itemFor(page->editor().lastNode()->id())->pos(), settled);
        EXPECT_EQ(canvas().portalPhase(), Phase::closed);
    }
}

TEST_F(TimelineEditPortalTest, CompletionsRunOnceAtTheirEndsWhenCutShortAndWhenThePageGoes)
{
    int closedWithoutPortal = 0;
    canvas().closeTimelineEditPortal(GraphCanvasView::closeDurationMs, [&] { ++closedWithoutPortal; });
    EXPECT_EQ(closedWithoutPortal, 1) << "nothing open: at once";
    int bumpedWithoutPortal = 0;
    canvas().playCommitAnimation([&] { ++bumpedWithoutPortal; });
    EXPECT_EQ(bumpedWithoutPortal, 1);

    ASSERT_TRUE(page->editor().beginTimelineEdit(renameNode()));
    ASSERT_TRUE(reaches(Phase::open));
    const GraphNodePtr insertion = renameNode();

    // The bump: a shadow while it plays, none after, one completion.
    int bumped = 0;
    canvas().portal()->playCommitAnimation(GraphCanvasView::commitDurationMs, [&] { ++bumped; });
    EXPECT_TRUE(canvas().portal()->isPlayingCommitAnimation());
    EXPECT_TRUE(canvas().portal()->graphicsEffect());
    ASSERT_TRUE(processEventsUntil([&] { return bumped > 0; }, 5000));
    EXPECT_FALSE(canvas().portal()->graphicsEffect());
    EXPECT_DOUBLE_EQ(canvas().portal()->scale(), 1);

    // An opening cut short by a close: each completion once.
    int opened = 0;
    int closed = 0;
    canvas().closeTimelineEditPortal(GraphCanvasView::closeDurationMs, [&] { ++closed; });
    ASSERT_TRUE(reaches(Phase::shrinkingHeight));
    canvas().openTimelineEditPortal(insertion, GraphCanvasView::openDurationMs, [&] { ++opened; });
    EXPECT_EQ(closed, 1) << "the reopening cuts the close short";
    ASSERT_TRUE(reaches(Phase::growingWidth));
    canvas().closeTimelineEditPortal(GraphCanvasView::closeDurationMs, [&] { ++closed; });
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(reaches(Phase::closed));
    QTest::qWait(200);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(bumped, 1);

    // The page goes mid-opening and mid-bump.
    ASSERT_TRUE(reaches(Phase::closed));
    page->editor().cancelTimelineEdit();
    ASSERT_TRUE(page->editor().beginTimelineEdit(renameNode()));
    ASSERT_TRUE(reaches(Phase::growingHeight));
    int openedAtTeardown = 0;
    int bumpedAtTeardown = 0;
    canvas().openTimelineEditPortal(renameNode(), GraphCanvasView::openDurationMs, [&] { ++openedAtTeardown; });
    canvas().portal()->playCommitAnimation(GraphCanvasView::commitDurationMs, [&] { ++bumpedAtTeardown; });
    page->editor().cancelTimelineEdit();
    page.reset();
    EXPECT_EQ(openedAtTeardown, 1);
    EXPECT_EQ(bumpedAtTeardown, 1);
    drainEvents();
    page = std::make_unique<ChangeHistoryView>(frame);
}

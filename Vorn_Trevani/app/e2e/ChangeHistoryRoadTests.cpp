// A person's road through the change history of the whole application, on
// a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a union
// of two CSV frames with five steps is opened in a tab, Frame > Show Change
// History shows its graph; nodes are clicked and Show Changes marks what the
// rename did; a timeline edit runs into a conflict and back, another opens
// its portal and commits; a rename is edited in its detail view, an
// impacted node's popover says why and fixes it, Fix All mends the rest and
// Save writes it; a node dropped on the tab strip opens its copy.
// The screen is saved at each stage to VORN_SCREENSHOTS.

#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryNodeDrag.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include "VornTrevani/ChangeHistoryViews/NodeImpactPopoverView.h"
#include "VornTrevani/ChangeHistoryViews/TimelineEditPortalView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/StepDetailsViews/RenameColumnDetailView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TabsViews/EditorTabs.h"

#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QPointer>
#include <QVariantAnimation>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

AnyTransform sortBy(const std::string& column) { return AnyTransform(SortTransform({FrameSortDescriptor(column, SortOrder::forward)})); }

QPushButton* buttonTitled(QWidget* in, const QString& text)
{
    for (QPushButton* button : in->findChildren<QPushButton*>())
        if (button->text() == text && button->isVisible())
            return button;
    return nullptr;
}

class ChangeHistoryRoad : public RoadFixture {
protected:
    ChangeHistoryRoad()
        : RoadFixture(QStringLiteral("change-history-road"))
    {
    }

    void setUpBeforeApplication() override
    {
        setVariable("HOME", home.path());
        northPath = writeTestFile(home, QStringLiteral("north.csv"), generatedCsv(30));
        southPath = writeTestFile(home, QStringLiteral("south.csv"), generatedCsv(20, 100));
    }

    void shot(const char* stage) { RoadFixture::screenshot(window, stage, window); }

    void clickNode(const GraphNodePtr& node)
    {
        GraphCanvasView* canvas = page->canvas();
        canvas->scrollToNode(node);
        drainEvents();
        const QPoint at = canvas->mapFromScene(node->position + QPointF(40, 35));
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at);
        drainEvents();
    }

    // The node of the union frame's step at `index`.
    GraphNodePtr stepNode(const FlowDataFramePtr& flow, size_t index)
    {
        const auto wanted = GraphNodeReference::transform(flow->id(), flow->transforms().at(index).id());
        for (const auto& node : page->editor().graph().nodes())
            if (node->reference == wanted)
                return node;
        return nullptr;
    }

    GraphNodePtr nodeTitled(const std::string& title)
    {
        for (const auto& node : page->editor().graph().nodes())
            if (node->title == title)
                return node;
        return nullptr;
    }

    void settle()
    {
        ASSERT_TRUE(processEventsUntil([this] { return !page->editor().checker().isChecking(); }, timeoutMs));
        drainEvents();
    }

    QString northPath;
    QString southPath;
    QPointer<QMainWindow> window;
    Document* document = nullptr;
    QPointer<ChangeHistoryView> page;
};

TEST_F(ChangeHistoryRoad, InspectEditResolveAndDragAUnionsHistory)
{
    application->launch({});
    openDroppedURLs({QUrl::fromLocalFile(northPath)}, nullptr, application->appController());
    ASSERT_TRUE(processEventsUntil([&] { return (window = visibleTopLevel<QMainWindow>()) && !application->appController().documents().empty()
                                                 && !application->appController().documents().front()->frames().empty(); },
        timeoutMs));
    document = application->appController().documents().front();
    openDroppedURLs({QUrl::fromLocalFile(southPath)}, document, application->appController());
    ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 2; }, timeoutMs));
    window->resize(1400, 900);

    // The union of the two frames with six steps, as the union sheet, the
    // column menus and the insert-column pane would leave it: the last reads
    // the renamed column by its bare name in an expression.
    const auto north = document->frames()[0]->flowDataFrame();
    const auto south = document->frames()[1]->flowDataFrame();
    auto both = FlowDataFrame::make(Uuid::random(), "all regions",
        AnyFlowSource(UnionFlowSource(north, south,
            {UnionColumnMatch("id", "id", "id"), UnionColumnMatch("name", "name", "name"), UnionColumnMatch("amount", "amount", "amount")})),
        {AnyTransform(RenameColumnTransform("name", "region")), sortBy("region"), sortBy("amount"),
            AnyTransform(KeepColumnsTransform({"id", "region", "amount"})), sortBy("id"),
            AnyTransform(CustomColumnTransform("upper(region)", "loud", CastableType::String(), {"region"}, std::nullopt))});
    auto unionFrame = DataFrame::make(document, both, QRectF(40, 400, 500, 300));
    document->itemsManager()->addItem({unionFrame}, false);
    tabBarManager(*document)->openTab(DocumentTabBarItem::frame(*unionFrame), false);
    drainEvents();

    // Frame > Show Change History.
    QAction* show = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menuText(menu) == "Frame" && menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (menuText(item) == "Show Change History")
                    show = item;
    ASSERT_TRUE(show);
    for (QAction* menu : window->menuBar()->actions())
        if (menu->menu())
            emit menu->menu()->aboutToShow();
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    ASSERT_TRUE(processEventsUntil([&] {
        for (ChangeHistoryView* shown : window->findChildren<ChangeHistoryView*>())
            if (shown->isVisible())
                page = shown;
        return page != nullptr;
    }, timeoutMs));
    ASSERT_EQ(page->editor().graph().nodes().size(), 9u);
    drainEvents();
    shot("1-graph");
    // The page opens on the frame's last node, its state in the panel.
    EXPECT_EQ(page->canvas()->selectedNode(), page->editor().lastNode());
    EXPECT_FALSE(page->bottomPanel()->placeholder()->isVisible());

    clickNode(nodeTitled("Union"));
    ASSERT_TRUE(page->bottomPanel()->previewFrame());
    clickNode(stepNode(unionFrame->flowDataFrame(), 2));
    ASSERT_TRUE(processEventsUntil([&] { return page->bottomPanel()->previewFrame() && page->bottomPanel()->previewFrame()->state()
                                                 && page->bottomPanel()->previewFrame()->flowDataFrame()->transforms().size() == 3; },
        timeoutMs));
    QTest::qWait(1500);
    shot("2-selected-step");
    // The strip's Next and Previous walk the frame's steps.
    const auto previewSteps = [&] {
        const auto& preview = page->bottomPanel()->previewFrame();
        return preview && preview->state() ? int(preview->flowDataFrame()->transforms().size()) : -1;
    };
    QTest::mouseClick(page->actionBar()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return previewSteps() == 4; }, timeoutMs)) << "Next: the step after";
    QTest::mouseClick(page->actionBar()->previousButton(), Qt::LeftButton);
    QTest::mouseClick(page->actionBar()->previousButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return previewSteps() == 2; }, timeoutMs)) << "Previous twice: two steps back";

    // Show Changes on the rename: its column's title is marked.
    clickNode(stepNode(unionFrame->flowDataFrame(), 0));
    ASSERT_TRUE(page->actionBar()->diffToggle()->isEnabled());
    QTest::mouseClick(page->actionBar()->diffToggle(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return page->bottomPanel()->shownDiff().has_value(); }, timeoutMs));
    EXPECT_TRUE(page->bottomPanel()->shownDiff()->columnChanges.count("region"));
    QTest::qWait(1500);
    shot("2b-show-changes");
    QTest::mouseClick(page->actionBar()->diffToggle(), Qt::LeftButton);
    ASSERT_FALSE(page->bottomPanel()->shownDiff());

    // A timeline edit after the rename: keeping only two columns breaks
    // the sort on "amount" after it.
    clickNode(stepNode(unionFrame->flowDataFrame(), 0));
    QToolButton* timeline = page->actionBar()->timelineEditButton();
    ASSERT_TRUE(timeline && timeline->isEnabled());
    QTest::mouseClick(timeline, Qt::LeftButton);
    ASSERT_TRUE(page->editor().timelineEdit());
    ASSERT_TRUE(page->bottomPanel()->timelineEditFrame());
    page->bottomPanel()->timelineEditFrame()->flowDataFrame()->addTransform(KeepColumnsTransform({"id", "region"}));
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().timelineEdit()->insertedTransforms.size() == 1; }, timeoutMs));
    settle();
    ASSERT_FALSE(page->editor().timelineEdit()->currentImpacts.empty());
    QTest::qWait(800);
    shot("3-timeline-edit");
    QPushButton* next = buttonTitled(page->timelineEditBar(), "Next");
    ASSERT_TRUE(next);
    QTest::mouseClick(next, Qt::LeftButton);
    settle();
    ASSERT_TRUE(page->editor().pendingConflict());
    shot("4-insert-conflict");
    QTest::mouseClick(buttonTitled(page->conflictBar(), "Back"), Qt::LeftButton);
    ASSERT_TRUE(page->editor().timelineEdit());
    QTest::mouseClick(buttonTitled(page->timelineEditBar(), "Cancel"), Qt::LeftButton);
    ASSERT_FALSE(page->editor().timelineEdit());
    drainEvents();
    ASSERT_TRUE(processEventsUntil([&] { return page->canvas()->portalPhase() == GraphCanvasView::PortalPhase::closed; }, timeoutMs));

    // A harmless timeline edit after the first sort: the portal opens in
    // stages, shows the step, and its bump lands the commit.
    using Phase = GraphCanvasView::PortalPhase;
    clickNode(stepNode(unionFrame->flowDataFrame(), 1));
    QTest::mouseClick(page->actionBar()->timelineEditButton(), Qt::LeftButton);
    ASSERT_TRUE(page->editor().timelineEdit());
    ASSERT_TRUE(processEventsUntil([&] { return page->canvas()->portalPhase() == Phase::growingWidth; }, timeoutMs));
    shot("3b-portal-opening");
    ASSERT_TRUE(processEventsUntil([&] { return page->canvas()->portalPhase() == Phase::open; }, timeoutMs));
    drainEvents();
    shot("3c-portal-open");
    page->bottomPanel()->timelineEditFrame()->flowDataFrame()->addTransform(SortTransform({FrameSortDescriptor("id", SortOrder::forward)}));
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().timelineEdit()->insertedTransforms.size() == 1; }, timeoutMs));
    settle();
    ASSERT_TRUE(page->editor().timelineEdit()->currentImpacts.empty());
    ASSERT_TRUE(page->canvas()->portal());
    EXPECT_EQ(page->canvas()->portal()->hostedNodes().size(), 1u);
    QTest::qWait(500);
    shot("3d-portal-with-step");
    // A second step widens the panel: the graph moves over 0.3 s, and a
    // step taken back narrows it again.
    const FlowDataFramePtr editing = page->bottomPanel()->timelineEditFrame()->flowDataFrame();
    const double oneStepWidth = page->canvas()->portal()->panelSize().width();
    editing->addTransform(SortTransform({FrameSortDescriptor("id", SortOrder::reverse)}));
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().timelineEdit()->insertedTransforms.size() == 2; }, timeoutMs));
    ASSERT_TRUE(page->canvas()->isRelayouting());
    // Held half-way for the picture.
    QPointer<QVariantAnimation> relayout;
    for (QVariantAnimation* animation : page->canvas()->findChildren<QVariantAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            relayout = animation;
    ASSERT_TRUE(relayout);
    relayout->pause();
    relayout->setCurrentTime(relayout->duration() / 2);
    const double midWidth = page->canvas()->portal()->panelSize().width();
    shot("3d2-portal-widening-midway");
    // A rebuild meanwhile (a step's impacts read late) stops the held
    // animation and goes on with one of its own; the stopped one is deleted later.
    if (relayout && relayout->state() == QAbstractAnimation::Paused)
        relayout->resume();
    ASSERT_TRUE(processEventsUntil([&] { return !page->canvas()->isRelayouting(); }, timeoutMs));
    settle();
    const double twoStepsWidth = page->canvas()->portal()->panelSize().width();
    EXPECT_GT(midWidth, oneStepWidth);
    EXPECT_LT(midWidth, twoStepsWidth);
    EXPECT_EQ(page->canvas()->portal()->hostedNodes().size(), 2u);
    QTest::qWait(300);
    shot("3d3-portal-with-two-steps");
    std::vector<AnyTransform> withoutSecond = editing->transforms();
    withoutSecond.pop_back();
    editing->setTransforms(withoutSecond);
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().timelineEdit()->insertedTransforms.size() == 1; }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return !page->canvas()->isRelayouting(); }, timeoutMs));
    settle();
    EXPECT_NEAR(page->canvas()->portal()->panelSize().width(), oneStepWidth, 0.01);
    EXPECT_EQ(page->canvas()->portal()->hostedNodes().size(), 1u);
    QTest::mouseClick(buttonTitled(page->timelineEditBar(), "Done"), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return page->canvas()->portal() && page->canvas()->portal()->isPlayingCommitAnimation(); }, timeoutMs));
    QTest::qWait(200);
    shot("3e-commit-bump");
    ASSERT_TRUE(processEventsUntil([&] { return !page->editor().timelineEdit() && unionFrame->flowDataFrame()->transforms().size() == 7; }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return page->canvas()->portalPhase() == Phase::closed; }, timeoutMs));
    EXPECT_EQ(unionFrame->flowDataFrame()->transforms()[2], sortBy("id"));
    EXPECT_FALSE(page->canvas()->portal());
    settle();
    QTest::qWait(500);
    shot("3f-committed");

    // Edit the rename in its detail view: the later steps on "region" break
    // (the expression among them) and the fixes rewrite them.
    clickNode(stepNode(unionFrame->flowDataFrame(), 0));
    QToolButton* edit = page->actionBar()->editButton();
    ASSERT_TRUE(edit && edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    auto* rename = qobject_cast<RenameColumnDetailView*>(page->bottomPanel()->detailView());
    ASSERT_TRUE(rename);
    rename->newNameField()->selectAll();
    QTest::keyClicks(rename->newNameField(), "area");
    // The name is checked against the columns before the step, read on a worker.
    ASSERT_TRUE(processEventsUntil([&] { return rename->editedReplacement().has_value(); }, timeoutMs));
    QTest::mouseClick(buttonTitled(page->bottomPanel(), "Save"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(page->editor().pendingConflict());
    shot("5-edit-conflict");
    // The impacted sort says why in its popover, whose Fix mends it alone.
    const GraphNodePtr impacted = stepNode(unionFrame->flowDataFrame(), 1);
    clickNode(impacted);
    NodeImpactPopoverView* popover = page->canvas()->impactPopover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->fixButton());
    QTest::qWait(500);
    shot("5b-impact-popover");
    const size_t remaining = page->editor().pendingConflict()->remainingImpacts.size();
    QTest::mouseClick(popover->fixButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(page->editor().pendingConflict());
    EXPECT_EQ(page->editor().pendingConflict()->remainingImpacts.size(), remaining - 1);
    EXPECT_FALSE(page->canvas()->impactPopover()) << "the fix closes the popover";
    // What the analysis finds next on the mended pipeline, Fix All mends.
    if (ConflictResolutionBar* bar = page->conflictBar(); bar->viewAffectedButton()->isVisible()) {
        QTest::mouseClick(bar->viewAffectedButton(), Qt::LeftButton);
        ASSERT_TRUE(bar->affectedPopover());
        QPushButton* fix = nullptr;
        for (QPushButton* button : bar->affectedPopover()->findChildren<QPushButton*>())
            if (button->text().startsWith("Fix All") || (!fix && button->text() == "Fix"))
                fix = button;
        ASSERT_TRUE(fix);
        QTest::mouseClick(fix, Qt::LeftButton);
        settle();
    }
    ASSERT_TRUE(page->conflictBar()->saveButton()->isEnabled()) << "the last fix enables Save";
    shot("6-fixed");
    QTest::mouseClick(page->conflictBar()->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->editor().pendingConflict());
    EXPECT_EQ(unionFrame->flowDataFrame()->transforms()[1], sortBy("area"));
    const auto* expression = unionFrame->flowDataFrame()->transforms().back().as<CustomColumnTransform>();
    ASSERT_TRUE(expression);
    EXPECT_EQ(expression->expression, "upper(\"area\")") << "the expression reads the column under its new name";

    // A node dropped on the tab strip opens "<name> (Copy)".
    EditorTabs* strip = window->findChild<EditorTabs*>();
    ASSERT_TRUE(strip);
    const GraphNodePtr dragged = stepNode(unionFrame->flowDataFrame(), 2);
    const auto data = ChangeHistoryNodeDrag::mimeData(dragged->id(), *page->editor().frameState(*dragged));
    const QPoint target = strip->rect().center();
    QDragEnterEvent enter(target, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(target), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip->viewport(), &drop);
    ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 4; }, timeoutMs));
    EXPECT_EQ(document->frames().back()->flowDataFrame()->name(), "all regions (Copy)");
    const Uuid copied = document->frames().back()->id();
    QTest::qWait(1500);
    shot("7-dropped-copy");

    // Edit › Undo says what it undoes, and takes the copy and its tab away.
    QMenu* editMenu = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menuText(menu) == "Edit")
            editMenu = menu->menu();
    ASSERT_TRUE(editMenu);
    emit editMenu->aboutToShow();
    QAction* undo = editMenu->actions().front();
    EXPECT_EQ(menuText(undo), "Undo Add Frame");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 3; }, timeoutMs));
    EXPECT_FALSE(tabBarManager(*document)->isOpen(copied)) << "the copy's tab closed";
    QTest::qWait(800);
    shot("8-copy-undone");
}

} // namespace
} // namespace vorn

// The change-history page offscreen, used as a person would: select nodes,
// delete through the bar, run a timeline edit, resolve a conflict with its
// fix, drag a node; and the drag accepted only from this process.

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryPageRegistration.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/ChangeSummaryList.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include "VornTrevani/ChangeHistoryViews/NodeImpactPopoverView.h"
#include "VornTrevani/ChangeHistoryViews/PoofEffect.h"
#include <VornTrevani/ControlsViews/DecorativeViews.h>
#include <VornTrevani/ControlsViews/ElidedLabel.h>
#include <VornTrevani/ControlsViews/SystemQColors.h>
#include "VornTrevani/ChangeHistoryViews/TransientNoticeView.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/StepDetailsViews/RenameColumnDetailView.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryNodeDrag.h>
#include <VornTrevani/ChangeHistory/ChangeHistoryTexts.h>

#include "PipelineTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornTrevani/ColumnOps/FrameEdits.h>
#include <VornTrevani/FrameViewViews/DataFrameBody.h>
#include <VornTrevani/FrameViewViews/DataFrameCollapsableArea.h>
#include <VornTrevani/FrameViewViews/DataFrameTable.h>
#include <VornTrevani/FrameViewViews/PreviewTableController.h>
#include <VornTrevani/TableGridViews/TableGrid.h>
#include <VornTrevani/FrameViewViews/DataFrameFooterView.h>
#include <VornTrevani/FrameViewViews/DataFrameView.h>
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include <VornTrevani/Pipeline/FrameQueryPreview.h>

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QScrollBar>
#include <QAccessible>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVariantAnimation>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// An ascending sort on one column. Tests also compare against it to see which column a step sorts
// by after a fix.
AnyTransform sortBy(const std::string& column) { return AnyTransform(SortTransform({FrameSortDescriptor(column, SortOrder::forward)})); }

// Opens the page on a frame that unites two CSV sources, renames "name" to "label", sorts by
// "label" and then by "id". The graph thus has six nodes: a, b, the union, the rename and the two
// sorts. Tests rely on this order: step 0 is the rename, step 1 breaks when the rename's new name
// changes, and step 2 depends on neither name.
class ChangeHistoryPageTest : public testing::Test {
protected:
    ChangeHistoryPageTest()
    {
        const QString a = fixture.writeFile("a.csv", generatedCsv(12));
        const QString b = fixture.writeFile("b.csv", generatedCsv(8, 50));
        auto left = FlowDataFrame::make(Uuid::random(), "a", AnyFlowSource(LocalFlowSource(FileUrl(a.toStdString()))));
        auto right = FlowDataFrame::make(Uuid::random(), "b", AnyFlowSource(LocalFlowSource(FileUrl(b.toStdString()))));
        // The columns keep their names through the union, so "name" is still there for the rename
        // that follows.
        auto both = FlowDataFrame::make(Uuid::random(), "both", AnyFlowSource(UnionFlowSource(left, right,
                {UnionColumnMatch("id", "id", "id"), UnionColumnMatch("name", "name", "name"), UnionColumnMatch("amount", "amount", "amount")})),
            {AnyTransform(RenameColumnTransform("name", "label")), sortBy("label"), sortBy("id")});
        frame = fixture.addFrame(both);
        page = std::make_unique<ChangeHistoryView>(frame);
        page->resize(1200, 800);
        // Shown for real, because the tests ask for visibility and send mouse and key events.
        page->show();
    }

    ~ChangeHistoryPageTest() override
    {
        // The previews compute on the pool: let them end while the
        // application still runs.
        backgroundPool().waitForDone(30000);
        // Results that the pool has posted are delivered while the page they are meant for still
        // exists.
        drainEvents();
        page.reset();
        // A second wait, for whatever the delivered events or the page's own end put on the pool.
        backgroundPool().waitForDone(30000);
        drainEvents();
        EXPECT_TRUE(settleFrame(fixture, *frame));
    }

    // Finds the first node with exactly this title, or null. It searches the graph as it is now;
    // since a rebuilt graph has new nodes, look a node up again after a change to the steps.
    GraphNodePtr node(const std::string& title)
    {
        for (const auto& candidate : page->editor().graph().nodes())
            if (candidate->title == title)
                return candidate;
        return nullptr;
    }
    // The properties of the last event of that name (none sent: empty).
    QVariantMap lastEvent(const QString& name) const
    {
        const auto& events = fixture.environment.events;
        // Counts down with the test before the decrement, so an empty log ends the loop at once
        // although the index is unsigned. Names and properties are read at the same index and have
        // to be recorded in pairs.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i] == name)
                return fixture.environment.eventProperties[i];
        return {};
    }
    // Waits for the check of the downstream steps and then delivers what it posted. A failed
    // assertion returns from this helper alone, not from the calling test. When no check is
    // running it just drains the events.
    void settle() { ASSERT_TRUE(processEventsUntil([this] { return !page->editor().checker().isChecking(); }, 30000)); drainEvents(); }

    // Members are destroyed in reverse order, so the document in the fixture outlives the frame
    // and the page that use it.
    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    std::unique_ptr<ChangeHistoryView> page;
};

// The buttons of the bar's open View affected popover whose text starts so.
std::vector<QPushButton*> popoverButtons(const ConflictResolutionBar* bar, const QString& start)
{
    std::vector<QPushButton*> found;
    // A closed popover gives an empty list. Texts match by their start, so "Fix" also finds "Fix
    // All".
    if (const QWidget* popover = bar->affectedPopover())
        for (QPushButton* button : popover->findChildren<QPushButton*>())
            if (button->text().startsWith(start))
                found.push_back(button);
    return found;
}

// Opens the View affected popover as a user would and clicks its Fix All,
// or its only Fix.
void fixFromAffectedPopover(ConflictResolutionBar* bar)
{
    ASSERT_TRUE(bar->viewAffectedButton()->isVisible());
    QTest::mouseClick(bar->viewAffectedButton(), Qt::LeftButton);
    ASSERT_TRUE(bar->affectedPopover() && bar->affectedPopover()->isVisible());
    // The longer text is looked for first, since a search for "Fix" alone could return a single
    // fix while others remain.
    std::vector<QPushButton*> fix = popoverButtons(bar, "Fix All");
    if (fix.empty())
        fix = popoverButtons(bar, "Fix");
    ASSERT_FALSE(fix.empty());
    QTest::mouseClick(fix.front(), Qt::LeftButton);
    // Checked without draining events: the bar has to forget its popover during the click itself.
    EXPECT_FALSE(bar->affectedPopover()) << "a fix closes the popover";
}

} // namespace

// Deletes the last step, which nothing depends on, so the deletion goes through without a
// conflict: three steps become two and six nodes become five.
TEST_F(ChangeHistoryPageTest, SelectingANodeShowsItsStateAndDeletingGoesThroughTheBar)
{
    ASSERT_EQ(page->editor().graph().nodes().size(), 6u);
    const GraphNodePtr last = page->editor().lastNode();
    // Emitting the canvas's signal stands in for a click and spares the test a position on screen.
    emit page->canvas()->nodeClicked(last);
    EXPECT_TRUE(page->bottomPanel()->previewFrame());
    EXPECT_TRUE(page->bottomPanel()->detailView());
    EXPECT_EQ(page->bottomPanel()->previewFrame()->flowDataFrame()->transforms().size(), 3u);
    // The preview carries the same three steps but is a frame of its own, so that what is done to
    // it cannot be mistaken for the page's frame.
    EXPECT_NE(page->bottomPanel()->previewFrame()->id(), frame->id());

    ASSERT_TRUE(page->actionBar()->deleteButton()->isEnabled());
    QTest::mouseClick(page->actionBar()->deleteButton(), Qt::LeftButton);
    // The click only starts the deletion; the steps change once the check of what follows has
    // ended.
    settle();
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 2u);
    EXPECT_EQ(page->editor().graph().nodes().size(), 5u);
    EXPECT_TRUE(fixture.document->isEdited()) << "a page change marks the document edited";
}

// An edge runs level from its source, turns at half its run and goes on
// level into its target, with the open head on the right; the union's two
// inputs stand at different heights, so one of its edges turns.
TEST_F(ChangeHistoryPageTest, EdgesStepAtHalfTheirRunAndEndInAnOpenHead)
{
    std::vector<QGraphicsPathItem*> edges;
    for (QGraphicsItem* item : page->canvas()->scene()->items())
        if (auto* path = qgraphicsitem_cast<QGraphicsPathItem*>(item); path && path->isVisible())
            edges.push_back(path);
    ASSERT_EQ(edges.size(), page->editor().graph().edges().size());
    int turning = 0;
    for (QGraphicsPathItem* edge : edges) {
        EXPECT_EQ(edge->pen().widthF(), 2);
        EXPECT_EQ(edge->pen().capStyle(), Qt::RoundCap);
        const QPainterPath path = edge->path();
        for (int i = 0; i < path.elementCount(); ++i)
            EXPECT_NE(path.elementAt(i).type, QPainterPath::CurveToElement) << "no curves";
        // A moveTo starts a new subpath. The line is the first, and the two strokes of the arrow
        // head, both starting at the tip, are the others.
        const QList<QPolygonF> runs = path.toSubpathPolygons();
        ASSERT_EQ(runs.size(), 3) << "the line and the head's two strokes";
        const QPolygonF& line = runs[0];
        const QPointF from = line.first(), to = line.last();
        for (qsizetype i = 1; i < line.size(); ++i) {
            // For an edge from x = 100 to x = 200, a piece that changes height may stand at x =
            // 150 and nowhere else.
            const bool level = line[i].y() == line[i - 1].y();
            EXPECT_TRUE(level || line[i].x() == (from.x() + to.x()) / 2) << "a level run, or the turn at half the run";
        }
        EXPECT_EQ(runs[1], QPolygonF({to, to + QPointF(-6, -4)}));
        EXPECT_EQ(runs[2], QPolygonF({to, to + QPointF(-6, 4)}));
        // Counts edges whose ends differ in height. Without one, the check of the turn above would
        // have passed on straight lines alone.
        turning += from.y() != to.y() ? 1 : 0;
    }
    EXPECT_GE(turning, 1) << "the union's inputs meet it from two heights";
}

TEST_F(ChangeHistoryPageTest, AssistiveTechnologyReadsEachNodeOfTheGraphAndWhichIsSelected)
{
    QAccessibleInterface* graph = QAccessible::queryAccessibleInterface(page->canvas());
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->role(), QAccessible::List);
    EXPECT_EQ(graph->text(QAccessible::Name), "Change history graph");
    // One element per node: a list that left out sources or the union would fail here.
    ASSERT_EQ(graph->childCount(), int(page->editor().graph().nodes().size()));
    const GraphNodePtr last = page->editor().lastNode();
    QAccessibleInterface* lastElement = nullptr;
    for (int index = 0; index < graph->childCount(); ++index) {
        QAccessibleInterface* element = graph->child(index);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->role(), QAccessible::ListItem);
        EXPECT_EQ(element->parent(), graph);
        EXPECT_FALSE(element->text(QAccessible::Name).isEmpty()) << index;
        // Elements are matched by name because the interface does not hand out the node behind
        // them.
        if (element->text(QAccessible::Name) == QString::fromStdString(last->title))
            lastElement = element;
    }
    ASSERT_TRUE(lastElement) << "the last step reads by its title";
    EXPECT_TRUE(lastElement->state().selected) << "the page opens on the frame's last node";
    // The same element is read again after the selection moves, so its state has to be taken live
    // and not from when it was created.
    page->canvas()->setSelectedNode(last->parent.lock());
    EXPECT_FALSE(lastElement->state().selected);
    page->canvas()->setSelectedNode(last);
    EXPECT_TRUE(lastElement->state().selected);
    EXPECT_TRUE(lastElement->state().selectable);
    // Both rect() and childAt() work in screen coordinates, so the middle of an element must lead
    // back to that element.
    const QPoint centre = lastElement->rect().center();
    EXPECT_EQ(graph->childAt(centre.x(), centre.y()), lastElement);
}

TEST_F(ChangeHistoryPageTest, TheBarsStripStepsThroughTheChangesAndEnablesAsTheNodeAllows)
{
    ChangeHistoryActionBar& bar = *page->actionBar();
    // The strip shows symbols, so a button's tool tip is also the name that assistive technology
    // reads; the loop holds the two to the same text.
    const std::vector<std::pair<QToolButton*, const char*>> tips = {{bar.previousButton(), "Previous Change"},
        {bar.nextButton(), "Next Change"}, {bar.editButton(), "Edit Change"}, {bar.timelineEditButton(), "Timeline Edit"},
        {bar.deleteButton(), "Delete Change"}, {bar.rollbackButton(), "Rollback to Change"},
        {bar.createFrameButton(), "Create New Frame at Change"}};
    for (const auto& [button, tip] : tips) {
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(tip));
    }
    EXPECT_EQ(bar.diffToggle()->toolTip(), QStringLiteral("Enable Change Overlay"));
    // Two and three make five for a graph of six nodes: the union counts neither as a source nor
    // as a change.
    EXPECT_EQ(bar.summaryLabel()->text(), QStringLiteral("2 Sources and 3 Changes"));

    // The page opens on the frame as it stands: its last node selected, and
    // the panel listing every change that led there.
    const GraphNodePtr last = page->editor().lastNode();
    ASSERT_EQ(page->canvas()->selectedNode(), last);
    EXPECT_EQ(page->bottomPanel()->changeSummary()->heading()->text(), QStringLiteral("Changes (3)"));
    EXPECT_EQ(page->bottomPanel()->changeSummary()->model()->rowCount(), 3);
    EXPECT_FALSE(page->bottomPanel()->placeholder()->isVisibleTo(page.get())) << "no \"Select a node\" on opening";
    EXPECT_TRUE(page->bottomPanel()->detailView() && page->bottomPanel()->detailView()->isVisibleTo(page.get()));
    // Rolling back and inserting both concern the steps that follow, and the last node has none.
    // Deleting it or making a frame from it remains possible.
    EXPECT_FALSE(bar.rollbackButton()->isEnabled()) << "the last change has nothing after it to take back";
    EXPECT_FALSE(bar.timelineEditButton()->isEnabled());
    EXPECT_TRUE(bar.deleteButton()->isEnabled());
    EXPECT_TRUE(bar.createFrameButton()->isEnabled());
    EXPECT_FALSE(page->bottomPanel()->placeholder()->isVisibleTo(page.get()));

    // Previous walks back along the inputs; the first change has the rest after it.
    QTest::mouseClick(bar.previousButton(), Qt::LeftButton);
    // From the sort by "id" two steps back: first the sort by "label", then the rename.
    QTest::mouseClick(bar.previousButton(), Qt::LeftButton);
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    ASSERT_EQ(page->canvas()->selectedNode(), rename);
    EXPECT_TRUE(bar.rollbackButton()->isEnabled());
    EXPECT_TRUE(bar.timelineEditButton()->isEnabled());
    EXPECT_TRUE(bar.editButton()->isEnabled()) << "a rename's step can be edited";
    QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
    // Next goes to the first child, here the sort by "label".
    EXPECT_EQ(page->canvas()->selectedNode(), rename->children.front());
    EXPECT_FALSE(bar.editButton()->isEnabled()) << "a sort's editor edits nothing";

    // Attached before the list is filled again, so that the model's change signals are checked
    // while showSteps runs. In this mode an inconsistent model ends the test run at once.
    QAbstractItemModelTester tester(page->bottomPanel()->changeSummary()->model(),
        QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Showing the same flow again replaces the rows; if it appended them, the heading would count
    // six.
    page->bottomPanel()->changeSummary()->showSteps(frame->flowDataFrame());
    EXPECT_EQ(page->bottomPanel()->changeSummary()->heading()->text(), QStringLiteral("Changes (3)"));
    // The first row is the first step, so the list reads in the order the steps are applied.
    EXPECT_EQ(page->bottomPanel()->changeSummary()->model()->index(0).data().toString(),
        QString::fromStdString(frame->flowDataFrame()->transforms()[0].title()));
}

// A step the frame gets while its history is open (a column menu's rename
// in the frame's tab) shows at once, and its undo takes it away again.
TEST_F(ChangeHistoryPageTest, AStepAddedElsewhereWhileOpenShowsAtOnce)
{
    ChangeHistoryActionBar& bar = *page->actionBar();
    ASSERT_EQ(bar.summaryLabel()->text(), QStringLiteral("2 Sources and 3 Changes"));
    const AnyTransform rename(RenameColumnTransform("amount", "total"));
    // Registered with the document's undo manager, as an edit from another tab would be, which is
    // what the undo further down takes back.
    addTransforms(*frame, {rename}, &fixture.document->undoManager());
    // The page hears of the step through events, hence the wait. If the text never arrives, the
    // message prints the one that was there.
    EXPECT_TRUE(processEventsUntil([&] { return bar.summaryLabel()->text() == QStringLiteral("2 Sources and 4 Changes"); }, 5000))
        << bar.summaryLabel()->text().toStdString();
    EXPECT_TRUE(bar.summaryLabel()->isVisible());
    EXPECT_TRUE(node(rename.title())) << "its node is in the graph";
    // The new node is not just present but stands at the end of the chain.
    EXPECT_EQ(page->editor().lastNode()->title, rename.title());
    fixture.document->undoManager().undo();
    // The undo reaches the page the same way, so it is awaited too.
    EXPECT_TRUE(processEventsUntil([&] { return bar.summaryLabel()->text() == QStringLiteral("2 Sources and 3 Changes"); }, 5000));
    EXPECT_FALSE(node(rename.title()));
    settle();
}

// A node shown again shows what it computed before: its rows, schema and
// counts come back at once and nothing is computed for it; a new graph
// (its nodes' ids are new) computes again.
TEST_F(ChangeHistoryPageTest, ANodeShownAgainComputesNothing)
{
    const GraphNodePtr a = node(frame->flowDataFrame()->transforms()[0].title());
    const GraphNodePtr b = page->editor().lastNode();
    // The rows and the counts can arrive separately, so a preview counts as shown when both are
    // there and nothing is loading any more.
    const auto shownRows = [&](const std::shared_ptr<DataFrame>& preview) {
        return preview && preview->state()->arrowPreview && preview->state()->shape && !preview->state()->isLoadingPreview;
    };
    const auto tableText = [&]() -> QString {
        // Reads one cell from the table the user sees. Hidden views are passed over, so a table
        // left behind cannot answer in its place.
        for (DataFrameView* view : page->bottomPanel()->findChildren<DataFrameView*>())
            if (view->isVisible() && view->body() && view->body()->table() && view->body()->table()->previewTableController())
                return view->body()->table()->previewTableController()->tableGrid()->objectValue(1, 0).toString();
        return {};
    };
    // The first visit has to compute. Its rows and its cell text are kept as the standard for the
    // second visit.
    page->selectNode(a, false);
    const auto first = page->bottomPanel()->previewFrame();
    ASSERT_TRUE(processEventsUntil([&] { return shownRows(first); }, 30000));
    settle();
    const auto rowsOfA = first->state()->arrowPreview;
    const QString textOfA = tableText();
    ASSERT_FALSE(textOfA.isEmpty());
    page->selectNode(b, false);
    ASSERT_TRUE(processEventsUntil([&] { return shownRows(page->bottomPanel()->previewFrame()); }, 30000));
    settle();

    page->selectNode(a, false);
    const auto again = page->bottomPanel()->previewFrame();
    // The second visit makes a new preview frame. What is reused are the results, not the frame
    // that held them.
    ASSERT_TRUE(again && again != first);
    EXPECT_EQ(again->state()->arrowPreview, rowsOfA) << "A's rows, as they were";
    EXPECT_EQ(again->state()->schema, first->state()->schema);
    ASSERT_TRUE(again->state()->shape);
    EXPECT_EQ(again->state()->shape->nRows, first->state()->shape->nRows);
    // Leaves time for a computation to begin, so that finding no runner afterwards means
    // something.
    processEventsFor(300);
    EXPECT_FALSE(existingFrameRunner(*again)) << "nothing computed for it";
    EXPECT_EQ(tableText(), textOfA) << "the table shows them";
    // Two nodes were shown and the first came back: the return uses its kept entry and adds no
    // third.
    EXPECT_EQ(page->bottomPanel()->keptPreviewCount(), 2u);

    // A rebuilt graph: no kept preview belongs to its nodes.
    addTransforms(*frame, {AnyTransform(RenameColumnTransform("amount", "total"))}, &fixture.document->undoManager());
    // The six nodes plus the added rename. The new graph gives its nodes new ids, so previews kept
    // under the old ids could never be found again.
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().graph().nodes().size() == 7; }, 5000));
    EXPECT_EQ(page->bottomPanel()->keptPreviewCount(), 0u);
    settle();
}

TEST_F(ChangeHistoryPageTest, ATimelineEditShowsItsBarAndTheEditingFrame)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    // The edit inserts after the rename, so the editing frame starts from the state at that step.
    ASSERT_TRUE(page->editor().beginTimelineEdit(rename));
    drainEvents();
    // The title for zero inserted changes; it turns into a count as soon as a step arrives.
    EXPECT_EQ(page->timelineEditBar()->title(), timelineEditTitle(0));
    ASSERT_TRUE(page->bottomPanel()->timelineEditFrame());
    // What the page's registration tells the window of it.
    DocumentPageRegistry pages;
    registerChangeHistoryPage(pages);
    const DocumentPageRegistry::PagePtr registered =
        pages.lookUp(*fixture.document, derivedUuid(frame->id(), "ChangeHistory")).page;
    // The hooks are how a window learns about a page without knowing its type, so they are checked
    // for presence before being called.
    ASSERT_TRUE(registered && registered->hooks.hasUnsavedEdits && registered->hooks.workingFrame
        && registered->hooks.undoManager);
    EXPECT_TRUE(registered->hooks.hasUnsavedEdits(page.get()));
    // While the edit runs, the working frame is the editing frame and not the frame the page was
    // opened on.
    EXPECT_EQ(registered->hooks.workingFrame(page.get()), page->bottomPanel()->timelineEditFrame());
    // The undo stack offered is the editor's own, which keeps the steps of the edit apart from
    // those of the document.
    EXPECT_EQ(registered->hooks.undoManager(page.get()), ObservableUndoManager::forScope(&page->editor()));
    // Changes the editing flow directly, as a column command in its table would. The session
    // notices through events, so the next line waits for its count.
    page->editor().timelineEdit()->editingFlow->addTransform(KeepColumnsTransform({"id", "label"}));
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().timelineEdit()->insertedTransforms.size() == 1; }));
    settle();
    EXPECT_EQ(page->timelineEditBar()->title(), "Timeline Edit — 1 change added");
    page->editor().cancelTimelineEdit();
    drainEvents();
    EXPECT_FALSE(page->bottomPanel()->timelineEditFrame());
    EXPECT_FALSE(registered->hooks.hasUnsavedEdits(page.get()));
    // After cancelling, the page has no working frame of its own any more, and the unsaved edits
    // are gone with it.
    EXPECT_FALSE(registered->hooks.workingFrame(page.get()));
}

// A column deleted in the editing frame's table is a step of the timeline
// edit: it lands on the page's own undo stack, and the document's Undo
// never reaches it.
TEST_F(ChangeHistoryPageTest, TheEditingFramesTableRecordsItsStepsOnThePagesUndoStack)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    ASSERT_TRUE(page->editor().beginTimelineEdit(rename));
    drainEvents();
    const std::shared_ptr<DataFrame> editing = page->bottomPanel()->timelineEditFrame();
    ASSERT_TRUE(editing);
    DataFrameTable* table = nullptr;
    // Found by the address of its frame, since the panel may hold tables of other frames as well.
    for (DataFrameTable* candidate : page->bottomPanel()->findChildren<DataFrameTable*>())
        if (&candidate->dataFrame() == editing.get())
            table = candidate;
    ASSERT_TRUE(table);
    EXPECT_EQ(table->undoManager(), &page->editor().undoManager());

    // Noted beforehand and compared later, instead of expecting false: setting up the fixture may
    // already have given the document something to undo.
    const bool documentCouldUndo = fixture.document->undoManager().canUndo();
    const size_t stepsBefore = editing->flowDataFrame()->transforms().size();
    table->previewTableDeleteColumns({"label"});
    // Deleting the column is one step, counted against the number before it, because the editing
    // frame starts with steps of its own.
    ASSERT_EQ(editing->flowDataFrame()->transforms().size(), stepsBefore + 1);
    EXPECT_TRUE(page->editor().undoManager().canUndo());
    // The deletion must leave the document's stack untouched, or the document's Undo would reach
    // into an unfinished edit.
    EXPECT_EQ(fixture.document->undoManager().canUndo(), documentCouldUndo);
    page->editor().cancelTimelineEdit();
    drainEvents();
    settle();
}

// The step list lies on its pane: an empty list shows the pane's own
// colour, no white sheet.
TEST(ChangeSummaryListTest, TheListIsDrawnOnItsPane)
{
    ChangeSummaryList summary;
    summary.resize(250, 300);
    summary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&summary));
    // No flow at all is the plainest way to an empty list.
    summary.showSteps(nullptr);
    const QImage shown = summary.grab().toImage();
    const QPoint inList = summary.list()->geometry().center();
    // The grabbed image is measured in device pixels, so both points are multiplied by the ratio:
    // (2, 2) becomes (4, 4) on a screen of ratio 2. The point near the corner lies on the pane
    // itself.
    EXPECT_EQ(shown.pixelColor(inList * shown.devicePixelRatio()), shown.pixelColor(QPoint(2, 2) * shown.devicePixelRatio()));
    // The heading is set smaller than the list's own text size.
    EXPECT_LT(summary.heading()->font().pointSizeF(), summary.font().pointSizeF());
}

// A notice fades in at the top of the page, stays readable, fades out and
// goes; it stays centred when the page changes width.
TEST(TransientNoticeViewTest, FadesInStaysAndGoesCentredAtTheTop)
{
    QWidget host;
    host.resize(600, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The guarded pointer turns null when the notice is deleted, which the last check depends on.
    QPointer<TransientNoticeView> notice = TransientNoticeView::show("Step deleted", &host);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->messageLabel()->text(), "Step deleted");
    EXPECT_LT(notice->messageLabel()->font().pointSizeF(), host.font().pointSizeF()) << "small text";
    // The label's text plus the left and right margins of 12 each.
    EXPECT_GE(notice->width(), notice->messageLabel()->sizeHint().width() + 24);
    EXPECT_EQ(notice->y(), 16);
    // Halving whole pixels can lose one, hence the tolerance of 1.
    EXPECT_NEAR(notice->geometry().center().x(), host.rect().center().x(), 1);
    // No events have run since it was shown, so the animation is still near its start.
    EXPECT_LT(notice->opacity(), 0.5) << "it fades in";

    // Moves the animation instead of waiting for it. 2000 must fall between 6 % and 85 % of the
    // lifetime and 3700 within the last 15 %, which holds for lifetimes above 3700 and below about
    // 4353 ms. Another lifetime needs other times here.
    notice->lifecycle()->setCurrentTime(2000);
    EXPECT_DOUBLE_EQ(notice->opacity(), 1);
    // While the notice is fully shown the host grows by half, and the notice has to move with its
    // middle.
    host.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_NEAR(notice->geometry().center().x(), host.rect().center().x(), 1);
    notice->lifecycle()->setCurrentTime(3700);
    EXPECT_GT(notice->opacity(), 0);
    EXPECT_LT(notice->opacity(), 1) << "fading out";

    notice->lifecycle()->setCurrentTime(TransientNoticeView::lifetimeMs);
    // Deletion was requested with deleteLater, which waits for the event loop; sending the posted
    // deletions carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(notice) << "it removed itself";
}

// The bar as the user reads it: the blue mark, the count of what was added,
// the orange triangle with the conflicts, and a long title that ends in an
// ellipsis before it pushes Cancel and Done away.
TEST(TimelineEditBarTest, ShowsItsCountsAndKeepsItsButtonsInSight)
{
    TimelineEditBar bar;
    bar.resize(900, 32);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // fullText() is the whole title, while text() is what the label shows after any shortening.
    EXPECT_EQ(bar.titleLabel()->fullText(), "Timeline Edit — add changes at this point");
    EXPECT_FALSE(bar.warningIcon()->isVisible());
    EXPECT_FALSE(bar.warningLabel()->isVisible());
    EXPECT_EQ(bar.doneButton()->text(), "Done");

    TimelineEditSession session;
    // Two equal steps count as two changes; the bar counts entries and does not compare them.
    session.insertedTransforms = {AnyTransform(KeepColumnsTransform({"id"})), AnyTransform(KeepColumnsTransform({"id"}))};
    // One impact is enough to show the triangle and its count and to turn Done into Next.
    session.currentImpacts.emplace_back(NodeIdentifier(Uuid::random().toString(), 1), ImpactErrorCategory::missingColumn,
        ImpactNodeType::keepColumns, "", std::vector<std::string>{"id"});
    bar.update(session, false);
    EXPECT_EQ(bar.titleLabel()->text(), "Timeline Edit — 2 changes added") << "whole while it fits";
    EXPECT_TRUE(bar.warningIcon()->isVisible());
    EXPECT_FALSE(bar.warningIcon()->pixmap().isNull()) << "the triangle is drawn";
    EXPECT_TRUE(bar.warningLabel()->isVisible());
    EXPECT_EQ(bar.warningLabel()->text(), "1 conflict");
    EXPECT_EQ(bar.doneButton()->text(), "Next");
    // right() of a rectangle is its last pixel, not the one after it, hence the extra 1: a title
    // ending at pixel 199 and an icon starting at 212 leave a gap of 12.
    EXPECT_EQ(bar.warningIcon()->geometry().left() - bar.titleLabel()->geometry().right() - 1, 12) << "the conflicts follow the title";
    QCoreApplication::processEvents();

    // The same session without impacts: the warning has to go and the button has to return to its
    // first text.
    session.currentImpacts.clear();
    bar.update(session, false);
    EXPECT_FALSE(bar.warningIcon()->isVisible());
    EXPECT_EQ(bar.doneButton()->text(), "Done");

    // Narrow: both buttons stay whole inside the bar.
    bar.resize(260, 32);
    QCoreApplication::processEvents();
    for (QPushButton* button : {bar.cancelButton(), bar.doneButton()}) {
        EXPECT_TRUE(bar.rect().contains(button->geometry())) << button->text().toStdString();
        // At least the width the button asks for, so its text is not cut. In a narrow bar the
        // title gives way.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    // The shortened title must also end before Cancel begins, instead of running beneath it.
    EXPECT_LE(bar.titleLabel()->geometry().right(), bar.cancelButton()->geometry().left());
}

// One node after another, before or after the last one's rows showed: the
// panel ends with one table, of the newest node's frame and rows; a frame
// shown before stops computing and leaves the document.
TEST_F(ChangeHistoryPageTest, ANodeSelectedAfterAnotherShowsOnlyItsOwnRows)
{
    // A reference into the frame's flow, valid throughout because this test does not change the
    // steps.
    const auto& steps = frame->flowDataFrame()->transforms();
    const auto tables = [&] {
        std::vector<DataFrameView*> shown;
        for (DataFrameView* view : page->bottomPanel()->findChildren<DataFrameView*>())
            if (!view->isHidden())
                shown.push_back(view);
        return shown;
    };
    const auto rowsOf = [&](const std::shared_ptr<DataFrame>& preview) {
        // Rows alone are not enough: exactly one table may be showing, and it has to belong to
        // this very preview.
        return preview && preview->state()->arrowPreview && tables().size() == 1 && &tables().front()->dataFrame() == preview.get();
    };
    // The moment at which the first node is left; later moments include the earlier ones.
    struct Case {
        const char* name;
        bool firstComputing; // the first node's computation has started
        bool firstShown;     // the first node's rows showed
    };
    // Left before anything started, left in the middle of computing, and left with its rows on
    // screen. These are the points at which a late result could end up in the wrong table.
    for (const Case& c : {Case{"in one turn", false, false}, Case{"while computing", true, false}, Case{"after its rows", true, true}}) {
        page->selectNode(node(steps[0].title()), false);
        const std::shared_ptr<DataFrame> first = page->bottomPanel()->previewFrame();
        ASSERT_TRUE(first) << c.name;
        if (c.firstComputing) {
            ASSERT_TRUE(processEventsUntil([&] { return frameRunner(*first).activePreviewTask() != nullptr; }, 30000)) << c.name;
        }
        if (c.firstShown) {
            ASSERT_TRUE(processEventsUntil([&] { return rowsOf(first); }, 30000)) << c.name;
        }
        // Taken before the second selection, so that the fate of the first computation can still
        // be looked at afterwards.
        const auto firstTask = frameRunner(*first).activePreviewTask();
        // Noted now, because a computation that has already ended has nothing left to cancel and
        // must not be expected to be cancelled.
        const bool firstEnded = !firstTask || firstTask->hasEnded();

        page->selectNode(page->editor().lastNode(), false);
        const std::shared_ptr<DataFrame> second = page->bottomPanel()->previewFrame();
        // A preview frame of its own for the second node, not the first one filled with other
        // steps.
        ASSERT_TRUE(second && second != first) << c.name;
        EXPECT_FALSE(fixture.document->existingFrameController(first->id()))
            << c.name << ": left at once, so nothing it posted starts a computation";
        for (DataFrameView* table : tables())
            EXPECT_NE(&table->dataFrame(), first.get()) << c.name << ": the first node's table no longer shows";
        if (firstTask && !firstEnded) {
            EXPECT_TRUE(firstTask->progress()->isCancelled()) << c.name << ": what it still computed stops";
        }
        ASSERT_TRUE(processEventsUntil([&] { return rowsOf(second); }, 30000)) << c.name;
        // For the node that was left in the same turn, a task may exist but must be cancelled;
        // having none is just as good.
        if (!c.firstComputing) {
            const auto late = frameRunner(*first).activePreviewTask();
            EXPECT_TRUE(!late || late->progress()->isCancelled()) << c.name << ": the node left in its turn never computed";
        }
        EXPECT_EQ(second->flowDataFrame()->transforms().size(), 3u) << c.name;
        // The second node is the last one, so the rename shows in the columns: "label" stands
        // where "name" was.
        EXPECT_EQ(second->state()->arrowPreview->columnNames(), (std::vector<std::string>{"id", "label", "amount"})) << c.name;
        // Checked a second time, after the events of the second computation have run: none of them
        // may bring the first frame back into the document.
        EXPECT_FALSE(fixture.document->existingFrameController(first->id())) << c.name;
        // findChildren also returns hidden views, so a count of one means the first table was
        // deleted and not just hidden.
        EXPECT_EQ(page->bottomPanel()->findChildren<DataFrameView*>().size(), 1u) << c.name << ": the first table is gone";
        settle();
    }
}

TEST_F(ChangeHistoryPageTest, AnEditConflictOffersItsFixAndSaves)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    // Renames to "tag" instead of "label". The sort by "label" thereby loses its column, while the
    // sort by "id" is not affected.
    page->editor().saveEdit(rename, AnyTransform(RenameColumnTransform("name", "tag")));
    settle();
    ASSERT_TRUE(page->editor().pendingConflict());
    EXPECT_TRUE(page->conflictBar()->isVisible());
    EXPECT_TRUE(page->conflictBar()->title().startsWith("Editing"));
    // Saving has to wait until no affected step remains.
    EXPECT_FALSE(page->conflictBar()->saveButton()->isEnabled());
    fixFromAffectedPopover(page->conflictBar());
    settle();
    // The fix changes the conflict, not yet the frame: the bar stays and waits for Save.
    EXPECT_EQ(page->conflictBar()->title(), "All issues resolved");
    QTest::mouseClick(page->conflictBar()->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->editor().pendingConflict());
    // The fix has carried the new name into the step that needed it, so the sort now names "tag"
    // and keeps its direction.
    EXPECT_EQ(frame->flowDataFrame()->transforms()[1], sortBy("tag"));
}

TEST_F(ChangeHistoryPageTest, AnImpactedNodeSaysWhyAndItsPopoverFixesIt)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    page->editor().saveEdit(rename, AnyTransform(RenameColumnTransform("name", "tag")));
    settle();
    ASSERT_TRUE(page->editor().pendingConflict());
    const GraphNodePtr sort = node(frame->flowDataFrame()->transforms()[1].title());
    ChangeHistoryNodeItem* item = page->canvas()->itemFor(sort->id());
    ASSERT_TRUE(item);
    // The badge marks the step that breaks, while the border marks the step that was edited. They
    // sit on different nodes.
    EXPECT_TRUE(item->showsImpactBadge());
    EXPECT_TRUE(page->canvas()->itemFor(node(frame->flowDataFrame()->transforms()[0].title())->id())->showsEditedBorder());
    // Why, in the tool tip and in the bar's list: the column it needs.
    EXPECT_TRUE(item->toolTip().contains("requires the column \"label\"")) << item->toolTip().toStdString();
    // The bar's popover names the node's kind, the column it misses and why.
    QTest::mouseClick(page->conflictBar()->viewAffectedButton(), Qt::LeftButton);
    // The texts are gathered from the visible labels, so the test reads what a user reads and does
    // not depend on how the popover is laid out.
    ASSERT_TRUE(page->conflictBar()->affectedPopover());
    QStringList texts;
    for (const QLabel* label : page->conflictBar()->affectedPopover()->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    EXPECT_TRUE(texts.contains(impactNodeTypeText(ImpactNodeType::sort) + ": \"label\"")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(impactErrorCategoryText(ImpactErrorCategory::missingColumn))) << texts.join(" | ").toStdString();
    QTest::mouseClick(page->conflictBar()->viewAffectedButton(), Qt::LeftButton);
    EXPECT_FALSE(page->conflictBar()->affectedPopover()) << "the button toggles it";

    // A click opens the popover and still selects the node.
    page->canvas()->scrollToNode(sort);
    drainEvents();
    // Aims at a point 40 right and 35 down inside the node. The canvas was scrolled to the node
    // first, so that this point lies within the viewport when it is mapped.
    QTest::mouseClick(page->canvas()->viewport(), Qt::LeftButton, {}, page->canvas()->mapFromScene(sort->position + QPointF(40, 35)));
    drainEvents();
    // Opening the popover must not swallow the selection.
    EXPECT_EQ(page->canvas()->selectedNode(), sort);
    NodeImpactPopoverView* popover = page->canvas()->impactPopover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->title(), impactErrorCategoryText(ImpactErrorCategory::missingColumn));
    // The title shows whole, however long: it wraps inside the popover.
    const QLabel* title = nullptr;
    for (const QLabel* label : popover->findChildren<QLabel*>())
        if (label->text() == popover->title())
            title = label;
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->wordWrap());
    // heightForWidth gives the height the wrapped text needs at the label's present width; a lower
    // label would cut a line.
    EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "no line of the title is cut";
    // One missing column gives the wording in the singular.
    EXPECT_EQ(popover->message(), "This Sort step requires the column below, but it will no longer exist after the deletion.");
    ASSERT_TRUE(popover->columnList());
    EXPECT_EQ(popover->columnList()->model()->rowCount(), 1);
    ASSERT_TRUE(popover->fixButton());
    QTest::mouseClick(popover->fixButton(), Qt::LeftButton);
    drainEvents();
    // The canvas has to let go of its popover through the click, before the check of the remaining
    // steps has ended.
    EXPECT_FALSE(page->canvas()->impactPopover()) << "the fix closes the popover";
    settle();
    EXPECT_EQ(page->conflictBar()->title(), "All issues resolved");
    // The item is looked up again, as the one from before the fix may belong to an earlier state
    // of the graph.
    EXPECT_FALSE(page->canvas()->itemFor(sort->id())->showsImpactBadge());
}

TEST(NodeImpactPopover, SaysWhatBreaksByKind)
{
    // One row per kind of impact: what goes in, then what must be visible. A missing list is
    // written as -1, to tell it from a list without rows.
    struct Case {
        ImpactErrorCategory category;
        std::vector<std::string> columns;
        bool fixRequested;
        const char* message;
        int listedRows; // -1: no list
        bool fixShown;
        bool red;
    };
    const NodeIdentifier at(Uuid::random().toString(), 1);
    // More names than the five rows that show, so the list has to scroll and its height has to
    // stop growing.
    const std::vector<std::string> seven {"a", "b", "c", "d", "e", "f", "g"};
    // Two reasons for having no Fix button are covered: it was not asked for, as with the seven
    // columns, or the category has none, as with a type mismatch for which it was asked.
    for (const Case& c : {
             Case {ImpactErrorCategory::missingColumn, {"a"}, true, "This Filter step requires the column below, but it will no longer exist after the deletion.", 1, true, false},
             Case {ImpactErrorCategory::missingColumn, seven, false, "This Filter step requires the columns below, but they will no longer exist after the deletion.", 7, false, false},
             Case {ImpactErrorCategory::missingColumn, {}, true, "", -1, true, false},
             Case {ImpactErrorCategory::columnTypeMismatch, {"a", "b"}, true, "The type of \"a\", \"b\" has changed and is no longer compatible with this step.", -1, false, false},
             Case {ImpactErrorCategory::columnTypeMismatch, {}, false, "A column type has changed in a way that is incompatible with this step.", -1, false, false},
             Case {ImpactErrorCategory::sourceRemoved, {}, true, "The data source for this step has been removed. This node will have no input data.", -1, false, true},
             Case {ImpactErrorCategory::internalError, {}, false, "An unexpected error occurred while validating this step.", -1, false, true},
         }) {
        // The "engine text" appears in no expected message, so the popover has to word its message
        // from category, step type and columns.
        NodeImpactPopoverView view(NodeImpact(at, c.category, ImpactNodeType::filter, "engine text", c.columns), c.fixRequested);
        EXPECT_EQ(view.message(), c.message);
        EXPECT_EQ(view.columnList() ? view.columnList()->model()->rowCount() : -1, c.listedRows) << c.message;
        EXPECT_EQ(view.fixButton() != nullptr, c.fixShown) << c.message;
        if (view.fixButton()) {
            // "Fix" is painted in blue.
            view.fixButton()->resize(view.fixButton()->sizeHint());
            // Smoothed letters contain many mixed shades, so one clearly blue pixel is enough and
            // both loops stop at the first.
            const QImage shown = view.fixButton()->grab().toImage();
            bool blue = false;
            for (int y = 0; y < shown.height() && !blue; ++y)
                for (int x = 0; x < shown.width() && !blue; ++x) {
                    const QColor pixel = shown.pixelColor(x, y);
                    blue = pixel.blue() > 180 && pixel.red() < 90 && pixel.green() < 160;
                }
            EXPECT_TRUE(blue) << c.message;
        }
        // Red is whatever impactTint gives for a removed source, so the test does not repeat the
        // colour's numbers.
        EXPECT_EQ(view.tint() == impactTint(ImpactErrorCategory::sourceRemoved), c.red) << c.message;
        if (view.columnList()) {
            // One name gives one row plus 2, seven give five rows plus 2 for the border.
            EXPECT_EQ(view.columnList()->height(), NodeImpactPopoverView::columnRowHeight * std::min(c.listedRows, 5) + 2) << "five rows show";
        }
    }
}

// The graph from the keyboard: the arrows walk its nodes and keep the one
// selected in view, the zoom controls zoom and Fit frames it all, the Menu
// key opens the node's menu, and a rollback that leaves nothing in view
// frames what remains.
TEST_F(ChangeHistoryPageTest, TheKeyboardWalksTheGraphAndFitShowsItWhole)
{
    GraphCanvasView& canvas = *page->canvas();
    canvas.setFocus();
    // The keyboard focus can arrive a few events later, hence the wait before the first key.
    ASSERT_TRUE(processEventsUntil([&] { return canvas.hasFocus(); }));
    const auto shown = [&](const GraphNodePtr& node) {
        // The viewport is mapped into the scene, and the node has to lie inside it completely; a
        // node cut at the edge does not count as shown.
        const QRectF visible = canvas.mapToScene(canvas.viewport()->rect()).boundingRect();
        return visible.contains(canvas.itemFor(node->id())->sceneBoundingRect());
    };
    // Enlarged to 200 %, so that keeping the selection in view takes scrolling.
    canvas.zoom().setZoomLevel(200);
    QTest::keyClick(&canvas, Qt::Key_Right);
    ASSERT_TRUE(canvas.selectedNode()) << "the first arrow takes the first node";

    const auto titled = [&](const std::string& start) {
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for a prefix. An unknown title gives an empty pointer.
        for (const GraphNodePtr& each : page->editor().graph().nodes())
            if (each->title.rfind(start, 0) == 0)
                return each;
        return GraphNodePtr();
    };
    const std::string rename = frame->flowDataFrame()->transforms()[0].title();
    const std::string sort = frame->flowDataFrame()->transforms()[1].title();
    emit canvas.nodeClicked(node("a"));
    // Up and Down move between the two inputs, which stand one above the other. Right and Left
    // follow the chain. The node at index 4 is the first sort, as is confirmed after the walk.
    const std::vector<std::pair<Qt::Key, GraphNodePtr>> walk{
        {Qt::Key_Down, node("b")},
        {Qt::Key_Up, node("a")},
        {Qt::Key_Right, titled("Union")},
        {Qt::Key_Right, titled(rename)},
        {Qt::Key_Right, page->editor().graph().nodes().at(4)},
        {Qt::Key_Left, titled(rename)},
        {Qt::Key_Left, titled("Union")},
    };
    for (const auto& [key, lands] : walk) {
        ASSERT_TRUE(lands);
        QTest::keyClick(&canvas, key);
        ASSERT_TRUE(canvas.selectedNode());
        // Compared by title, and a wrong landing names the key that led there.
        EXPECT_EQ(canvas.selectedNode()->title, lands->title) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(shown(canvas.selectedNode())) << lands->title << ": the selection stays in view at 200%";
        EXPECT_TRUE(page->bottomPanel()->previewFrame()) << "selected as a click selects";
    }
    EXPECT_EQ(page->editor().graph().nodes().at(4)->title, sort);
    const GraphNodePtr last = page->editor().lastNode();
    emit canvas.nodeClicked(last);
    QTest::keyClick(&canvas, Qt::Key_Right);
    // At the end of the chain the key leaves the selection as it is; it neither clears it nor
    // wraps round to the start.
    EXPECT_EQ(canvas.selectedNode(), last) << "nothing after the last node";

    QSignalSpy menus(&canvas, &GraphCanvasView::nodeMenuRequested);
    // Shift+F10 and the Menu key are the two usual ways to ask for a context menu, and both have
    // to work.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
             std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        QTest::keyClick(&canvas, key, modifiers);
        // The menu is a popup, so it is found as the application's active popup and not among the
        // canvas's children.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "the node's menu shows";
        EXPECT_EQ(entriesWithoutTheirOwnLetter(*menu), QStringList());
        QStringList entries;
        // The markers for keyboard letters are removed before comparing, and separators are
        // written as a dash, so that the grouping is checked as well.
        for (const QAction* entry : menu->actions())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text().remove(QLatin1Char('&')));
        EXPECT_EQ(entries, (QStringList{"Edit", "Edit Timeline", "-", "Create New Frame", "-", "Rollback to Here", "Delete"}));
        // Closed before the next round, so that the next popup found is the one its own key
        // opened.
        QTest::keyClick(menu, Qt::Key_Escape);
        drainEvents();
    }
    EXPECT_EQ(menus.count(), 2);

    // The controls: named, zooming, and Fit showing every node.
    ASSERT_TRUE(canvas.zoomControls() && canvas.zoomControls()->isVisible());
    EXPECT_EQ(controlsWithoutHumanNames({canvas.zoomControls()}), QStringList());
    canvas.zoomControls()->zoomOutButton()->click();
    EXPECT_LT(canvas.zoom().zoomLevel(), 400);
    // The zoom level is a percentage: at 150 the view's scale has to be 1.5.
    EXPECT_DOUBLE_EQ(canvas.transform().m11(), canvas.zoom().zoomLevel() / 100.0);
    // Far too large on purpose, so that Fit has something to do.
    canvas.zoom().setZoomLevel(400);
    QTest::mouseClick(canvas.zoomControls()->fitButton(), Qt::LeftButton);
    // Fit makes the graph smaller as needed but does not enlarge it past its natural size.
    EXPECT_LE(canvas.zoom().zoomLevel(), 100);
    for (const GraphNodePtr& each : page->editor().graph().nodes())
        EXPECT_TRUE(shown(each)) << each->title << ": Fit shows the whole graph";

    // Far off the graph, a rollback to the first step leaves the graph framed.
    canvas.zoom().setZoomLevel(100);
    // Moves the view far away from the graph, so that finding a node in view later must be the
    // rollback's doing.
    canvas.centerOn(QPointF(-5000, -5000));
    page->editor().rollback(node(frame->flowDataFrame()->transforms()[0].title()));
    settle();
    // Both sources, the union and the rename remain; the two sorts after it are gone.
    ASSERT_EQ(page->editor().graph().nodes().size(), 4u);
    // One node in view is enough here, since the test asks for not facing an empty canvas.
    bool anyShown = false;
    for (const GraphNodePtr& each : page->editor().graph().nodes())
        anyShown = anyShown || shown(each);
    EXPECT_TRUE(anyShown) << "what remains after the rollback is in view";
}

// A rename edited, saved into its conflict, fixed and saved, with the keys
// alone, each key going where the keyboard is: the page takes the keyboard
// in its graph, Tab goes from the new name to Cancel and Save (not into the
// rows, whose grid keeps Tab), Save hands the keyboard back to the graph,
// whence Tab reaches View affected; its popover's Fix All has the keys, and
// then the bar's Save; after it the graph has the keyboard again.
TEST_F(ChangeHistoryPageTest, ARenameEditIsSavedWithItsConflictResolvedByKeysAlone)
{
    page->activateWindow();
    // Focus inside a window counts for the application only while that window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    GraphCanvasView* graph = page->canvas();
    ASSERT_TRUE(processEventsUntil([&] { return graph->hasFocus(); }, 2000)) << "the shown page has the keyboard in its graph";
    const auto keyboard = [] { return QApplication::focusWidget(); };
    // Sends the key to wherever a user's key would go: to the open popup's own focus widget,
    // otherwise to the application's. An assertion in a lambda leaves the lambda alone, which is
    // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const auto key = [&](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->focusWidget() : keyboard();
        ASSERT_TRUE(target) << "no widget has the keyboard";
        QTest::keyClick(target, pressed, modifiers);
        drainEvents();
    };
    // Names the widget that has the keyboard, so that a failed focus check says where it went
    // instead.
    const auto held = [&] { return keyboard() ? QString::fromLatin1(keyboard()->metaObject()->className()) + " " + keyboard()->objectName() : QString("nothing"); };

    // From the last node, Left twice: the rename; its menu's Edit.
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Left));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Left));
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    // The page opens on the last sort, so two steps to the left end on the rename.
    ASSERT_EQ(graph->selectedNode(), rename);
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_F10, Qt::ShiftModifier));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    // The menu opens by keyboard without an active entry; Down makes its first one active.
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction()->text().remove('&'), "Edit");
    QTest::keyClick(menu, Qt::Key_Return);
    drainEvents();
    auto* detail = qobject_cast<RenameColumnDetailView*>(page->bottomPanel()->detailView());
    ASSERT_TRUE(detail);
    ASSERT_EQ(keyboard(), detail->newNameField()) << "the new name has the keyboard";
    // Selects the old name, so that typing replaces it instead of adding to it.
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_A, Qt::ControlModifier));
    QTest::keyClicks(keyboard(), "tag");
    // The new name is checked against the columns before the step; until that has passed there is
    // no replacement for Save to take.
    ASSERT_TRUE(processEventsUntil([&] { return detail->editedReplacement().has_value(); }, 30000));

    // Tab: Cancel, then Save; Space saves.
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    EXPECT_EQ(keyboard(), page->bottomPanel()->editCancelButton()) << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    ASSERT_EQ(keyboard(), page->bottomPanel()->editSaveButton()) << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab, Qt::ShiftModifier));
    // Going back has to land on Cancel too, so the two buttons are neighbours in both directions.
    EXPECT_EQ(keyboard(), page->bottomPanel()->editCancelButton()) << "Shift+Tab goes back";
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    settle();
    // Saving this edit breaks the sort by "label", so it ends in a conflict and not in a changed
    // frame.
    ASSERT_TRUE(page->editor().pendingConflict());
    EXPECT_EQ(keyboard(), graph) << "after Save the graph has the keyboard: " << held().toStdString();

    // Tab from the graph reaches View affected; Space opens its list, whose
    // Fix All (or Fix) has the keys.
    ConflictResolutionBar* bar = page->conflictBar();
    // Bounded to twelve presses, so that a button outside the tab order ends in the assertion
    // below and not in an endless loop.
    for (int press = 0; press < 12 && keyboard() != bar->viewAffectedButton(); ++press)
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
    ASSERT_EQ(keyboard(), bar->viewAffectedButton()) << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    ASSERT_TRUE(bar->affectedPopover());
    // Asked of the popover itself, because a popup keeps track of its own focus widget.
    QWidget* inPopover = bar->affectedPopover()->focusWidget();
    ASSERT_TRUE(qobject_cast<QPushButton*>(inPopover)) << "a fix has the keyboard in the popover";
    // Matches both "Fix" and "Fix All", since which of them is offered depends on how many steps
    // are affected.
    EXPECT_TRUE(static_cast<QPushButton*>(inPopover)->text().startsWith("Fix"));
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    settle();
    ASSERT_TRUE(bar->isResolved());
    // With nothing left to fix, the keyboard moves on to Save without another Tab.
    ASSERT_EQ(keyboard(), bar->saveButton()) << "Save, the one thing left, has the keyboard: " << held().toStdString();
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Space));
    settle();
    EXPECT_FALSE(page->editor().pendingConflict());
    // The same outcome as with the mouse: the sort follows the new name.
    EXPECT_EQ(frame->flowDataFrame()->transforms()[1], sortBy("tag"));
    EXPECT_EQ(keyboard(), graph) << "the graph has the keyboard again: " << held().toStdString();
}

TEST_F(ChangeHistoryPageTest, ShowChangesMarksWhatTheSelectedStepDid)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    emit page->canvas()->nodeClicked(node("Union"));
    // For the union the toggle is dimmed yet still enabled, so dimming has to be told apart from
    // being disabled.
    EXPECT_TRUE(page->actionBar()->isDiffDimmed()) << "a source did nothing to compare";
    EXPECT_TRUE(page->actionBar()->diffToggle()->isEnabled()) << "dimmed, not disabled";
    emit page->canvas()->nodeClicked(rename);
    ASSERT_FALSE(page->actionBar()->isDiffDimmed());
    QTest::mouseClick(page->actionBar()->diffToggle(), Qt::LeftButton);
    // The comparison needs the tables before and after the step, which are computed in the
    // background.
    ASSERT_TRUE(processEventsUntil([&] { return page->bottomPanel()->shownDiff().has_value(); }, 30000));
    const TableDiff& diff = *page->bottomPanel()->shownDiff();
    ASSERT_TRUE(diff.columnChanges.count("label"));
    // Listed under the new name, with the old one as the value: "label" came from "name".
    EXPECT_EQ(diff.columnChanges.at("label"), ColumnChange::renamed("name"));
    // A rename touches no rows, so both counts agree.
    EXPECT_EQ(diff.rowCountBefore, diff.rowCountAfter);
    EXPECT_EQ(lastEvent("Change History Diff Overlay Toggled").value("is_active"), QVariant(true));

    QTest::mouseClick(page->actionBar()->diffToggle(), Qt::LeftButton);
    // Switching off takes effect at once, with nothing to compute and no wait.
    EXPECT_FALSE(page->bottomPanel()->shownDiff());
    EXPECT_EQ(lastEvent("Change History Diff Overlay Toggled").value("is_active"), QVariant(false));
}

TEST_F(ChangeHistoryPageTest, TheEditingFramesQueryGoesIntoTheTimelineEdit)
{
    ASSERT_TRUE(settleFrame(fixture, *frame)); // its columns check the query's reference
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    ASSERT_TRUE(page->editor().beginTimelineEdit(rename));
    drainEvents();
    const auto& editing = page->bottomPanel()->timelineEditFrame();
    ASSERT_TRUE(editing);
    // The editing frame's query editor, opened from its footer's switch.
    DataFrameView* view = nullptr;
    for (DataFrameView* candidate : page->bottomPanel()->findChildren<DataFrameView*>())
        if (&candidate->dataFrame() == editing.get())
            view = candidate;
    ASSERT_TRUE(view);
    QTest::mouseClick(view->footer()->editorSwitch()->button(), Qt::LeftButton);
    // The editor area appears through the click on the footer's switch.
    ASSERT_TRUE(view->editorArea());
    DataFrameEditorBody* body = view->editorArea()->editorBody();
    ASSERT_TRUE(body);
    // The editing frame reads the frame it edits as itself: the steps up to
    // the insertion point.
    const std::string text = "SELECT * FROM frame_reference('" + frame->id().toString() + "')";
    // The overrides make the page's frame id stand for the state at the insertion point. Without
    // them the reference would mean the frame with all of its steps.
    const FlowDataFramePtr query = queryFlow(*fixture.document, *editing, text, body->frameResolutionOverrides());
    const auto* source = query->source().as<UserProvidedQueryFlowSource>();
    ASSERT_TRUE(source);
    ASSERT_EQ(source->referencedFrames().size(), 1u);
    EXPECT_EQ(source->referencedFrames()[0]->id(), frame->id());
    // The rename alone: the two sorts come after the insertion point and must not be in what the
    // query reads.
    EXPECT_EQ(source->referencedFrames()[0]->transforms().size(), 1u);

    // Run, then Apply: the query goes into the edit, the frame stays.
    editing->sqlQuery = text;
    bool ran = false;
    // Records success alone, so a run that fails shows up as the wait below running out.
    QObject::connect(body, &DataFrameEditorBody::queryRunFinished, [&](bool succeeded) { ran = succeeded; });
    body->requestRun();
    ASSERT_TRUE(processEventsUntil([&] { return ran; }, 30000));
    // Kept to show later that applying the query has not replaced the frame's flow.
    const FlowDataFramePtr before = frame->flowDataFrame();
    body->requestApply();
    drainEvents();
    const auto& replacement = page->editor().timelineEdit()->replacementSource;
    ASSERT_TRUE(replacement);
    const auto* applied = replacement->source().as<UserProvidedQueryFlowSource>();
    ASSERT_TRUE(applied);
    ASSERT_EQ(applied->referencedFrames().size(), 1u);
    // Were the id kept, the frame would end up containing a source with its own id once the edit
    // is done.
    EXPECT_NE(applied->referencedFrames()[0]->id(), frame->id()) << "no id twice once the query is the frame's source";
    // The text has to follow: it must name the new id, or the query would point at something its
    // source does not carry.
    EXPECT_NE(applied->query().find(applied->referencedFrames()[0]->id().toString()), std::string::npos);
    // The query waits in the edit session; the frame changes only if the edit is completed.
    EXPECT_EQ(frame->flowDataFrame(), before);
    EXPECT_EQ(page->timelineEditBar()->title(), timelineEditQueryAppliedTitle());
    EXPECT_EQ(lastEvent("Apply Query Preview").value("timeline_edit"), QVariant(true));
    page->editor().cancelTimelineEdit();
}

TEST(ChangeHistoryNodeDrag, OnlyThisProcesssDragIsTakenAndBadBytesAreRefused)
{
    auto frame = FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl("/data/sales.csv"))), {sortBy("id")});
    // The data object made here is the drag of this process, and the rest of the test varies what
    // it holds.
    auto data = ChangeHistoryNodeDrag::mimeData(Uuid::random(), *frame);
    ASSERT_TRUE(ChangeHistoryNodeDrag::isOwnNodeDrag(*data));
    const FlowDataFramePtr copy = ChangeHistoryNodeDrag::droppedCopy(*data);
    ASSERT_TRUE(copy);
    // A drop makes a separate frame: a new name and a new id, but the same steps.
    EXPECT_EQ(copy->name(), "sales (Copy)");
    EXPECT_NE(copy->id(), frame->id());
    EXPECT_EQ(copy->transforms(), frame->transforms());

    QMimeData foreign;
    // The same bytes in a plain data object are refused, so the bytes alone do not prove where a
    // drag came from.
    foreign.setData(ChangeHistoryNodeDrag::mimeType, data->data(ChangeHistoryNodeDrag::mimeType));
    EXPECT_FALSE(ChangeHistoryNodeDrag::isOwnNodeDrag(foreign));
    EXPECT_FALSE(ChangeHistoryNodeDrag::droppedCopy(foreign));

    // Broken-off JSON inside the process's own drag: its origin passes, so it is the reading that
    // has to refuse it, and without a crash.
    data->setData(ChangeHistoryNodeDrag::mimeType, "{\"id\": 3");
    EXPECT_FALSE(ChangeHistoryNodeDrag::droppedCopy(*data));
}

TEST_F(ChangeHistoryPageTest, ARenamesSettingsShowAtOnceAndItsNameIsCheckedWhetherEditedBeforeOrAfterItsRowsShow)
{
    // Both orders in turn: editing before the columns before the step are known, and after the
    // rows have shown.
    for (const bool editBeforeRows : {true, false}) {
        const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
        page->selectNode(rename, false);
        auto* detail = qobject_cast<RenameColumnDetailView*>(page->bottomPanel()->detailView());
        ASSERT_TRUE(detail);
        // The old name comes from the step itself, so it has to be there without waiting for a
        // computation.
        EXPECT_FALSE(detail->originalNameLabel()->text().isEmpty()) << "the settings show before the rows";
        const auto rowsShown = [&] {
            const auto& preview = page->bottomPanel()->previewFrame();
            // An error also ends the wait, so a failing preview does not use up the whole timeout.
            return preview && (preview->state()->arrowPreview || preview->state()->preview || preview->state()->error);
        };
        if (!editBeforeRows) {
            ASSERT_TRUE(processEventsUntil(rowsShown, 30000));
        }
        page->bottomPanel()->beginEdit();
        {
            // Edit mode as the user sees it: a 28-pixel bar under the editor,
            // Cancel at its left, Save at its right, and the blue dashes round
            // the step pane.
            ChangeHistoryBottomPanel& panel = *page->bottomPanel();
            QWidget* bar = panel.editBar();
            ASSERT_TRUE(bar->isVisible());
            EXPECT_EQ(bar->height(), 28);
            // Bar and editor may have different parents, so both are brought into the panel's
            // coordinates before they are compared.
            const QRect shownBar(bar->mapTo(&panel, QPoint(0, 0)), bar->size());
            const QRect shownEditor(detail->mapTo(&panel, QPoint(0, 0)), detail->size());
            EXPECT_LE(shownEditor.bottom(), shownBar.top()) << "the bar lies under the editor";
            // Left and right are judged by which half of the bar holds a button's middle, not by
            // exact places.
            EXPECT_LT(panel.editCancelButton()->geometry().center().x(), bar->width() / 2);
            EXPECT_GT(panel.editSaveButton()->geometry().center().x(), bar->width() / 2);
            EXPECT_TRUE(panel.editBorder()->isVisible());
            EXPECT_TRUE(QRect(panel.editBorder()->mapTo(&panel, QPoint(0, 0)), panel.editBorder()->size()).contains(shownBar));
            const QImage border = panel.editBorder()->grab().toImage();
            // Near the corner the border has to have painted something; where there is no dash the
            // alpha would be 0.
            EXPECT_NE(border.pixelColor(QPoint(2, 2) * border.devicePixelRatio()).alpha(), 0) << "a dash at the corner";
        }
        // The old name is selected first, so that the keys replace it.
        detail->newNameField()->selectAll();
        QTest::keyClicks(detail->newNameField(), "amount");
        // "amount" is a column before the step: refused once the columns are read.
        ASSERT_TRUE(processEventsUntil([&] {
            const QString refusal = detail->refusalLabel()->text();
            // The label may first say that it is still checking, which is no refusal yet; the wait
            // goes on until another text stands there.
            return !refusal.isEmpty() && !refusal.startsWith("Checking");
        }, 30000)) << editBeforeRows;
        // A refused name gives no replacement, which is why the Save below has nothing to apply.
        EXPECT_FALSE(detail->editedReplacement()) << editBeforeRows;
        // Save with a refused name ends the edit, and says why in the change
        // history's log, never on standard output.
        QPushButton* save = nullptr;
        // Searched by text and visibility, so that a hidden button with the same text is not the
        // one pressed.
        for (QPushButton* button : page->bottomPanel()->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Save") && button->isVisible())
                save = button;
        ASSERT_TRUE(save) << editBeforeRows;
        testing::internal::CaptureStdout();
        QStringList said;
        {
            // Messages are collected as long as this object lives, so they are read inside the
            // block, right after the click.
            const CapturedMessages log("com.vorntrevani.ChangeHistory");
            QTest::mouseClick(save, Qt::LeftButton);
            said = log.messages();
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << editBeforeRows;
        // One message and not several: the refusal is reported once.
        EXPECT_EQ(said.size(), 1) << editBeforeRows;
        EXPECT_TRUE(!said.isEmpty() && said.front().startsWith("[SaveEdit] BAIL")) << said.join('\n').toStdString();
        EXPECT_FALSE(save->isVisible()) << "the edit is over";
        EXPECT_FALSE(page->bottomPanel()->editBorder()->isVisible());
        // The frame still has the rename it started with.
        EXPECT_EQ(frame->flowDataFrame()->transforms()[0], AnyTransform(RenameColumnTransform("name", "label")));
        // The rows are awaited again, so that the next round starts from a page at rest.
        ASSERT_TRUE(processEventsUntil(rowsShown, 30000));
        settle();
    }
}

TEST(ConflictResolutionBar, CountsListsAndFixesWhatRemains)
{
    // A sort that misses one column, in frame "f" at the given step. The step index keeps the
    // impacts apart.
    const auto missing = [](int64_t index, const char* column) {
        return NodeImpact(NodeIdentifier("f", index), ImpactErrorCategory::missingColumn, ImpactNodeType::sort, {}, {column});
    };
    const NodeImpact first = missing(1, "a");
    const NodeImpact second = missing(2, "b");
    // Lies in another frame, "g", and is handed over without a graph node: it counts in the title
    // but cannot be listed.
    const NodeImpact elsewhere(NodeIdentifier("g", 0), ImpactErrorCategory::sourceRemoved, ImpactNodeType::filter, {}, {});
    const auto nodeFor = [](const char* title) { return std::make_shared<GraphNode>(title, ChangeHistoryNodeType(TransformType::sort)); };
    // The first fields set up the conflict and the later ones say what the bar must show.
    // fixButtons counts the single fixes without Fix All.
    struct Case {
        const char* name;
        std::vector<NodeImpact> remaining;
        bool withNodes;
        bool offersFix;
        const char* title;
        bool viewAffected;
        int fixButtons;
        bool fixAll;
    };
    const std::vector<Case> cases {
        {"one problem", {first}, true, true, "Editing \"Rename\" affects 1 downstream node", true, 1, false},
        {"two fixable", {first, second}, true, true, "Editing \"Rename\" affects 2 downstream nodes", true, 2, true},
        {"no mapping offers no fix", {first, second}, true, false, "Editing \"Rename\" affects 2 downstream nodes", true, 0, false},
        {"no node in the graph", {elsewhere}, false, true, "Editing \"Rename\" affects 1 downstream node", false, 0, false},
        {"resolved", {}, true, true, "All issues resolved", false, 0, false},
    };
    for (const Case& c : cases) {
        ConflictResolutionBar bar;
        bar.resize(600, 28);
        // Placed low enough on the screen to leave room for the popover above the bar.
        bar.move(100, 400);
        bar.show();
        PendingConflictResolution pending;
        pending.kind = PendingConflictResolution::Kind::edit;
        pending.changedTitle = "Rename";
        pending.actionVerb = "Editing";
        pending.cancelTitle = "Cancel";
        pending.remainingImpacts = c.remaining;
        // The mapping from the old to the new column is what a fix would write into a step;
        // without it there is no fix to offer.
        if (c.offersFix)
            pending.columnMapping = std::make_pair(std::string("a"), std::string("z"));
        std::vector<std::pair<GraphNodePtr, NodeImpact>> affected;
        // Both nodes are handed over even when just one impact remains, so the bar has to list by
        // what remains: "one problem" must show one Fix and not two.
        if (c.withNodes)
            for (const NodeImpact& impact : {first, second})
                affected.emplace_back(nodeFor("Sort"), impact);
        bar.update(pending, affected);
        EXPECT_EQ(bar.title(), c.title) << c.name;
        // Resolved means that nothing remains, whatever nodes were passed along.
        EXPECT_EQ(bar.isResolved(), c.remaining.empty()) << c.name;
        EXPECT_EQ(bar.saveButton()->isEnabled(), c.remaining.empty()) << c.name;
        EXPECT_EQ(bar.viewAffectedButton()->isVisible(), c.viewAffected) << c.name;
        EXPECT_TRUE(bar.statusIcon()->isVisible() && !bar.statusIcon()->pixmap().isNull()) << c.name << ": the status symbol shows";
        // Escape works as Cancel, in a resolved conflict too.
        EXPECT_EQ(bar.cancelButton()->shortcut(), QKeySequence(Qt::Key_Escape)) << c.name;
        // Without the button there is no popover to open, so the rest does not apply to these
        // cases.
        if (!c.viewAffected)
            continue;
        // Keeps the impacts of each signal apart, to tell one signal with two impacts from two
        // signals with one.
        std::vector<std::vector<NodeImpact>> fixes;
        QObject::connect(&bar, &ConflictResolutionBar::fixRequested, [&](const std::vector<NodeImpact>& impacts) { fixes.push_back(impacts); });
        bar.showAffectedPopover();
        ASSERT_TRUE(bar.affectedPopover()) << c.name;
        EXPECT_LE(bar.affectedPopover()->geometry().bottom(), bar.viewAffectedButton()->mapToGlobal(QPoint(0, 0)).y())
            << c.name << ": above its button, over the graph";
        int fixButtons = 0;
        QPushButton* fixAll = nullptr;
        for (QPushButton* button : bar.affectedPopover()->findChildren<QPushButton*>()) {
            // Adds 1 for an exact and visible "Fix"; the text of Fix All differs and is not
            // counted.
            fixButtons += button->text() == "Fix" && button->isVisible();
            if (button->text().startsWith("Fix All"))
                fixAll = button;
        }
        EXPECT_EQ(fixButtons, c.fixButtons) << c.name;
        ASSERT_EQ(fixAll != nullptr, c.fixAll) << c.name;
        if (fixAll) {
            EXPECT_EQ(fixAll->text(), fixAllTitle(2)) << c.name;
            QTest::mouseClick(fixAll, Qt::LeftButton);
            // Fix All asks once for everything together, so the owner can handle it as one change.
            ASSERT_EQ(fixes.size(), 1u) << c.name;
            const auto& passed = fixes.front();
            ASSERT_EQ(passed.size(), 2u) << c.name;
            EXPECT_EQ(passed[0].nodeIdentifier(), first.nodeIdentifier()) << c.name << ": in the order they remain";
            EXPECT_FALSE(bar.affectedPopover()) << c.name << ": Fix All closes the popover";
        }
    }
}

// The "+" over an edge: only its middle counts, it waits 0.3 s, and it
// opens a timeline edit after the edge's source; never during a session.
TEST_F(ChangeHistoryPageTest, RestingOnAnEdgesMiddleOffersToInsertThere)
{
    GraphCanvasView* canvas = page->canvas();
    drainEvents();
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    const GraphNodePtr after = rename->children.front();
    // Edges leave and enter 35 below the top of a node: out is the right side of the rename, in
    // the left side of the step after it.
    const QPointF out = canvas->itemFor(rename->id())->pos() + QPointF(rename->size.width(), 35);
    const QPointF in = canvas->itemFor(after->id())->pos() + QPointF(0, 35);
    const QPointF middle = (out + in) / 2;
    // 19.9 from the middle is still inside a radius of 20, while the next check at exactly 20 is
    // outside.
    const auto hit = canvas->hitTestEdge(middle + QPointF(0, 19.9), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->edge->sourceNode.lock(), rename);
    EXPECT_FALSE(canvas->hitTestEdge(middle + QPointF(0, 20), 20)) << "the hot spot ends strictly at 20";
    // Another edge may be hit at that place, so a hit is acceptable as long as it is not this
    // edge.
    EXPECT_FALSE(canvas->hitTestEdge(out + QPointF(2, 0), 20) && canvas->hitTestEdge(out + QPointF(2, 0), 20)->edge == hit->edge)
        << "a pointer at the edge's end is not on its middle";

    canvas->scrollToNode(rename);
    drainEvents();
    // Mapped after the scrolling, as the position in the viewport changes with it.
    const QPoint at = canvas->mapFromScene(middle);
    QTest::mouseMove(canvas->viewport(), at);
    // The edge is remembered as soon as the pointer rests on it, while the button waits for its
    // delay.
    EXPECT_TRUE(canvas->hoveredEdgeId());
    EXPECT_FALSE(canvas->edgeHoverButton()) << "not before the delay";
    ASSERT_TRUE(processEventsUntil([&] { return canvas->edgeHoverButton() != nullptr; }, 2000));
    QToolButton* plus = canvas->edgeHoverButton();
    EXPECT_TRUE(plus->isVisible());
    EXPECT_EQ(plus->size(), QSize(24, 24));
    // Two pixels allow for rounding between scene and viewport.
    EXPECT_LE((plus->geometry().center() - at).manhattanLength(), 2) << "centred on the edge's middle";
    EXPECT_EQ(plus->accessibleName(), "Insert transforms here");
    EXPECT_FALSE(canvas->hoveredEdgeId()) << "showing, it remembers no edge";
    QTest::mouseClick(plus, Qt::LeftButton);
    drainEvents();
    // The click opens the edit straight away, and the button goes with it.
    ASSERT_TRUE(page->editor().timelineEdit());
    EXPECT_FALSE(canvas->edgeHoverButton());

    // In the timeline edit, the edges offer nothing.
    const GraphNodePtr last = page->editor().lastNode();
    // Skipped when the last node has no parent, since there would be no edge to try.
    if (const GraphNodePtr before = last->parent.lock()) {
        const QPointF lastMiddle = (canvas->itemFor(before->id())->pos() + QPointF(before->size.width(), 35)
                                       + canvas->itemFor(last->id())->pos() + QPointF(0, 35)) / 2;
        QTest::mouseMove(canvas->viewport(), canvas->mapFromScene(lastMiddle));
        // Longer than the delay of 0.3 s, so a button that was going to appear would be there by
        // now.
        QTest::qWait(400);
        EXPECT_FALSE(canvas->edgeHoverButton());
        EXPECT_FALSE(canvas->hoveredEdgeId());
    }
}

TEST_F(ChangeHistoryPageTest, APressOnTheGroundPansAndSelectsNothing)
{
    GraphCanvasView* canvas = page->canvas();
    // Enlarged, so that the canvas has something to scroll.
    canvas->zoom().setZoomLevel(200);
    drainEvents();
    const GraphNodePtr selected = canvas->selectedNode();
    const QPoint ground(5, 5);
    // Makes sure the press lands on empty canvas; on a node it would select and not pan.
    ASSERT_FALSE(canvas->itemAt(ground));
    const QPoint before(canvas->horizontalScrollBar()->value(), canvas->verticalScrollBar()->value());
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, ground);
    // Panning begins with the press, before any movement, and the closed hand says so.
    EXPECT_TRUE(canvas->isPanning());
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    // Built by hand to state the held left button: a move event has no button of its own but lists
    // the ones that are down.
    QMouseEvent move(QEvent::MouseMove, QPointF(ground + QPoint(40, 30)), canvas->viewport()->mapToGlobal(QPointF(ground + QPoint(40, 30))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &move);
    const QPoint moved(canvas->horizontalScrollBar()->value(), canvas->verticalScrollBar()->value());
    // The pointer goes 40 right and 30 down, so the scroll values fall by the same amounts and the
    // grabbed point stays under the pointer.
    EXPECT_EQ(moved, before - QPoint(40, 30)) << "the content follows the pointer";
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, ground + QPoint(40, 30));
    EXPECT_FALSE(canvas->isPanning());
    EXPECT_NE(canvas->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    // Panning must leave the selection as it was.
    EXPECT_EQ(canvas->selectedNode(), selected);
}

TEST_F(ChangeHistoryPageTest, TheSplitGivesTheGraphItsShareAndTheOverlayToggleOnlyStepsHave)
{
    drainEvents();
    // Both sides of the split keep at least their minimum height in a page 800 high.
    EXPECT_GE(page->canvas()->height(), ChangeHistoryView::minimumCanvasHeight);
    EXPECT_GE(page->bottomPanel()->height(), ChangeHistoryView::minimumBottomPanelHeight);
    EXPECT_EQ(page->actionBar()->height(), ChangeHistoryView::dividerHeight);
    // A source shows no overlay toggle; a step shows it whole, and the summary keeps its place.
    const int summaryX = page->actionBar()->summaryLabel()->x();
    // Four parents up from the last sort: the sort by "label", the rename, the union and then one
    // of the union's inputs. What the test needs is that the node reached is a source, which the
    // next line makes sure of.
    const GraphNodePtr union_ = page->editor().lastNode()->parent.lock()->parent.lock()->parent.lock()->parent.lock();
    ASSERT_TRUE(union_ && union_->reference && union_->reference->isSource());
    page->selectNode(union_, false);
    // Hidden altogether for a source like this one, not just dimmed.
    EXPECT_FALSE(page->actionBar()->diffToggle()->isVisibleTo(page.get()));
    EXPECT_EQ(page->actionBar()->summaryLabel()->x(), summaryX);
    page->selectNode(page->editor().lastNode(), false);
    EXPECT_TRUE(page->actionBar()->diffToggle()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->actionBar()->isDiffDimmed());

    // The panel grown by 100 scrolls the graph by 50, never above its top.
    page->canvas()->zoom().setZoomLevel(300);
    // Lets the scroll bars take in the new zoom before their range is read.
    drainEvents();
    QScrollBar* vertical = page->canvas()->verticalScrollBar();
    // The middle of the range leaves room in both directions.
    vertical->setValue(vertical->maximum() / 2);
    const int from = vertical->value();
    page->adjustCanvasScroll(100);
    // Half of the panel's growth, so the graph's middle stays roughly in the middle of what is
    // left of the canvas.
    EXPECT_EQ(vertical->value(), from + 50);
    vertical->setValue(10);
    page->adjustCanvasScroll(-100);
    // From 10, half of -100 would lead to -40; the value stops at 0.
    EXPECT_EQ(vertical->value(), 0);
}

TEST_F(ChangeHistoryPageTest, AConflictFramesTheGraphInOrangeThenGreen)
{
    // The border is made when the first conflict needs it, so until then the pointer is null.
    EXPECT_FALSE(page->conflictBorder()) << "none before the first conflict";
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    page->editor().saveEdit(rename, AnyTransform(RenameColumnTransform("name", "tag")));
    settle();
    ASSERT_TRUE(page->editor().pendingConflict());
    DashedBorder* border = page->conflictBorder();
    ASSERT_TRUE(border && border->isVisible());
    // The border lies in the page's coordinates and covers exactly the canvas.
    EXPECT_EQ(border->geometry(), QRect(page->canvas()->mapTo(page.get(), QPoint()), page->canvas()->size()));
    EXPECT_EQ(border->color(), paintColor(systemColors::orange));
    const QImage orange = border->grab().toImage();
    // Reads a point in the top row, 6 from the left or 0 in a very narrow image. Hues are compared
    // and not whole colours, so the opacity and smoothing of the line do not matter.
    EXPECT_EQ(QColor(orange.pixel(orange.width() / 2 > 6 ? 6 : 0, 1)).hue(), paintColor(systemColors::orange).hue())
        << "the dash paints in orange along the top";
    fixFromAffectedPopover(page->conflictBar());
    settle();
    // The same border changes its colour; it is not replaced by another.
    EXPECT_EQ(border->color(), paintColor(systemColors::green));
    EXPECT_TRUE(page->conflictBar()->statusIcon()->isVisible());
    QTest::mouseClick(page->conflictBar()->saveButton(), Qt::LeftButton);
    settle();
    // It is hidden and not deleted, so the pointer taken earlier can still be asked.
    EXPECT_FALSE(border->isVisible()) << "gone with the resolution";
}

TEST_F(ChangeHistoryPageTest, ADeletedNodeGoesInAPuff)
{
    drainEvents();
    const GraphNodePtr last = page->editor().lastNode();
    page->selectNode(last, false);
    // Selecting scrolls the canvas, and a position mapped before it rests would be wrong by the
    // time of the puff.
    ASSERT_TRUE(processEventsUntil([&] { return !page->canvas()->isScrollAnimating(); }, 2000));
    // Worked out before the deletion, since the node's item is gone afterwards.
    const QPoint centre = page->canvas()->mapFromScene(page->canvas()->itemFor(last->id())->pos() + QPointF(last->size.width() / 2, last->size.height() / 2));
    QTest::mouseClick(page->actionBar()->deleteButton(), Qt::LeftButton);
    // The deletion waits for its check of what follows; the puff comes with it.
    QList<PoofEffect*> puffs;
    // The list is assigned within the condition, because the puff lives only briefly and has to be
    // caught while it exists.
    ASSERT_TRUE(processEventsUntil([&] { return !(puffs = page->canvas()->viewport()->findChildren<PoofEffect*>()).isEmpty(); }, 30000));
    ASSERT_EQ(puffs.size(), 1);
    EXPECT_TRUE(puffs.front()->isVisible());
    // The puff is centred on where the node was, give or take the rounding of the mapping.
    EXPECT_LE((puffs.front()->geometry().center() - centre).manhattanLength(), 2) << "over the node that went";
    settle();
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 2u);
    // The effect deletes itself when its animation ends, so an empty list shows that nothing is
    // left over.
    EXPECT_TRUE(processEventsUntil([&] { return page->canvas()->viewport()->findChildren<PoofEffect*>().isEmpty(); }, 2000))
        << "it removes itself";
}

TEST_F(ChangeHistoryPageTest, CreateNewFrameAsksANameAndOpensTheNodesStateAsACopy)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    page->selectNode(rename, false);
    // Opens the dialog through the bar's button and finds it by its object name among the page's
    // children; null when none opened.
    const auto openDialog = [&]() -> QInputDialog* {
        QTest::mouseClick(page->actionBar()->createFrameButton(), Qt::LeftButton);
        return page->findChild<QInputDialog*>("CreateNewFrameDialog");
    };
    struct Case {
        const char* name;
        QString typed;
        bool accepted;
        const char* created; // none: nothing made
    };
    const std::vector<Case> cases {
        {"cancelled", "kept", false, nullptr},
        {"only spaces", "   ", true, nullptr},
        {"trimmed", "  Renamed only  ", true, "Renamed only"},
    };
    for (const Case& c : cases) {
        // Counted anew in each round, as an accepted round adds a frame.
        const size_t before = fixture.document->frames().size();
        QInputDialog* dialog = openDialog();
        ASSERT_TRUE(dialog && dialog->isVisible()) << c.name;
        EXPECT_EQ(dialog->windowTitle(), "Create New Frame");
        EXPECT_EQ(dialog->labelText(), "Enter a name for the new frame:");
        EXPECT_EQ(dialog->okButtonText(), "Create");
        // The suggested name is built from the title of the node; what follows it is left open
        // here.
        EXPECT_TRUE(dialog->textValue().startsWith("Frame from " + QString::fromStdString(rename->title))) << c.name;
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->placeholderText(), "Frame name");
        // Replaces the suggestion, so that the frame's name comes from the typed text alone.
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        if (c.accepted)
            dialog->accept();
        else
            dialog->reject();
        drainEvents();
        const auto frames = fixture.document->frames();
        // A name of nothing but spaces is treated like Cancel: no frame and no message about it.
        if (!c.created) {
            EXPECT_EQ(frames.size(), before) << c.name << ": nothing made";
            continue;
        }
        ASSERT_EQ(frames.size(), before + 1) << c.name;
        // The new frame is added at the end of the document's list.
        const std::shared_ptr<DataFrame> made = frames.back();
        EXPECT_EQ(made->name(), c.created);
        // The flow has to carry the frame's id and not the one it was copied from, or two frames
        // would share one flow id.
        EXPECT_EQ(made->flowDataFrame()->id(), made->id()) << "its flow under its own id";
        EXPECT_NE(made->id(), frame->id());
        // The node is the first step, so the copy has the source and that one step.
        EXPECT_EQ(made->flowDataFrame()->transforms().size(), 1u) << "the steps up to the node";
        EXPECT_EQ(made->flowDataFrame()->transforms()[0], frame->flowDataFrame()->transforms()[0]);
        // Making the copy takes nothing away from the frame it came from.
        EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 3u) << "the page's frame keeps its steps";
        EXPECT_EQ(lastEvent("Change History Frame Created From Node").value("node_title").toString(), QString::fromStdString(rename->title));
    }
}

TEST_F(ChangeHistoryPageTest, ADraggedNodeTravelsAsItsOwnFadedPicture)
{
    drainEvents();
    const GraphNodePtr last = page->editor().lastNode();
    const auto image = page->canvas()->dragImage(last);
    ASSERT_TRUE(image);
    const QRectF bounds = page->canvas()->itemFor(last->id())->boundingRect();
    // Sizes are compared independent of the screen's pixel ratio: a pixmap of twice the pixels at
    // ratio 2 is the same size.
    EXPECT_EQ(image->pixmap.deviceIndependentSize().toSize(), bounds.size().toSize()) << "as large as on screen";
    // The grab point must lie within the picture, or the picture would hang beside the pointer.
    EXPECT_TRUE(QRect(QPoint(), image->pixmap.deviceIndependentSize().toSize()).contains(image->hotSpot));
    // The node's icon, at seven tenths: no pixel of it is opaque.
    const QImage picture = image->pixmap.toImage();
    int strongest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strongest = std::max(strongest, qAlpha(picture.pixel(x, y)));
    // Seven tenths of 255 is 178 when cut to a whole number. The strongest pixel must come within
    // 3 of that, so the picture is neither opaque nor fainter than meant.
    EXPECT_NEAR(strongest, int(0.7 * 255), 3);
    // Without a node there is no picture, and asking must not crash.
    EXPECT_FALSE(page->canvas()->dragImage(nullptr));
}

TEST(ConflictResolutionBar, ALongTitleIsCutAtItsEndAndTheButtonsStay)
{
    ConflictResolutionBar bar;
    // Too narrow for the title below, yet wide enough for both buttons.
    bar.resize(360, 28);
    bar.show();
    PendingConflictResolution pending;
    pending.changedTitle = QString(80, QLatin1Char('r'));
    pending.actionVerb = "Deleting";
    pending.cancelTitle = "Cancel";
    pending.remainingImpacts = {NodeImpact(NodeIdentifier("f", 1), ImpactErrorCategory::missingColumn, ImpactNodeType::sort, {}, {"a"})};
    // No nodes are passed, so the bar has a title that counts one impact but nothing to list.
    bar.update(pending, {});
    QApplication::processEvents();
    const ElidedLabel* title = bar.titleLabel();
    EXPECT_TRUE(title->text().endsWith(QStringLiteral("\u2026"))) << title->text().toStdString();
    EXPECT_TRUE(title->text().startsWith(QStringLiteral("Deleting \"rrr")));
    // The shortened text has to fit the label as measured, so that the ellipsis itself is not cut
    // off.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width()) << "nothing of it is clipped";
    // What the label leaves out can still be read in full in its tool tip.
    EXPECT_EQ(title->toolTip(), bar.title());
    EXPECT_TRUE(bar.title().endsWith(" affects 1 downstream node"));
    for (const QWidget* button : {static_cast<QWidget*>(bar.cancelButton()), static_cast<QWidget*>(bar.saveButton())}) {
        EXPECT_TRUE(button->isVisible());
        // At least the width each button asks for: the title alone gives way.
        EXPECT_GE(button->width(), button->sizeHint().width()) << "the buttons keep their room";
        EXPECT_LE(button->geometry().right(), bar.width());
    }
}

// Fit on chains of a frame's usual lengths, in a page of a laptop's width:
// the titles stay readable (the zoom never makes them smaller than
// minimumTitlePixels on screen), a chain that fits shows whole and stays so
// when a node is clicked and when a step is deleted, and a longer one is
// scrolled: the selected node in view, never the empty canvas past the
// graph's ends.
TEST(ChangeHistoryFit, ShowsTheGraphReadablyAndScrollsWhereItMust)
{
    PipelineDocument fixture;
    const QString path = fixture.writeFile("long.csv", generatedCsv(20));
    // Up to five steps have to show whole at a readable size in this page; eight and more cannot,
    // and have to scroll.
    const struct {
        int steps;
        bool fitsReadably;
    } cases[] = {{3, true}, {5, true}, {8, false}, {14, false}};
    for (const auto& c : cases) {
        std::vector<AnyTransform> transforms;
        // Neighbouring steps sort by different columns, starting with "name". Sorts change no
        // columns, so any one of them can be deleted without a conflict.
        for (int i = 0; i < c.steps; ++i)
            transforms.push_back(sortBy(i % 2 ? "id" : "name"));
        auto frame = fixture.addFrame(
            FlowDataFrame::make(Uuid::random(), "long", AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString()))), transforms));
        auto page = std::make_unique<ChangeHistoryView>(frame);
        page->resize(1400, 860);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        drainEvents();
        GraphCanvasView& canvas = *page->canvas();
        const auto visible = [&] { return canvas.mapToScene(canvas.viewport()->rect()).boundingRect(); };
        // The area covered by the nodes together, read again at each call because clicks and
        // deletions change it.
        const auto graph = [&] {
            QRectF bounds;
            for (const auto& node : page->editor().graph().nodes())
                bounds |= canvas.itemFor(node->id())->sceneBoundingRect();
            return bounds;
        };
        const auto shown = [&](const GraphNodePtr& node) {
            // A missing node or one without an item counts as not shown, so an absent selection
            // fails the check instead of crashing it.
            const ChangeHistoryNodeItem* item = node ? canvas.itemFor(node->id()) : nullptr;
            return item && visible().contains(item->sceneBoundingRect());
        };
        // Run after each stage with the same demands, apart from the selection, which is left out
        // when the stage has removed it.
        const auto check = [&](const char* stage, bool selectionShown) {
            const std::string at = std::to_string(c.steps) + " steps, " + stage;
            // The caption as painted: its font's pixels at the view's scale.
            const QFont title = ChangeHistoryNodeItem::titleFont();
            // Points to pixels, then the view's scale: 12 points at 96 dots per inch are 16
            // pixels, and at a zoom of 50 % they are drawn 8 high.
            const double pixels = title.pointSizeF() * canvas.logicalDpiY() / 72.0 * canvas.transform().m11();
            // The hundredth allows for rounding in the zoom level.
            EXPECT_GE(pixels, GraphCanvasView::minimumTitlePixels - 0.01) << at << ": titles drawn at " << pixels << " px";
            EXPECT_LE(canvas.zoom().zoomLevel(), 100) << at;
            if (c.fitsReadably) {
                for (const auto& node : page->editor().graph().nodes())
                    EXPECT_TRUE(shown(node)) << at << ": " << node->title << " out of view";
            } else {
                if (selectionShown)
                    EXPECT_TRUE(shown(canvas.selectedNode())) << at << ": the selected node in view";
                // The view may reach past the first node by the margin and one pixel of rounding,
                // no further; the next line holds the right end to the same.
                EXPECT_GE(visible().left(), graph().left() - GraphCanvasView::graphMargin - 1) << at << ": nothing shown before the sources";
                EXPECT_LE(visible().right(), graph().right() + GraphCanvasView::graphMargin + 1) << at << ": nothing shown past the end";
            }
        };
        QTest::mouseClick(canvas.zoomControls()->fitButton(), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(check("Fit", true));
        if (!c.fitsReadably)
            EXPECT_EQ(canvas.zoom().zoomLevel(), canvas.readableZoomLevel()) << c.steps << " steps: as far out as reads";
        // A click on the leftmost step in view brings it towards the middle;
        // the graph stays framed.
        GraphNodePtr leftmost;
        // Picks a step, because it is deleted below, and one that is not selected yet, so that the
        // click has a selection to change.
        for (const auto& node : page->editor().graph().nodes())
            if (shown(node) && node != canvas.selectedNode() && node->reference && !node->reference->isSource()
                && (!leftmost || node->position.x() < leftmost->position.x()))
                leftmost = node;
        ASSERT_TRUE(leftmost);
        // Aims 20 above the middle of the node, mapped just before the click because Fit has moved
        // the view.
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.mapFromScene(canvas.itemFor(leftmost->id())->sceneBoundingRect().center() - QPointF(0, 20)));
        ASSERT_EQ(canvas.selectedNode(), leftmost);
        // The click sets off a scroll, and the view has to rest before it is measured.
        ASSERT_TRUE(processEventsUntil([&] { return !canvas.isScrollAnimating(); }, 2000));
        ASSERT_NO_FATAL_FAILURE(check("a node clicked", true));
        QTest::mouseClick(page->actionBar()->deleteButton(), Qt::LeftButton);
        // Waits for both: the check has ended, and the frame really has one step fewer.
        ASSERT_TRUE(processEventsUntil(
            [&] { return !page->editor().checker().isChecking() && frame->flowDataFrame()->transforms().size() == size_t(c.steps - 1); },
            30000));
        drainEvents();
        // The deleted node's selection went with it.
        ASSERT_NO_FATAL_FAILURE(check("a step deleted", false));
        page.reset();
        // The page goes first and the pool is emptied after it, so no work of this round reaches
        // into the next.
        backgroundPool().waitForDone(30000);
        drainEvents();
    }
}

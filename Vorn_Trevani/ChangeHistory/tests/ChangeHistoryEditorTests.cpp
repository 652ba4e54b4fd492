// The change history's operations over the real engine: node actions,
// conflicts with their quick fix, timeline edits and source replacement,
// each checked for downstream impacts on a worker.

#include "VornTrevani/ChangeHistory/ChangeHistoryEditor.h"
#include "VornTrevani/ChangeHistory/ChangeHistoryTexts.h"

#include "PipelineTestSupport.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Tests compare steps with ones freshly built here by ==, and check the id separately where a step
// has to stay the same step.
AnyTransform sortBy(const std::string& column) { return AnyTransform(SortTransform({FrameSortDescriptor(column, SortOrder::forward)})); }
AnyTransform renameStep(const std::string& from, const std::string& to) { return AnyTransform(RenameColumnTransform(from, to)); }

// The page's frame held by the test: writes go straight in and come back
// as the flow change the page hears.
class TestHost final : public ChangeHistoryHost {
public:
    // The live frame as the editor reads it. Writes replace the pointer, so a test can keep the
    // earlier one and compare it to show that nothing was written or that an undo put it back.
    FlowDataFramePtr flow;
    // Set from the fixture's document; a test sets it to null to run without an engine.
    Document* doc = nullptr;
    ChangeHistoryEditor* editor = nullptr;
    int confirmations = 0;
    // The answer to the question about unverified changes. It starts as a refusal, so a test has
    // to opt in before such a change is written.
    bool continueAnyway = false;
    int animations = 0;

    FlowDataFramePtr liveFlow() const override { return flow; }
    void writeFlow(const FlowDataFramePtr& written) override
    {
        // The frame is stored before the editor is told, because the editor reads it back through
        // liveFlow(). Until open() has set the editor, a write is stored and nobody is notified.
        flow = written;
        if (editor)
            editor->flowChanged();
    }
    Document* document() const override { return doc; }
    bool confirmUnverifiedImpacts() override
    {
        ++confirmations;
        return continueAnyway;
    }
    void playCommitAnimation(std::function<void()> done) override
    {
        // The callback runs at once, so a commit goes on without waiting for a real animation. The
        // count lets a test show that none was played.
        ++animations;
        done();
    }
    // A change the page did not make.
    void changeFromOutside(const FlowDataFramePtr& changed)
    {
        // The same two steps as writeFlow, but not asked for by the editor, which is what makes it
        // an outside change. Call it after open(), since the editor is used without a null check.
        flow = changed;
        editor->flowChanged();
    }
};

// Holds a document with two CSV files, the host and the editor under test. A test builds a frame
// with fileFrame(), passes it to open(), acts on nodes, and calls settle() before it looks at a
// result that depends on the worker's check.
class ChangeHistoryEditorTest : public testing::Test {
protected:
    ChangeHistoryEditorTest()
        : fixture(false)
    {
        // The tests use the columns id, name and amount of these files, so a step that reads one
        // of them resolves until an earlier step renames or drops it.
        salesPath = fixture.writeFile("sales.csv", generatedCsv(20));
        otherPath = fixture.writeFile("other.csv", generatedCsv(10, 100));
        host.doc = fixture.document.get();
    }

    // Each call makes a frame with a new random id, so two frames with the same name are still
    // different frames. An empty path means the sales file.
    FlowDataFramePtr fileFrame(const std::string& name, std::vector<AnyTransform> steps = {}, const QString& path = {})
    {
        return FlowDataFrame::make(Uuid::random(), name,
            AnyFlowSource(LocalFlowSource(FileUrl((path.isEmpty() ? salesPath : path).toStdString()))), std::move(steps));
    }

    ChangeHistoryEditor& open(FlowDataFramePtr flow)
    {
        // The order matters: the host must hold the frame before the editor is built on it, and
        // the host learns of the editor afterwards so that later writes reach it. Notices and
        // selections are recorded from the moment the signals are connected, not during
        // construction.
        host.flow = std::move(flow);
        editor = std::make_unique<ChangeHistoryEditor>(host);
        host.editor = editor.get();
        QObject::connect(editor.get(), &ChangeHistoryEditor::notice, [this](const QString& text) { notices.push_back(text); });
        QObject::connect(editor.get(), &ChangeHistoryEditor::selectionRequested,
            [this](const GraphNodePtr& node) { selected = node; });
        return *editor;
    }

    void settle()
    {
        // Waits up to 30 seconds for the checker to go idle, then delivers what is still queued.
        // If no check has started the wait ends at once, so tests that add a step to the editing
        // frame first wait for insertedTransforms to fill. A timeout fails the test but returns
        // from this helper alone.
        ASSERT_TRUE(processEventsUntil([this] { return !editor->checker().isChecking(); }, 30000));
        drainEvents();
    }

    // In a frame over a single file, node 0 is the source and step i is node i + 1. A write
    // changes the graph, so nodes are looked up again by index instead of being kept. An index
    // past the end throws.
    GraphNodePtr node(size_t index) const { return editor->graph().nodes().at(index); }
    // Finds a node by title for joined frames, where its index is not obvious. The first match
    // wins, and null means that there is none.
    GraphNodePtr nodeTitled(const std::string& title) const
    {
        for (const auto& candidate : editor->graph().nodes())
            if (candidate->title == title)
                return candidate;
        return nullptr;
    }
    // Reduces a frame to its step types, for a check that cares about which kinds are left and not
    // about their settings.
    std::vector<TransformType> stepKinds(const FlowDataFrame& frame) const
    {
        std::vector<TransformType> kinds;
        for (const auto& step : frame.transforms())
            kinds.push_back(step.transformType());
        return kinds;
    }

    PipelineDocument fixture;
    QString salesPath;
    QString otherPath;
    TestHost host;
    // Declared after the host and the document, so it is destroyed before them and never outlives
    // the host it was built on.
    std::unique_ptr<ChangeHistoryEditor> editor;
    std::vector<QString> notices;
    // The node of the latest selection request, null until one arrives.
    GraphNodePtr selected;
};

} // namespace

// Follows one insertion from start to redo. The edit is anchored at node 1, the sort by name, so
// the new step belongs between the two sorts: name, keep, amount.
TEST_F(ChangeHistoryEditorTest, InsertingAfterAStepPutsItBetweenAndUndoesAsOne)
{
    auto frame = fileFrame("sales", {sortBy("name"), sortBy("amount")});
    // Kept to show later that the steps around the insertion are the same steps and not copies
    // with new ids.
    const auto ids = std::vector<Uuid> {frame->transforms()[0].id(), frame->transforms()[1].id()};
    auto& page = open(frame);
    ASSERT_TRUE(page.beginTimelineEdit(node(1)));
    EXPECT_FALSE(page.beginTimelineEdit(node(0))) << "a second edit while one is open";
    EXPECT_EQ(page.temporalState().mode, CanvasTemporalState::Mode::timelineEdit);
    // During the edit even a node before the anchor can't be used, and the node after the anchor
    // is dimmed to 0.4.
    EXPECT_FALSE(page.nodeMarks().at(node(0)->id()).interactive);
    EXPECT_EQ(page.nodeMarks().at(node(2)->id()).alpha, 0.4);

    // This reference points into the open session, so it is read before the commit, which ends
    // that session.
    const auto& editing = page.timelineEdit()->editingFlow;
    EXPECT_NE(editing->id(), frame->id());
    EXPECT_EQ(editing->transforms().size(), 1u);
    // The editing frame has an id of its own, so whoever looks up the live frame's id needs this
    // override to get the frame being edited.
    EXPECT_EQ(page.frameResolutionOverrides().at(frame->id()), editing);
    // The kept columns include amount, which the later sort reads, so this insertion breaks
    // nothing.
    editing->addTransform(KeepColumnsTransform({"id", "name", "amount"}));
    // The session learns of the new step through the event loop and not within the call. The
    // editing frame now has two steps, of which the one past the anchor counts as inserted.
    ASSERT_TRUE(processEventsUntil([&] { return page.timelineEdit()->insertedTransforms.size() == 1; }));
    settle();
    EXPECT_TRUE(page.timelineEdit()->currentImpacts.empty());

    page.commitTimelineEdit();
    settle();
    EXPECT_FALSE(page.timelineEdit());
    ASSERT_EQ(host.flow->transforms().size(), 3u);
    // The result takes the live frame's id, not the editing frame's, so the page goes on showing
    // the same frame.
    EXPECT_EQ(host.flow->id(), frame->id());
    EXPECT_EQ(host.flow->transforms()[0].id(), ids[0]);
    EXPECT_EQ(host.flow->transforms()[1].transformType(), TransformType::keepColumns);
    EXPECT_EQ(host.flow->transforms()[2].id(), ids[1]);
    EXPECT_EQ(page.undoManager().undoActionName(), "Insert Transforms");
    EXPECT_EQ(selected, page.lastNode());
    EXPECT_TRUE(notices.empty()) << "the page's own write cancels nothing";

    page.undoManager().undo();
    // One undo brings back the very frame from before the edit, so the insertion was registered as
    // a single change.
    EXPECT_EQ(host.flow, frame);
    page.undoManager().redo();
    EXPECT_EQ(host.flow->transforms().size(), 3u);
}

// The keep list drops amount, which the second sort reads. That is one impact, on node 2, and it
// turns Done into a conflict instead of a write.
TEST_F(ChangeHistoryEditorTest, InsertedStepsThatBreakALaterStepOpenAnInsertingConflict)
{
    auto& page = open(fileFrame("sales", {sortBy("name"), sortBy("amount")}));
    ASSERT_TRUE(page.beginTimelineEdit(node(1)));
    page.timelineEdit()->editingFlow->addTransform(KeepColumnsTransform({"id", "name"}));
    ASSERT_TRUE(processEventsUntil([&] { return !page.timelineEdit()->insertedTransforms.empty(); }));
    settle();
    ASSERT_EQ(page.timelineEdit()->currentImpacts.size(), 1u);
    EXPECT_EQ(conflictCountText(1), "1 conflict");
    EXPECT_EQ(timelineEditDoneTitle(1), "Next");
    EXPECT_EQ(page.nodeMarks().at(node(2)->id()).impactState, NodeImpactState::impacted);

    // Held to show that neither the commit, nor going back, nor cancelling the edit replaces the
    // live frame.
    const FlowDataFramePtr before = host.flow;
    page.commitTimelineEdit();
    settle();
    ASSERT_TRUE(page.pendingConflict());
    EXPECT_EQ(page.pendingConflict()->actionVerb, "Inserting");
    EXPECT_EQ(page.pendingConflict()->cancelTitle, "Back");
    EXPECT_FALSE(page.nodeMarks().at(node(0)->id()).interactive) << "nodes stay inert during the edit's conflict";
    EXPECT_FALSE(page.beginTimelineEdit(node(0)));

    // Back drops the conflict and returns to the edit. The second call comes with no conflict
    // pending: the edit stays open, still with its one inserted step, and no check is left
    // running.
    page.cancelConflictResolution(); // Back
    EXPECT_FALSE(page.pendingConflict());
    page.cancelConflictResolution();
    EXPECT_FALSE(page.checker().isChecking()) << "a cancelled check is not left running";
    ASSERT_TRUE(page.timelineEdit());
    EXPECT_EQ(page.timelineEdit()->insertedTransforms.size(), 1u);
    settle();
    EXPECT_EQ(host.flow, before);

    page.cancelTimelineEdit();
    EXPECT_FALSE(page.timelineEdit());
    EXPECT_EQ(host.flow, before);
    // Nothing was written, so neither the edit nor its conflict may leave an undo entry behind.
    EXPECT_FALSE(page.undoManager().canUndo());
}

// A rename inserted after a Delete Column step leaves the later sort reading
// the old name: the bar names the step inserted (not the one it follows),
// the fix carries the sort over to the new name, and then Save can go on.
TEST_F(ChangeHistoryEditorTest, AnInsertedRenameNamesItselfAndItsFixLetsTheInsertionBeSaved)
{
    // With the rename placed after the deletion the order is delete id, rename name to label, sort
    // by name, sort by amount. The sort by name loses its column and the sort by amount does not,
    // hence a single fixable impact.
    auto frame = fileFrame("sales", {AnyTransform(DeleteColumnsTransform({"id"})), sortBy("name"), sortBy("amount")});
    auto& page = open(frame);
    ASSERT_TRUE(page.beginTimelineEdit(node(1)));
    // Used for its title alone; the step added to the editing frame is built separately.
    const AnyTransform rename = renameStep("name", "label");
    page.timelineEdit()->editingFlow->addTransform(RenameColumnTransform("name", "label"));
    ASSERT_TRUE(processEventsUntil([&] { return !page.timelineEdit()->insertedTransforms.empty(); }));
    settle();
    page.commitTimelineEdit();
    settle();
    ASSERT_TRUE(page.pendingConflict());
    // A reference into the pending conflict, read up to the quick fix. After that the conflict is
    // fetched again, since the fix and its new check may have changed it.
    const PendingConflictResolution& pending = *page.pendingConflict();
    EXPECT_EQ(pending.changedTitle, QString::fromStdString(rename.title())) << "the step inserted, not \"Delete Column\"";
    EXPECT_NE(pending.changedTitle, QString::fromStdString(node(1)->title));
    ASSERT_TRUE(pending.offersFix());
    ASSERT_EQ(pending.fixableImpacts().size(), 1u);

    // The fix changes the pending insertion and starts another check. The live frame gets the new
    // step and the mended sort together, when the resolution is committed.
    page.applyQuickFix(pending.fixableImpacts());
    settle();
    ASSERT_TRUE(page.pendingConflict());
    EXPECT_TRUE(page.pendingConflict()->remainingImpacts.empty()) << "fixed: Save may go on";
    page.commitConflictResolution();
    settle();
    EXPECT_FALSE(page.pendingConflict());
    EXPECT_FALSE(page.timelineEdit());
    const auto& steps = host.flow->transforms();
    // The three original steps and the inserted rename. The fix rewrote a step in place and added
    // none.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].id(), frame->transforms()[0].id());
    EXPECT_EQ(steps[1].as<RenameColumnTransform>()->newName, "label");
    EXPECT_EQ(steps[2], sortBy("label"));
    EXPECT_EQ(steps[2].id(), frame->transforms()[1].id()) << "the fixed step keeps its identity";
    EXPECT_EQ(steps[3], sortBy("amount"));
}

// An edit can be anchored at the source itself. Done with nothing inserted just closes it: no undo
// entry and no animation, as there is no change to show.
TEST_F(ChangeHistoryEditorTest, DoneWithoutStepsClosesTheEditAndRegistersNothing)
{
    auto& page = open(fileFrame("sales", {sortBy("name")}));
    ASSERT_TRUE(page.beginTimelineEdit(node(0)));
    page.commitTimelineEdit();
    settle();
    EXPECT_FALSE(page.timelineEdit());
    EXPECT_FALSE(page.undoManager().canUndo());
    EXPECT_EQ(host.animations, 0);
}

// The query stands for everything up to its anchor. Anchored at the sort by id, it replaces the
// file and that sort, so of three steps the two later ones remain.
TEST_F(ChangeHistoryEditorTest, AQueryAnchoredAfterAStepReplacesTheSourceAndKeepsTheLaterSteps)
{
    auto other = fileFrame("other", {}, otherPath);
    auto frame = fileFrame("sales", {sortBy("id"), sortBy("name"), sortBy("amount")});
    auto& page = open(frame);
    ASSERT_TRUE(page.beginTimelineEdit(node(1)));
    // The SQL names the other frame by id, and the frame itself is handed over beside the text so
    // that the reference can be resolved.
    const auto query = FlowDataFrame::make(Uuid::random(), "Q",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT * FROM frame_reference('" + other->id().toString() + "')", {other}, {})));
    page.applyTimelineEditQuery(query);
    EXPECT_NE(page.timelineEdit()->replacementSource->id(), query->id()) << "the applied query gets an id of its own";
    settle();
    EXPECT_TRUE(page.timelineEdit()->currentImpacts.empty());
    page.commitTimelineEdit();
    settle();
    EXPECT_FALSE(page.timelineEdit());
    // The query brings a new source, but the frame keeps its own id and name; the query's name "Q"
    // does not reach it.
    EXPECT_EQ(host.flow->id(), frame->id());
    EXPECT_EQ(host.flow->name(), "sales");
    EXPECT_EQ(host.flow->source().flowSourceType(), FlowSourceType::userProvidedQuery);
    ASSERT_EQ(host.flow->transforms().size(), 2u);
    EXPECT_EQ(host.flow->transforms()[0].id(), frame->transforms()[1].id());
    EXPECT_EQ(host.flow->transforms()[1].id(), frame->transforms()[2].id());
    EXPECT_EQ(page.undoManager().undoActionName(), "Apply Query");
    page.undoManager().undo();
    EXPECT_EQ(host.flow, frame);
}

// The rename first makes A and is edited to make B, while both later sorts still read A. That
// gives two impacts and the mapping from A to B, from which both can be mended in one go.
TEST_F(ChangeHistoryEditorTest, EditingARenameThatALaterStepReadsIsFixedByRewritingItsReference)
{
    auto frame = fileFrame("sales", {renameStep("name", "A"), sortBy("A"), sortBy("A")});
    auto& page = open(frame);
    // Compared after the edit to show that the changed rename waits in the conflict and is not yet
    // in the live frame.
    const FlowDataFramePtr before = host.flow;
    page.saveEdit(node(1), renameStep("name", "B"));
    settle();
    ASSERT_TRUE(page.pendingConflict());
    const auto& pending = *page.pendingConflict();
    EXPECT_EQ(pending.actionVerb, "Editing");
    EXPECT_EQ(pending.columnMapping, (std::pair<std::string, std::string>("A", "B")));
    EXPECT_EQ(pending.remainingImpacts.size(), 2u);
    EXPECT_EQ(fixAllTitle(static_cast<int>(pending.fixableImpacts().size())), "Fix All (2)");
    EXPECT_EQ(conflictBarTitle(pending.actionVerb, QString::fromStdString(pending.changedNode->title), 2),
        QString("Editing \"%1\" affects 2 downstream nodes").arg(QString::fromStdString(node(1)->title)));
    EXPECT_EQ(page.nodeMarks().at(node(1)->id()).impactState, NodeImpactState::edited);
    EXPECT_EQ(page.nodeMarks().at(node(2)->id()).impactState, NodeImpactState::impacted);
    EXPECT_TRUE(page.nodeMarks().at(node(2)->id()).offersFix);
    EXPECT_EQ(host.flow, before) << "nothing is written while the conflict is open";

    // Both sorts are mended together. The check that follows must find nothing left before the
    // resolution can be committed.
    page.applyQuickFix(pending.fixableImpacts());
    settle();
    EXPECT_TRUE(page.pendingConflict()->remainingImpacts.empty());
    EXPECT_EQ(page.nodeMarks().at(node(2)->id()).impactState, NodeImpactState::none);
    EXPECT_EQ(conflictBarTitle("Editing", "x", 0), "All issues resolved");

    page.commitConflictResolution();
    settle();
    EXPECT_FALSE(page.pendingConflict());
    EXPECT_EQ(page.undoManager().undoActionName(), "Resolve Conflicts");
    const auto& steps = host.flow->transforms();
    EXPECT_EQ(steps[0].as<RenameColumnTransform>()->newName, "B");
    // saveEdit was given a newly built step, yet the saved one has the old step's id, so whatever
    // refers to the step by id still finds it.
    EXPECT_EQ(steps[0].id(), frame->transforms()[0].id());
    EXPECT_EQ(steps[1], sortBy("B"));
    EXPECT_EQ(steps[2], sortBy("B"));
    EXPECT_EQ(page.temporalState().mode, CanvasTemporalState::Mode::normal);
}

// An expression reads a column by its bare name as much as quoted: the fix
// renames the language's own references, and with the last one mended the
// edit can be saved.
TEST_F(ChangeHistoryEditorTest, TheFixOfARenameRewritesAnExpressionsBareReferences)
{
    // Three forms of the same letter: a bare name, a quoted name and a text literal. Two of them
    // are references, which is why A is listed twice among the referenced columns.
    const AnyTransform lengths(CustomColumnTransform(
        "length(A) * 2 + length(\"A\") + length('A')", "size", CastableType::BigInt(), {"A", "A"}, std::nullopt));
    auto frame = fileFrame("sales", {renameStep("name", "A"), lengths, sortBy("A")});
    auto& page = open(frame);
    page.saveEdit(node(1), renameStep("name", "B"));
    settle();
    ASSERT_TRUE(page.pendingConflict());
    ASSERT_EQ(page.pendingConflict()->fixableImpacts().size(), 2u) << "the expression and the sort lose their column";
    EXPECT_TRUE(page.nodeMarks().at(node(2)->id()).offersFix);

    // One at a time, as the node's popover fixes its own: the expression first.
    std::vector<NodeImpact> expression;
    // The impact counts steps from 0 and the graph counts nodes with the source first, so the
    // expression is step 1 here and node 2 above.
    for (const NodeImpact& impact : page.pendingConflict()->fixableImpacts())
        if (impact.nodeIdentifier().transformIndex() == 1)
            expression.push_back(impact);
    ASSERT_EQ(expression.size(), 1u);
    // Fixing a part of the impacts must leave the rest as they were: of two, the sort's is still
    // there after this check.
    page.applyQuickFix(expression);
    settle();
    ASSERT_EQ(page.pendingConflict()->remainingImpacts.size(), 1u) << "the expression's impact is mended";
    page.applyQuickFix(page.pendingConflict()->fixableImpacts());
    settle();
    EXPECT_TRUE(page.pendingConflict()->remainingImpacts.empty()) << "the last fix leaves nothing to stop Save";

    page.commitConflictResolution();
    settle();
    // The bare A comes back as a quoted "B", so both references end up in the same form, and the
    // list of referenced columns is rewritten along with the text.
    const auto* rewritten = host.flow->transforms()[1].as<CustomColumnTransform>();
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->expression, "length(\"B\") * 2 + length(\"B\") + length('A')") << "the literal 'A' is no reference";
    EXPECT_EQ(rewritten->referencedColumns, (std::vector<std::string>{"B", "B"}));
    EXPECT_EQ(host.flow->transforms()[1].id(), frame->transforms()[1].id());
    EXPECT_EQ(host.flow->transforms()[2], sortBy("B"));
}

// A keep list between the rename and the step that breaks passes over the
// name it lacks, dropping the column the later step reads: the fix carries
// the rename through it too.
TEST_F(ChangeHistoryEditorTest, TheFixCarriesTheRenameThroughTheStepsOnTheWay)
{
    // Reads A two steps after the rename, with a keep list between them. Once the rename makes B,
    // the keep list lets through just id, so mending the expression alone would not bring its
    // column back.
    const AnyTransform lengths(CustomColumnTransform("length(A)", "size", CastableType::BigInt(), {"A"}, std::nullopt));
    auto frame = fileFrame("sales", {renameStep("name", "A"), AnyTransform(KeepColumnsTransform({"id", "A"})), lengths});
    auto& page = open(frame);
    page.saveEdit(node(1), renameStep("name", "B"));
    settle();
    ASSERT_TRUE(page.pendingConflict());
    ASSERT_EQ(page.pendingConflict()->fixableImpacts().size(), 1u) << "the keep list itself breaks nothing";
    // One impact is passed in but two steps change: the expression that was reported and the keep
    // list before it.
    page.applyQuickFix(page.pendingConflict()->fixableImpacts());
    settle();
    EXPECT_TRUE(page.pendingConflict()->remainingImpacts.empty());
    page.commitConflictResolution();
    settle();
    EXPECT_EQ(host.flow->transforms()[1].as<KeepColumnsTransform>()->columns, (std::vector<std::string>{"id", "B"}));
    EXPECT_EQ(host.flow->transforms()[2].as<CustomColumnTransform>()->expression, "length(\"B\")");
}

// Deleting the rename takes away A, which the sort reads. The test closes that conflict in turn by
// a refused Save followed by Cancel, by undo, and by undo after a redo, and the live frame stays
// the same throughout.
TEST_F(ChangeHistoryEditorTest, DeletingAStepALaterOneNeedsOpensADeletionThatCancelAndUndoClose)
{
    auto& page = open(fileFrame("sales", {renameStep("name", "A"), sortBy("A")}));
    const FlowDataFramePtr before = host.flow;
    page.deleteNode(node(1));
    settle();
    ASSERT_TRUE(page.pendingConflict());
    EXPECT_EQ(page.pendingConflict()->actionVerb, "Deleting");
    // Unlike an edited rename, the deletion offers no fix for the step that loses its column.
    EXPECT_FALSE(page.pendingConflict()->offersFix());
    EXPECT_EQ(page.nodeMarks().at(node(1)->id()).impactState, NodeImpactState::deleted);

    // Save checks for remaining impacts first. With one left it writes nothing, gives a notice and
    // keeps the conflict open.
    page.commitConflictResolution(); // the impact is still there
    settle();
    EXPECT_TRUE(page.pendingConflict());
    EXPECT_EQ(notices.back(), "Commit cancelled — unresolved impacts remain");
    EXPECT_EQ(host.flow, before);

    page.cancelConflictResolution();
    EXPECT_FALSE(page.pendingConflict());
    EXPECT_EQ(page.temporalState().mode, CanvasTemporalState::Mode::normal);
    EXPECT_FALSE(page.undoManager().canUndo()) << "the conflict's undo entry ends with it";

    // The same deletion again, this time closed by undo, which does what Cancel does but leaves a
    // redo.
    page.deleteNode(node(1));
    settle();
    ASSERT_TRUE(page.pendingConflict());
    page.undoManager().undo();
    EXPECT_FALSE(page.pendingConflict());
    EXPECT_EQ(page.temporalState().mode, CanvasTemporalState::Mode::normal);
    EXPECT_EQ(host.flow, before);

    // Redo reopens it as it was: the marks, the pending change, its undo.
    ASSERT_TRUE(page.undoManager().canRedo());
    EXPECT_EQ(page.undoManager().redoActionName(), "Delete Transform");
    page.undoManager().redo();
    ASSERT_TRUE(page.pendingConflict());
    EXPECT_EQ(page.pendingConflict()->kind, PendingConflictResolution::Kind::deletion);
    EXPECT_EQ(page.pendingConflict()->remainingImpacts.size(), 1u);
    EXPECT_EQ(page.nodeMarks().at(node(1)->id()).impactState, NodeImpactState::deleted);
    EXPECT_EQ(page.nodeMarks().at(node(2)->id()).impactState, NodeImpactState::impacted);
    EXPECT_EQ(host.flow, before) << "nothing is deleted until Save";
    page.undoManager().undo();
    EXPECT_FALSE(page.pendingConflict());

    // A change the page did not make drops the redo made for the frame as it was.
    host.changeFromOutside(FlowDataFrame::make(before->id(), before->name(), before->source(), before->transforms()));
    // The outside frame has the same id, name, source and steps as before; being a write the page
    // did not make is enough to drop the redo.
    EXPECT_FALSE(page.undoManager().canRedo());
}

// The check compares the impacts after the change with those from before it. The sort by "nowhere"
// is broken in both, so it counts as known and the deletion of the other sort goes straight
// through.
TEST_F(ChangeHistoryEditorTest, DeletingAStepNothingNeedsDeletesAndProblemsKnownBeforeNeverBlock)
{
    // The last sort reads a column no step makes: broken before and after.
    auto& page = open(fileFrame("sales", {sortBy("name"), sortBy("nowhere")}));
    page.deleteNode(node(1));
    settle();
    EXPECT_FALSE(page.pendingConflict());
    ASSERT_EQ(host.flow->transforms().size(), 1u);
    EXPECT_EQ(host.flow->transforms()[0], sortBy("nowhere"));
    EXPECT_EQ(page.undoManager().undoActionName(), "Delete Transform");
    // The source and the one remaining step: the graph already follows the written frame.
    EXPECT_EQ(page.graph().nodes().size(), 2u);
}

TEST_F(ChangeHistoryEditorTest, AStaleDeleteSaysSoAndRebuilds)
{
    auto frame = fileFrame("sales", {sortBy("name"), sortBy("amount")});
    auto& page = open(frame);
    // Holding the pointer keeps the node alive after the graph has dropped it, much as a click on
    // an outdated canvas would.
    const GraphNodePtr stale = node(2);
    // Takes away the second step, which the held node stands for.
    host.changeFromOutside(FlowDataFrame::make(frame->id(), frame->name(), frame->source(), {frame->transforms()[0]}));
    // Said in the change history's log, never on standard output.
    testing::internal::CaptureStdout();
    QStringList said;
    {
        // The messages are copied out inside this block because the capture ends with it.
        const CapturedMessages log("com.vorntrevani.ChangeHistory");
        page.deleteNode(stale);
        said = log.messages();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(said, QStringList {QString::fromUtf8("[ChangeHistory] Delete aborted: node no longer exists in the live flow — rebuilding canvas")});
    // The source and the remaining step, so the graph agrees with the live frame again.
    EXPECT_EQ(page.graph().nodes().size(), 2u);
}

// The join compares label, made by the left frame's rename, with name on the right. Deleting the
// rename, editing it or renaming label once more all take that column from the join, so the
// problem lies in another frame than the change.
TEST_F(ChangeHistoryEditorTest, AChangeInAJoinedFrameReportsTheJoiningFramesProblem)
{
    auto left = fileFrame("left", {renameStep("name", "label")});
    auto right = fileFrame("right", {}, otherPath);
    auto joined = FlowDataFrame::make(Uuid::random(), "joined",
        AnyFlowSource(JoinFlowSource(left, right, {FrameJoinComparison("label", "name", JoinComparator::equal)}, FrameJoinType::inner)),
        {sortBy("amount")});
    auto& page = open(joined);
    const GraphNodePtr renameNode = nodeTitled(left->transforms()[0].title());
    ASSERT_TRUE(renameNode);
    page.deleteNode(renameNode);
    settle();
    ASSERT_TRUE(page.pendingConflict());
    ASSERT_EQ(page.pendingConflict()->remainingImpacts.size(), 1u);
    // Steps count from 0, so the index -1 means the joined frame's source. On the graph that is
    // the node titled "Join".
    EXPECT_EQ(page.pendingConflict()->remainingImpacts[0].nodeIdentifier(), NodeIdentifier(joined->id().toString(), -1));
    EXPECT_EQ(page.nodeMarks().at(nodeTitled("Join")->id()).impactState, NodeImpactState::impacted);
    page.cancelConflictResolution();

    // An edit and an insertion in the joined frame are checked the same way.
    page.saveEdit(nodeTitled(left->transforms()[0].title()), renameStep("name", "other"));
    settle();
    ASSERT_TRUE(page.pendingConflict());
    EXPECT_EQ(page.pendingConflict()->remainingImpacts[0].nodeIdentifier(), NodeIdentifier(joined->id().toString(), -1));
    page.cancelConflictResolution();

    ASSERT_TRUE(page.beginTimelineEdit(nodeTitled(left->transforms()[0].title())));
    // Inserted after the rename that makes label, this turns it into tag, and the join no longer
    // finds label.
    page.timelineEdit()->editingFlow->addTransform(RenameColumnTransform("label", "tag"));
    ASSERT_TRUE(processEventsUntil([&] { return !page.timelineEdit()->insertedTransforms.empty(); }));
    settle();
    ASSERT_EQ(page.timelineEdit()->currentImpacts.size(), 1u);
    EXPECT_EQ(page.timelineEdit()->currentImpacts[0].nodeIdentifier(), NodeIdentifier(joined->id().toString(), -1));
}

// Nothing depends on the left frame's sort, so it is deleted without a conflict. The step lies
// inside the page frame's source, so the write has to rebuild the join around a changed left
// frame.
TEST_F(ChangeHistoryEditorTest, DeletingInAJoinedFrameRewritesTheJoinAndKeepsThePagesSteps)
{
    auto left = fileFrame("left", {sortBy("name")});
    auto right = fileFrame("right", {}, otherPath);
    auto joined = FlowDataFrame::make(Uuid::random(), "joined",
        AnyFlowSource(JoinFlowSource(left, right, {FrameJoinComparison("id", "id", JoinComparator::equal)}, FrameJoinType::inner)),
        {sortBy("amount")});
    auto& page = open(joined);
    page.deleteNode(nodeTitled(left->transforms()[0].title()));
    settle();
    ASSERT_FALSE(page.pendingConflict());
    EXPECT_EQ(host.flow->id(), joined->id());
    EXPECT_EQ(host.flow->transforms(), joined->transforms());
    const auto* join = host.flow->source().as<JoinFlowSource>();
    ASSERT_TRUE(join);
    // The rebuilt left frame keeps its id while losing its step, the right frame is the same
    // object as before, and the source keeps its id too.
    EXPECT_EQ(join->frame1()->id(), left->id());
    EXPECT_TRUE(join->frame1()->transforms().empty());
    EXPECT_EQ(join->frame2(), right);
    EXPECT_EQ(host.flow->source().id(), joined->source().id());
    // The frame built at the start still has its sort: the deletion made a new frame and left this
    // one alone.
    EXPECT_FALSE(left->transforms().empty()) << "the document's frame is not edited in place";
}

// Rolling back to a step inside the left frame makes that frame's source and its steps up to there
// the page's own. The join, the right frame and the later steps go, but the page's id and name
// stay.
TEST_F(ChangeHistoryEditorTest, RollbackToAJoinedFramesNodeKeepsThePagesIdAndName)
{
    auto left = fileFrame("left", {sortBy("name"), sortBy("id")});
    auto right = fileFrame("right", {}, otherPath);
    auto joined = FlowDataFrame::make(Uuid::random(), "joined",
        AnyFlowSource(JoinFlowSource(left, right, {FrameJoinComparison("id", "id", JoinComparator::equal)}, FrameJoinType::inner)),
        {sortBy("amount")});
    auto& page = open(joined);
    // Nothing comes after the last node, so there is nothing to roll back.
    EXPECT_FALSE(page.canRollback(*page.lastNode()));
    const GraphNodePtr first = nodeTitled(left->transforms()[0].title());
    ASSERT_TRUE(page.canRollback(*first));
    page.rollback(first);
    EXPECT_EQ(host.flow->id(), joined->id());
    EXPECT_EQ(host.flow->name(), "joined");
    EXPECT_EQ(host.flow->source(), left->source());
    // The left frame had two sorts, and rolling back to the first keeps one. The page's sort by
    // amount came after the join and goes with it.
    EXPECT_EQ(stepKinds(*host.flow), std::vector<TransformType> {TransformType::sort});
    EXPECT_EQ(page.undoManager().undoActionName(), "Rollback Change");
    page.undoManager().undo();
    EXPECT_EQ(host.flow, joined);
}

// A new frame takes the steps up to the node, here one of two. It is returned and not written to
// the page, so there is nothing to undo.
TEST_F(ChangeHistoryEditorTest, ANewFrameFromANodeHasAFreshIdAndTheTrimmedName)
{
    auto frame = fileFrame("sales", {sortBy("name"), sortBy("amount")});
    auto& page = open(frame);
    // A name of nothing but spaces is empty once trimmed, and no frame is made for it.
    EXPECT_FALSE(page.flowForNewFrame(node(1), "   "));
    const auto made = page.flowForNewFrame(node(1), "  Early sales ");
    ASSERT_TRUE(made);
    EXPECT_NE(made->id(), frame->id());
    EXPECT_EQ(made->name(), "Early sales");
    EXPECT_EQ(made->transforms().size(), 1u);
    EXPECT_FALSE(page.undoManager().canUndo());
}

// The edit was started on a frame that has now been replaced, so it is closed and the person is
// told. The page's own writes pass through the same flowChanged() without a notice, as the first
// insertion test checks.
TEST_F(ChangeHistoryEditorTest, AChangeFromOutsideEndsTheEditWithANotice)
{
    auto frame = fileFrame("sales", {sortBy("name")});
    auto& page = open(frame);
    ASSERT_TRUE(page.beginTimelineEdit(node(1)));
    // Passing the page's undo manager registers an undo entry for the editing frame. It has to
    // disappear with the edit, or an undo would act on a frame that is no longer shown.
    page.timelineEdit()->editingFlow->addTransform(KeepColumnsTransform({"id"}), &page.undoManager());
    ASSERT_TRUE(page.undoManager().canUndo());
    host.changeFromOutside(FlowDataFrame::make(frame->id(), frame->name(), frame->source()));
    EXPECT_FALSE(page.timelineEdit());
    EXPECT_EQ(notices, std::vector<QString> {"History changed — edit session cancelled"});
    EXPECT_FALSE(page.undoManager().canUndo()) << "the editing frame's undo went with it";
    EXPECT_EQ(page.temporalState().mode, CanvasTemporalState::Mode::normal);
}

// Without a document the check can't tell what a change breaks, so the host is asked before each
// write. The first answer is no and leaves the frame as it was; the second is yes and lets the
// edit through.
TEST_F(ChangeHistoryEditorTest, WithoutSchemasADeleteAndAnEditAskFirst)
{
    host.doc = nullptr; // no engine: nothing can be verified
    auto& page = open(fileFrame("sales", {sortBy("name"), sortBy("amount")}));
    const FlowDataFramePtr before = host.flow;
    page.deleteNode(node(1));
    settle();
    EXPECT_EQ(host.confirmations, 1);
    EXPECT_EQ(host.flow, before) << "Cancel leaves the frame";

    host.continueAnyway = true;
    // Node 1 is still the sort by name, since the deletion was refused.
    page.saveEdit(node(1), sortBy("id"));
    settle();
    // Asked a second time: the answer holds for one action and is not remembered.
    EXPECT_EQ(host.confirmations, 2);
    EXPECT_EQ(host.flow->transforms()[0], sortBy("id"));
    EXPECT_EQ(page.undoManager().undoActionName(), "Edit Transform");
}

// Step 2 has the same problem before and after, so it is dropped. Step 5 is new. Step 7 had a type
// mismatch and now lacks a column, which counts as new because the kind differs. Two impacts are
// left, in the order they were found.
TEST(DownstreamImpacts, AKnownProblemHidesANewOneOnlyWithTheSameNodeAndKind)
{
    // Builds impacts that differ in frame, step and kind, the parts this comparison is about; the
    // other values are the same for each.
    const auto at = [](const char* frame, int64_t index, ImpactErrorCategory category) {
        return NodeImpact(NodeIdentifier(frame, index), category, ImpactNodeType::sort, "", {});
    };
    const auto found = std::vector<NodeImpact> {at("A", 2, ImpactErrorCategory::missingColumn), at("A", 5, ImpactErrorCategory::missingColumn),
        at("A", 7, ImpactErrorCategory::missingColumn)};
    const auto baseline = std::vector<NodeImpact> {at("A", 2, ImpactErrorCategory::missingColumn), at("A", 7, ImpactErrorCategory::columnTypeMismatch)};
    const auto fresh = impactsNotInBaseline(found, baseline);
    ASSERT_EQ(fresh.size(), 2u);
    // The key is the frame and the step's index without the kind of problem, so it can't by itself
    // tell apart the two problems of step 7.
    EXPECT_EQ(impactKey(fresh[0]), "A#5");
    EXPECT_EQ(impactKey(fresh[1]), "A#7");
    // With nothing known before, each problem found is new.
    EXPECT_EQ(impactsNotInBaseline(found, {}).size(), 3u);
    EXPECT_TRUE(impactsNotInBaseline({}, baseline).empty());
}

// Singular and plural are chosen for each number by itself, so one text can mix them, as in "1
// Source and 3 Changes". Without changes the timeline title is an invitation and not "0 changes".
TEST(ChangeHistoryTexts, CountedTexts)
{
    EXPECT_EQ(changeSummaryText(1, 3), "1 Source and 3 Changes");
    EXPECT_EQ(changeSummaryText(2, 1), "2 Sources and 1 Change");
    EXPECT_EQ(timelineEditTitle(0), "Timeline Edit — add changes at this point");
    EXPECT_EQ(timelineEditTitle(1), "Timeline Edit — 1 change added");
    EXPECT_EQ(timelineEditTitle(2), "Timeline Edit — 2 changes added");
    EXPECT_EQ(conflictCountText(3), "3 conflicts");
    // With no conflicts the button can finish the edit. With one it reads "Next", since a conflict
    // has to be resolved first.
    EXPECT_EQ(timelineEditDoneTitle(0), "Done");
    EXPECT_EQ(conflictBarTitle("Deleting", "Filter", 1), "Deleting \"Filter\" affects 1 downstream node");
}

// The two files are counted as sources and the union of them is not. The steps add up over the
// frames: two in A, none in B and one on the union make three.
TEST_F(ChangeHistoryEditorTest, TheSummaryCountsLeafSourcesAndSteps)
{
    auto a = fileFrame("A", {sortBy("id"), sortBy("name")});
    auto b = fileFrame("B", {}, otherPath);
    auto& page = open(FlowDataFrame::make(Uuid::random(), "both", AnyFlowSource(UnionFlowSource(a, b, {})), {sortBy("amount")}));
    EXPECT_EQ(page.sourceAndChangeCounts(), std::pair(2, 3));
}

// --- Usage events: each action reports its event with the graph's counts,
// the node's properties and its own; an undo reports nothing.

class ChangeHistoryEvents;

namespace {

// One event a case has to send. withCounts is also checked when false: the graph's counts must
// then be missing.
struct ExpectedEvent {
    const char* name;
    QVariantMap properties; // a subset of what was sent
    bool withCounts = true;
};

// One row of the table: the action to run on a freshly opened page and the events it must have
// sent once it has settled.
struct EventCase {
    const char* name;
    std::function<void(ChangeHistoryEvents& test, ChangeHistoryEditor& page)> act;
    std::vector<ExpectedEvent> expected;
};

// googletest finds this by argument lookup and prints the row's name when a case fails, in place
// of the bytes of the struct.
void PrintTo(const EventCase& row, std::ostream* out) { *out << row.name; }

} // namespace

// The actions are lambdas in a table and not members of the fixture, so the protected helpers they
// need are made public here.
class ChangeHistoryEvents : public ChangeHistoryEditorTest, public testing::WithParamInterface<EventCase> {
public:
    using ChangeHistoryEditorTest::node;
    using ChangeHistoryEditorTest::settle;
    TestHost& testHost() { return host; }
    QString otherFile() const { return otherPath; }
    FlowDataFramePtr frameOf(const std::string& name, std::vector<AnyTransform> steps = {}, const QString& path = {})
    {
        return fileFrame(name, std::move(steps), path);
    }
};

// Runs one row over a fixed frame: rename name to A, sort by A, sort by amount. That gives four
// nodes and three edges, and the first sort depends on the rename while the second does not.
TEST_P(ChangeHistoryEvents, CarryTheirProperties)
{
    const EventCase& row = GetParam();
    auto& page = open(fileFrame("sales", {renameStep("name", "A"), sortBy("A"), sortBy("amount")}));
    row.act(*this, page);
    // Actions may end with a check still running, and some events are sent after it, so the events
    // are read once it is done.
    settle();
    const auto& names = fixture.environment.events;
    const auto& sent = fixture.environment.eventProperties;
    for (const ExpectedEvent& expected : row.expected) {
        // Searched from the end, so when an event was sent more than once the latest one is
        // examined.
        const auto found = std::find(names.rbegin(), names.rend(), QString::fromUtf8(expected.name));
        ASSERT_NE(found, names.rend()) << expected.name << " was not sent";
        // Names and properties are kept in step, one entry each for an event. This turns the
        // reverse position into a forward index: with five events and a match on the last, the
        // distance to rend() is 5 and the index 4.
        const QVariantMap& properties = sent[static_cast<size_t>(names.rend() - found - 1)];
        // Just the listed keys are compared, so an event may carry more. A key that is missing
        // reads as an invalid value and fails the comparison.
        for (auto it = expected.properties.begin(); it != expected.properties.end(); ++it)
            EXPECT_EQ(properties.value(it.key()), it.value()) << expected.name << ": " << it.key().toStdString();
        EXPECT_EQ(properties.contains("graph_node_count"), expected.withCounts) << expected.name;
    }
}

namespace {

// What an event on node 1 says of its node, as the first step of the common frame is the rename.
const QVariantMap onRename {{"node_type", "transform"}, {"transform_type", "renameColumn"}};

// Takes the base by value, so the shared constant is not changed. A key present in both takes its
// value from the second map.
QVariantMap with(QVariantMap base, const QVariantMap& more)
{
    base.insert(more);
    return base;
}

// googletest appends this to the test's name, so the names in the table must be unique and hold no
// spaces or punctuation.
std::string eventCaseName(const testing::TestParamInfo<EventCase>& row) { return row.param.name; }

// Opens an edit after the rename and adds a keep list, then waits for the session to notice the
// step and for its check to end. The columns decide the outcome: the later sorts read A and
// amount.
void addKeepStep(ChangeHistoryEvents& test, ChangeHistoryEditor& page, std::vector<std::string> columns)
{
    ASSERT_TRUE(page.beginTimelineEdit(test.node(1)));
    page.timelineEdit()->editingFlow->addTransform(KeepColumnsTransform(std::move(columns)));
    ASSERT_TRUE(processEventsUntil([&] { return !page.timelineEdit()->insertedTransforms.empty(); }));
    test.settle();
}

} // namespace

// The first row does nothing in its action because opening the page already sends its event. The
// deleted row takes node 3, the sort by amount, which no step needs. The rollback to node 1
// removes the two sorts after it.
INSTANTIATE_TEST_SUITE_P(Actions, ChangeHistoryEvents,
    testing::Values(
        EventCase {"Opened", [](auto&, auto&) {}, {{"Change History Opened", {}, false}}},
        EventCase {"Deleted", [](auto& test, auto& page) { page.deleteNode(test.node(3)); },
            {{"Change History Node Deleted", {{"had_impacts", false}, {"graph_node_count", 4}, {"graph_edge_count", 3},
                                                {"node_type", "transform"}, {"transform_type", "sort"}}}}},
        EventCase {"RolledBack", [](auto& test, auto& page) { page.rollback(test.node(1)); },
            {{"Change History Node Rolled Back", with(onRename, {{"removed_node_count", 2}})}}},
        EventCase {"Edited",
            [](auto& test, auto& page) {
                // This edit names its step by frame id and step id instead of by a node, and its
                // event has the step's index but no graph counts. Step 2 is the sort by amount.
                const auto& steps = test.testHost().flow->transforms();
                page.applyTransformEdit(sortBy("id"), test.testHost().flow->id(), steps[2].id());
            },
            {{"Change History Node Edited", {{"transform_type", "sort"}, {"transform_index", 2}, {"had_impacts", false}}, false}}},
        EventCase {"ConflictEnteredAndCancelled",
            [](auto& test, auto& page) {
                // Without the rename the sort by A fails and the sort by amount does not, hence
                // one impact. The conflict opens when the check ends, so the row has to settle
                // before it can cancel.
                page.deleteNode(test.node(1));
                test.settle();
                page.cancelConflictResolution();
            },
            {{"Change History Conflict Resolution Entered", with(onRename, {{"source_action", "deleting"}, {"impact_count", 1}})},
                {"Change History Conflict Resolution Cancelled", {{"source_action", "deleting"}}}}},
        EventCase {"QuickFixAndCommit",
            [](auto& test, auto& page) {
                // The renamed column breaks one sort, so one impact is fixed. Saving then sends
                // two events, one for the resolution and one for the edit, and the edit still
                // reports that it had impacts although they were mended.
                page.saveEdit(test.node(1), renameStep("name", "B"));
                test.settle();
                ASSERT_TRUE(page.pendingConflict());
                page.applyQuickFix(page.pendingConflict()->fixableImpacts());
                test.settle();
                page.commitConflictResolution();
            },
            {{"Change History Quick Fix Applied", {{"fixed_impact_count", 1}}},
                {"Change History Conflict Resolution Committed", {{"source_action", "editing"}, {"transform_type", "renameColumn"}}},
                {"Change History Node Edited", {{"had_impacts", true}, {"transform_type", "renameColumn"}}}}},
        EventCase {"TimelineStartedAndCancelled",
            [](auto& test, auto& page) {
                // The anchor is step 0, so new steps would go in at index 1. Cancelling reports
                // how many had been added, here none.
                ASSERT_TRUE(page.beginTimelineEdit(test.node(1)));
                page.cancelTimelineEdit();
            },
            {{"Change History Timeline Edit Started", with(onRename, {{"insertion_index", 1}})},
                {"Change History Timeline Edit Cancelled", with(onRename, {{"inserted_count", 0}})}}},
        EventCase {"TimelineCommitted",
            [](auto& test, auto& page) {
                // Keeps both A and amount, so the later sorts still find their columns and the
                // edit is committed without a conflict.
                addKeepStep(test, page, {"id", "A", "amount"});
                page.commitTimelineEdit();
            },
            {{"Change History Timeline Edit Committed",
                with(onRename, {{"inserted_count", 1}, {"inserted_transform_types", QStringList {"keepColumns"}}, {"had_impacts", false}})}}},
        EventCase {"TimelineCommittedThroughItsConflict",
            [](auto& test, auto& page) {
                // After the rename the column is called A, so keeping id and name drops both A and
                // amount, and the edit runs into a conflict.
                addKeepStep(test, page, {"id", "name"});
                page.commitTimelineEdit();
                test.settle();
                ASSERT_TRUE(page.pendingConflict());
                // Fixed by hand: the step keeps the renamed column again.
                page.cancelConflictResolution();
                // Going back leaves the edit open, and the frame it edits is swapped for one with
                // the step before the anchor and a wider keep list. Just the keep list counts as
                // inserted, and had_impacts is false because the last check found nothing,
                // whatever the earlier one said.
                page.setEditingFlow(FlowDataFrame::make(Uuid::random(), "sales", test.testHost().flow->source(),
                    {test.testHost().flow->transforms()[0], AnyTransform(KeepColumnsTransform({"id", "A", "amount"}))}));
                test.settle();
                page.commitTimelineEdit();
            },
            {{"Change History Conflict Resolution Entered", with(onRename, {{"source_action", "inserting"}})},
                {"Change History Conflict Resolution Cancelled", {{"source_action", "inserting"}}},
                {"Change History Timeline Edit Committed", {{"inserted_count", 1}, {"had_impacts", false}}}}},
        EventCase {"SourceReplaced",
            [](auto& test, auto& page) {
                // Anchored at the source, the query replaces the file and the three steps stay.
                // The event counts the query as one insertion and marks it as a source
                // replacement.
                ASSERT_TRUE(page.beginTimelineEdit(test.node(0)));
                const auto other = test.frameOf("other", {}, test.otherFile());
                page.applyTimelineEditQuery(FlowDataFrame::make(Uuid::random(), "Q",
                    AnyFlowSource(UserProvidedQueryFlowSource("SELECT * FROM frame_reference('" + other->id().toString() + "')", {other}, {}))));
                test.settle();
                page.commitTimelineEdit();
            },
            {{"Change History Timeline Edit Committed",
                {{"inserted_count", 1}, {"source_replacement", true}, {"had_impacts", false}, {"node_type", "source"}}}}}),
    eventCaseName);

// Two changes are made and settled before the events are counted, so anything the two undos or the
// redo sent would show up as a difference.
TEST_F(ChangeHistoryEditorTest, AnUndoOrARedoReportsNothing)
{
    auto& page = open(fileFrame("sales", {sortBy("name"), sortBy("amount")}));
    page.applyTransformEdit(sortBy("id"), host.flow->id(), host.flow->transforms()[1].id());
    page.deleteNode(node(1));
    settle();
    const size_t sent = fixture.environment.events.size();
    page.undoManager().undo();
    page.undoManager().undo();
    page.undoManager().redo();
    EXPECT_EQ(fixture.environment.events.size(), sent);
}

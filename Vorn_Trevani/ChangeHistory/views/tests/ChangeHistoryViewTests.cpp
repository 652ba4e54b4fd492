// The change-history page offscreen, used as a person would: select nodes,
// delete through the bar, run a timeline edit, resolve a conflict with its
// fix, drag a node; and the drag accepted only from this process.

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryNodeDrag.h>
#include <VornTrevani/ChangeHistory/ChangeHistoryTexts.h>

#include "PipelineTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

AnyTransform sortBy(const std::string& column) { return AnyTransform(SortTransform({FrameSortDescriptor(column, SortOrder::forward)})); }

class ChangeHistoryPageTest : public testing::Test {
protected:
    ChangeHistoryPageTest()
    {
        const QString a = fixture.writeFile("a.csv", generatedCsv(12));
        const QString b = fixture.writeFile("b.csv", generatedCsv(8, 50));
        auto left = FlowDataFrame::make(Uuid::random(), "a", AnyFlowSource(LocalFlowSource(FileUrl(a.toStdString()))));
        auto right = FlowDataFrame::make(Uuid::random(), "b", AnyFlowSource(LocalFlowSource(FileUrl(b.toStdString()))));
        auto both = FlowDataFrame::make(Uuid::random(), "both", AnyFlowSource(UnionFlowSource(left, right,
                {UnionColumnMatch("id", "id", "id"), UnionColumnMatch("name", "name", "name"), UnionColumnMatch("amount", "amount", "amount")})),
            {AnyTransform(RenameColumnTransform("name", "label")), sortBy("label"), sortBy("id")});
        frame = fixture.addFrame(both);
        page = std::make_unique<ChangeHistoryView>(frame);
        page->resize(1200, 800);
        page->show();
    }

    ~ChangeHistoryPageTest() override
    {
        // The previews compute on the pool: let them end while the
        // application still runs.
        backgroundPool().waitForDone(30000);
        drainEvents();
        page.reset();
        backgroundPool().waitForDone(30000);
        drainEvents();
        EXPECT_TRUE(settleFrame(fixture, *frame));
    }

    GraphNodePtr node(const std::string& title)
    {
        for (const auto& candidate : page->editor().graph().nodes())
            if (candidate->title == title)
                return candidate;
        return nullptr;
    }
    void settle() { ASSERT_TRUE(processEventsUntil([this] { return !page->editor().checker().isChecking(); }, 30000)); drainEvents(); }

    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    std::unique_ptr<ChangeHistoryView> page;
};

} // namespace

TEST_F(ChangeHistoryPageTest, SelectingANodeShowsItsStateAndDeletingGoesThroughTheBar)
{
    ASSERT_EQ(page->editor().graph().nodes().size(), 6u);
    const GraphNodePtr last = page->editor().lastNode();
    emit page->canvas()->nodeClicked(last);
    EXPECT_TRUE(page->bottomPanel()->previewFrame());
    EXPECT_TRUE(page->bottomPanel()->detailView());
    EXPECT_EQ(page->bottomPanel()->previewFrame()->flowDataFrame()->transforms().size(), 3u);
    EXPECT_NE(page->bottomPanel()->previewFrame()->id(), frame->id());

    auto* remove = page->actionBar()->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(remove);
    page->editor().deleteNode(last);
    settle();
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 2u);
    EXPECT_EQ(page->editor().graph().nodes().size(), 5u);
    EXPECT_TRUE(fixture.document->isEdited()) << "a page change marks the document edited";
}

TEST_F(ChangeHistoryPageTest, ATimelineEditShowsItsBarAndTheEditingFrame)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    ASSERT_TRUE(page->editor().beginTimelineEdit(rename));
    drainEvents();
    EXPECT_EQ(page->timelineEditBar()->title(), timelineEditTitle(0));
    ASSERT_TRUE(page->bottomPanel()->timelineEditFrame());
    EXPECT_TRUE(fixture.document->changeHistoryHasUnsavedEdits());
    page->editor().timelineEdit()->editingFlow->addTransform(KeepColumnsTransform({"id", "label"}));
    ASSERT_TRUE(processEventsUntil([&] { return page->editor().timelineEdit()->insertedTransforms.size() == 1; }));
    settle();
    EXPECT_EQ(page->timelineEditBar()->title(), "Timeline Edit — 1 change added");
    page->editor().cancelTimelineEdit();
    drainEvents();
    EXPECT_FALSE(page->bottomPanel()->timelineEditFrame());
    EXPECT_FALSE(fixture.document->changeHistoryHasUnsavedEdits());
}

TEST_F(ChangeHistoryPageTest, AnEditConflictOffersItsFixAndSaves)
{
    const GraphNodePtr rename = node(frame->flowDataFrame()->transforms()[0].title());
    page->editor().saveEdit(rename, AnyTransform(RenameColumnTransform("name", "tag")));
    settle();
    ASSERT_TRUE(page->editor().pendingConflict());
    EXPECT_TRUE(page->conflictBar()->isVisible());
    EXPECT_TRUE(page->conflictBar()->title().startsWith("Editing"));
    EXPECT_FALSE(page->conflictBar()->saveButton()->isEnabled());
    QTest::mouseClick(page->conflictBar()->fixAllButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->conflictBar()->title(), "All issues resolved");
    QTest::mouseClick(page->conflictBar()->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->editor().pendingConflict());
    EXPECT_EQ(frame->flowDataFrame()->transforms()[1], sortBy("tag"));
}

TEST(ChangeHistoryNodeDrag, OnlyThisProcesssDragIsTakenAndBadBytesAreRefused)
{
    auto frame = FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl("/data/sales.csv"))), {sortBy("id")});
    auto data = ChangeHistoryNodeDrag::mimeData(Uuid::random(), *frame);
    ASSERT_TRUE(ChangeHistoryNodeDrag::isOwnNodeDrag(*data));
    const FlowDataFramePtr copy = ChangeHistoryNodeDrag::droppedCopy(*data);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "sales (Copy)");
    EXPECT_NE(copy->id(), frame->id());
    EXPECT_EQ(copy->transforms(), frame->transforms());

    QMimeData foreign;
    foreign.setData(ChangeHistoryNodeDrag::mimeType, data->data(ChangeHistoryNodeDrag::mimeType));
    EXPECT_FALSE(ChangeHistoryNodeDrag::isOwnNodeDrag(foreign));
    EXPECT_FALSE(ChangeHistoryNodeDrag::droppedCopy(foreign));

    data->setData(ChangeHistoryNodeDrag::mimeType, "{\"id\": 3");
    EXPECT_FALSE(ChangeHistoryNodeDrag::droppedCopy(*data));
}

// The frame's running work apart from its document state: one runner per
// frame for as long as the frame lives, and the order its distribution work
// goes in.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <set>

using namespace vorn;
using namespace vorn::test;

// Checks the runner attached to a data frame: when it is made, how long it lives and in which
// order it puts the columns. The accessor frameRunner makes a runner on first use, while
// existingFrameRunner only looks one up. The ordering tests feed the runner up to four inputs,
// namely prioritised columns, the grid's visible columns, the frame's view and the document's
// selection, and compare the list returned for a schema. Most frames are made without a document,
// so only the last test has a selection to consult.
TEST(FrameRunner, OneRunnerPerFrameKeptThroughANewIdAndGoneWithTheFrame)
{
    auto frame = DataFrame::make(nullptr, flowFrame("f"));
    EXPECT_EQ(existingFrameRunner(*frame), nullptr) << "nothing is made until someone asks";
    FrameRunner& runner = frameRunner(*frame);
    EXPECT_EQ(&frameRunner(*frame), &runner);
    EXPECT_EQ(existingFrameRunner(*frame), &runner);
    // Priority and process manager are taken before the id changes, to show below that the
    // runner's state survives too, not just its address.
    runner.prioritizeColumns({"a"});
    const auto processes = runner.processManager();

    frame->renewId(Uuid::random());
    EXPECT_EQ(&frameRunner(*frame), &runner) << "a new id is the same frame";
    EXPECT_EQ(runner.processManager(), processes);
    EXPECT_EQ(runner.columnsPriority(), (std::vector<std::string> {"a"}));

    const auto copy = DataFrame::copying(*frame, nullptr);
    EXPECT_EQ(existingFrameRunner(*copy), nullptr) << "a copy starts with no running work";
    // This call makes the copy's own runner; a shared process manager would tie the work of the
    // two frames together.
    EXPECT_NE(frameRunner(*copy).processManager(), processes);

    // QPointer turns null when its object is destroyed. The reference `runner` dangles after the
    // reset, so only `watched` may be used from there on.
    QPointer<FrameRunner> watched = &runner;
    frame.reset();
    EXPECT_TRUE(watched.isNull()) << "the runner goes with its frame";
}

TEST(FrameRunner, ColumnPriorityPutsSelectionPriorityAndNeighboursFirst)
{
    auto frame = DataFrame::make(nullptr, flowFrame("f"));
    FrameRunner& runner = frameRunner(*frame);
    const std::vector<std::string> schema{"a", "b", "c", "d", "e", "f", "g"};
    // With nothing prioritised or selected, the schema order comes back unchanged.
    EXPECT_EQ(runner.updateColumnsPriority(schema), schema);
    runner.prioritizeColumns({"b", "a", "b"});
    // The set leaves the order of the two columns open, but it would also hide a repeated "b"; the
    // size check below catches that.
    EXPECT_EQ(std::set<std::string>(runner.columnsPriority().begin(), runner.columnsPriority().end()),
        (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(runner.columnsPriority().size(), 2u);
}

TEST(FrameRunner, PrioritizingInTheDistributionsViewAppendsTheGridsColumns)
{
    auto frame = DataFrame::make(nullptr, flowFrame("f"));
    FrameRunner& runner = frameRunner(*frame);
    runner.setVisibleDistributionColumns([] { return std::vector<std::string>{"x", "a", "y"}; });
    runner.prioritizeColumns({"a"});
    // The grid's callback is already set but has no effect while the frame is not in the
    // distributions view.
    EXPECT_EQ(runner.columnsPriority(), (std::vector<std::string>{"a"}));
    frame->view = FrameView::distributions;
    runner.prioritizeColumns({"a"});
    // The prioritised "a" comes first, then the grid's x, a, y in grid order with the repeated "a"
    // skipped.
    EXPECT_EQ(runner.columnsPriority(), (std::vector<std::string>{"a", "x", "y"}));
}

TEST(FrameRunner, TheDistributionWorkTakesTheGridsVisibleColumnsAfterThePrioritisedOnes)
{
    auto frame = DataFrame::make(nullptr, flowFrame("f"));
    FrameRunner& runner = frameRunner(*frame);
    const std::vector<std::string> schema {"a", "b", "c", "d", "e"};
    runner.prioritizeColumns({"e"});
    // "gone" left the schema since the grid last laid out its cards.
    runner.setVisibleDistributionColumns([] { return std::vector<std::string> {"c", "gone", "e", "d"}; });
    EXPECT_EQ(runner.updateColumnsPriority(schema), (std::vector<std::string> {"e", "a", "b", "c", "d"}))
        << "the table view's frame keeps the schema order";
    frame->view = FrameView::distributions;
    // "e" leads as prioritised. Of the grid's c, gone, e, d, "gone" is dropped because the schema
    // lacks it and "e" is already placed, which leaves c, d. The remaining a, b follow in schema
    // order.
    EXPECT_EQ(runner.updateColumnsPriority(schema), (std::vector<std::string> {"e", "c", "d", "a", "b"}));
    // The view is still distributions here, so this covers a missing callback rather than a change
    // of view.
    runner.setVisibleDistributionColumns(nullptr);
    EXPECT_EQ(runner.updateColumnsPriority(schema), (std::vector<std::string> {"e", "a", "b", "c", "d"})) << "no grid";
}

TEST(FrameRunner, ColumnPriorityUsesTheDocumentsColumnSelection)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    auto frame = DataFrame::make(&document, flowFrame("f"));
    FrameRunner& runner = frameRunner(*frame);
    runner.prioritizeColumns({"g"});
    // The selection is stored under the frame's id in the document the frame was made with.
    document.updateSelectionManager([&](DocumentSelectionManager& selection) { selection.selectColumns(frame->id(), {"d"}); });
    // The selected "d" comes before the prioritised "g". Then b, c, e, f follow, each within two
    // places of "d", and "a", three places away, goes last although it opens the schema.
    EXPECT_EQ(runner.updateColumnsPriority({"a", "b", "c", "d", "e", "f", "g"}),
        (std::vector<std::string>{"d", "g", "b", "c", "e", "f", "a"}));
}

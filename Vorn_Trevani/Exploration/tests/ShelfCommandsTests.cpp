// Shelf edits on an exploration's chart item: the commit they make, its undo
// and redo with the states the chart was made for, and the item untouched
// while an edit resolves and when nothing is committed.

#include "VornTrevani/Exploration/ShelfCommands.h"

#include "VornCore/Foundation/Json.h"
#include <VornTrevani/Platform/ObservableUndoManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;
using namespace vorn::chart;

namespace {

ChannelBinding field(const char* name) { return ChannelBinding::field(name); }

// The bar has "S" on y and "D" on x, which is why the tests expect S on the left shelf and D on
// the bottom one.
Chart barChart(std::vector<SeriesEncoding> series = {})
{
    BarMark bar("bar", field("S"));
    bar.x = field("D");
    bar.series = std::move(series);
    Chart chart;
    chart.items = {bar};
    return chart;
}

// One exploration with a stored chart, its undo manager and a resolver the
// test answers by hand.
struct Fixture {
    // Stores the chart as JSON text, the form the item keeps, before the commit object and the
    // shelf commands are built on top of it. The resolver captures `this`, so a Fixture has to
    // stay at its address for as long as it is used.
    explicit Fixture(const Chart& stored, const ExplorationAggregateState& state = {})
        : item(DataChart::make(nullptr))
    {
        item->setChartSpecJSON(stored.jsonString());
        item->setAggregateState(state);
        commit = std::make_unique<ExplorationChartCommit>(*item, &undo);
        // The resolution answers when the test says: true commits the
        // chart with the edit's states, as the tab's resolution does.
        edits = std::make_unique<ShelfCommands>(*commit,
            [this](const Chart& chart, const ExplorationChartStates& states, const QString& name,
                ShelfCommands::Completion done) {
                // Nothing is committed here. The arguments are just recorded, which lets a test
                // look at the item while the edit is still waiting for its answer.
                resolvedChart = chart;
                resolvedName = name;
                resolvedStates = states;
                // Captures copies, because the chart, states and name arrive as references that
                // may be gone when the test answers. On true the commit gets `done` to report
                // with; on false the closure reports the refusal itself.
                pending = [this, chart, states, name, done](bool commits) {
                    if (commits)
                        commit->commitChart(chart, states, name, done);
                    else
                        done(false);
                };
            });
    }

    // Members are destroyed in reverse order, so the shelf commands go before the commit they use,
    // and the commit before the item and the undo manager. Keep this order when adding members.
    ObservableUndoManager undo;
    DataChartPtr item;
    std::unique_ptr<ExplorationChartCommit> commit;
    std::unique_ptr<ShelfCommands> edits;
    // Empty until the resolver has been called, so tests use it to tell whether an edit was
    // resolved at all.
    std::optional<Chart> resolvedChart;
    QString resolvedName;
    ExplorationChartStates resolvedStates;
    // Holds the latest edit alone; a further edit replaces it. Its bool is the test's decision to
    // commit or not, unlike the bool in Calls, which is the reported outcome.
    ShelfCommands::Completion pending;
};

// Records each answer in order, so a test can check both the outcomes and that an edit answered
// exactly once. The completion captures `this`, so the object must outlive the edits it is passed
// to.
struct Calls {
    std::vector<bool> answers;
    ShelfCommands::Completion completion()
    {
        return [this](bool committed) { answers.push_back(committed); };
    }
};

} // namespace

TEST(ShelfCommands, FillsTheLayoutOnceFromTheLiveChart)
{
    Fixture f(barChart());
    f.edits->hydrateShelfLayoutIfNeeded();
    EXPECT_EQ(f.item->shelfLayout().binding(ExplorationShelfKey::bottom), (ShelfBinding {"D", ItemOrigin::user}));
    EXPECT_EQ(f.item->shelfLayout().binding(ExplorationShelfKey::left), (ShelfBinding {"S", ItemOrigin::user}));
    EXPECT_FALSE(f.undo.canUndo()) << "filling is no edit of the user's";

    // An empty layout is what the first call filled, so a second fill would bring D and S back. It
    // stays empty because the same ShelfCommands has already done its filling.
    ShelfLayout cleared;
    f.item->setShelfLayout(cleared);
    f.edits->hydrateShelfLayoutIfNeeded();
    EXPECT_EQ(f.item->shelfLayout(), cleared) << "once per editor";
}

TEST(ShelfCommands, MakePermanentCommitsAndUndoRestoresTheLayoutWithTheChart)
{
    const Chart chart = barChart();
    ExplorationAggregateState state;
    // With this grouping and this Sum in the state, the left shelf counts as suggested once it is
    // filled, which gives the test something to make permanent.
    state.groupingColumns = {"R"};
    state.shelfAggregates["left"] = AggregationType::Sum;
    Fixture f(chart, state);
    std::vector<Chart> pushed;
    QObject::connect(f.commit.get(), &ExplorationChartCommit::chartPushed, [&](const Chart& c) { pushed.push_back(c); });

    f.edits->hydrateShelfLayoutIfNeeded();
    // Taken after filling, since this is the layout that undo must return to. Filling adds no undo
    // step of its own, so the edit has to carry this layout as its starting point.
    const ShelfLayout filled = f.item->shelfLayout();
    ASSERT_TRUE(f.edits->isShelfSuggested(ExplorationShelfKey::left));
    const uint64_t generation = f.commit->commitGeneration();
    f.edits->makeShelfPermanent(ExplorationShelfKey::left);

    EXPECT_FALSE(f.edits->isShelfSuggested(ExplorationShelfKey::left));
    // The test asks only that the generation grows, not by how much.
    EXPECT_GT(f.commit->commitGeneration(), generation);
    EXPECT_EQ(f.commit->appliedShelfLayout(), f.item->shelfLayout());
    // The chart itself is the same as before; what changed is the layout. It is still pushed once,
    // so listeners hear of a commit that touches the states alone.
    EXPECT_EQ(pushed, std::vector<Chart> {chart});
    EXPECT_EQ(f.undo.undoActionName(), "Make Permanent");
    const ShelfLayout permanent = f.item->shelfLayout();

    f.undo.undo();
    EXPECT_EQ(f.item->shelfLayout(), filled) << "undo goes back to the filled layout, not the empty one";
    EXPECT_TRUE(f.edits->isShelfSuggested(ExplorationShelfKey::left));
    EXPECT_EQ(f.undo.redoActionName(), "Make Permanent");
    f.undo.redo();
    EXPECT_EQ(f.item->shelfLayout(), permanent);
    // One push each for the commit, the undo and the redo.
    EXPECT_EQ(pushed.size(), 3u);
}

TEST(ShelfCommands, SeriesColumnResolvesAndOnlyItsCommitWritesTheItem)
{
    Fixture f(barChart());
    Calls calls;
    // An empty string is treated as no series. The item has none either, so the answer is false at
    // once and the resolver is not called.
    f.edits->setSeriesColumn(std::string(), "Change Series", calls.completion());
    EXPECT_EQ(calls.answers, std::vector<bool> {false}) << "empty is none, which it already is";
    EXPECT_FALSE(f.resolvedChart);

    f.edits->setSeriesColumn(std::string("R"), "Change Series", calls.completion());
    ASSERT_TRUE(f.pending);
    EXPECT_EQ(f.resolvedName, "Change Series");
    // The new series travels in the states handed to the resolver, while the item still shows the
    // old layout. Both change together when the commit is made.
    EXPECT_EQ(f.resolvedStates.shelfLayout.seriesColumn, "R");
    EXPECT_EQ(f.item->shelfLayout().seriesColumn, std::nullopt) << "the item holds only what is committed";
    f.pending(false);
    EXPECT_EQ(calls.answers, (std::vector<bool> {false, false}));
    EXPECT_EQ(f.item->shelfLayout().seriesColumn, std::nullopt) << "a series the chart never got is not shown";

    // The same edit can be made again after a refusal: the item still has no series, so it is not
    // mistaken for an unchanged value.
    f.edits->setSeriesColumn(std::string("R"), "Change Series", calls.completion());
    f.pending(true);
    EXPECT_EQ(f.item->shelfLayout().seriesColumn, "R");
    EXPECT_EQ(calls.answers.back(), true);
}

TEST(ShelfCommands, SeriesLayoutCommitsTheFirstSeriesOrOnlyRecordsTheLayout)
{
    Fixture f(barChart({{"R", SeriesLayout::stacked}, {"Q", SeriesLayout::stacked}}));
    Calls calls;
    // A bar takes split as grouped, and only the first of its two series is rewritten. The answer
    // arrives without `pending` being called, because this edit commits directly and needs no
    // resolution.
    f.edits->setSeriesLayout(SeriesLayout::split, "Change Series Layout", calls.completion());
    EXPECT_EQ(calls.answers, std::vector<bool> {true});
    const BarMark* bar = f.commit->liveChart()->items[0].as<BarMark>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->series[0].layout, SeriesLayout::grouped);
    EXPECT_EQ(bar->series[1].layout, SeriesLayout::stacked);
    EXPECT_EQ(Chart::fromMigratingJson(*f.item->chartSpecJSON()), *f.commit->liveChart()) << "stored";
    EXPECT_EQ(f.undo.undoActionName(), "Change Series Layout");

    // The comparison has to be with the layout after translation: the bar holds grouped, split
    // becomes grouped, so there is nothing to commit and the answer is false.
    f.edits->setSeriesLayout(SeriesLayout::split, "Change Series Layout", calls.completion());
    EXPECT_EQ(calls.answers.back(), false) << "unchanged";

    // A point mark has no series to lay out. The choice is still recorded in the shelf layout, but
    // the answer is false and there is no undo step, because no chart was committed.
    Chart points;
    points.items = {PointMark("p", field("x"), field("y"))};
    Fixture g(points);
    Calls pointCalls;
    g.edits->setSeriesLayout(SeriesLayout::stacked, "Change Series Layout", pointCalls.completion());
    EXPECT_EQ(pointCalls.answers, std::vector<bool> {false});
    EXPECT_EQ(g.item->shelfLayout().seriesLayout, SeriesLayout::stacked);
    EXPECT_FALSE(g.undo.canUndo());
}

TEST(ExplorationChartCommit, AChartThatCannotBeStoredIsRefusedAndNothingChanges)
{
    Fixture f(barChart());
    const auto stored = f.item->chartSpecJSON();
    Chart broken = barChart();
    broken.items[0] = [] {
        // JSON has no way to write an infinite number, so a chart holding one cannot be turned
        // into stored text.
        BarMark bar("bar", ChannelBinding::value(std::numeric_limits<double>::infinity()));
        return bar;
    }();
    QStringList refusals;
    QObject::connect(f.commit.get(), &ExplorationChartCommit::commitRefused, [&](const QString& m) { refusals << m; });
    Calls calls;
    // The refusal shows in three places: the return value, the completion's false and one
    // commitRefused signal. The stored JSON, the live chart and the undo stack must all be as they
    // were.
    EXPECT_FALSE(f.commit->commitLiveChartDirectly(broken, "Edit", calls.completion()));
    EXPECT_EQ(calls.answers, std::vector<bool> {false});
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(f.item->chartSpecJSON(), stored);
    EXPECT_EQ(*f.commit->liveChart(), barChart());
    EXPECT_FALSE(f.undo.canUndo());
}

TEST(ExplorationChartCommit, AStoredChartWithoutCategoryWindowsIsRewrittenOnceWhenOpened)
{
    Chart stored = barChart();
    // A band axis without a visible window is what triggers the rewrite. Building the commit
    // object leaves the stored text alone; openForEditing() is the step that writes.
    stored.items.push_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::band));
    Fixture f(stored);
    EXPECT_EQ(*f.commit->liveChart(), stored) << "read as stored";
    EXPECT_EQ(f.item->chartSpecJSON(), std::optional<std::string>(stored.jsonString()));
    f.commit->openForEditing();
    const AxisItem* axis = f.commit->liveChart()->items.back().as<AxisItem>();
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->visibleWindow, (AxisVisibleWindow {0, 20}));
    const auto rewritten = f.item->chartSpecJSON();
    EXPECT_NE(rewritten, std::optional<std::string>(stored.jsonString())) << "the stored JSON carries the window";
    EXPECT_FALSE(f.undo.canUndo()) << "opening is no step of the user's";

    // Opened again, nothing changes.
    ExplorationChartCommit again(*f.item, &f.undo);
    again.openForEditing();
    EXPECT_EQ(f.item->chartSpecJSON(), rewritten);
    EXPECT_EQ(*again.liveChart(), *f.commit->liveChart());
}

TEST(ShelfCommands, AggregatesBindAnEmptyShelfAndGroupColumnsAlwaysResolve)
{
    ExplorationAggregateState state;
    state.measureSourceColumns["right"] = "M";
    Fixture f(barChart(), state);
    f.edits->hydrateShelfLayoutIfNeeded();
    // Emptied after the one filling, so it will not be filled again and each shelf below has to
    // find its column in another way.
    f.item->setShelfLayout({}); // nothing bound: bottom and left take the chart's columns
    Calls calls;

    // Pinning an aggregate on an unbound shelf also binds it. For the left shelf the column comes
    // from the live chart's y field, S.
    f.edits->setShelfAggregate(ExplorationShelfKey::left, AggregationType::Sum, "Change Aggregate", calls.completion());
    EXPECT_EQ(f.resolvedStates.shelfLayout.binding(ExplorationShelfKey::left), (ShelfBinding {"S", ItemOrigin::user}));
    EXPECT_EQ(f.resolvedStates.shelfLayout.pinnedAggregates.at("left"), AggregationType::Sum);
    f.pending(true);
    EXPECT_EQ(f.item->shelfLayout(), f.resolvedStates.shelfLayout) << "committed with its chart";

    f.edits->setShelfAggregate(ExplorationShelfKey::right, AggregationType::Max, "Change Aggregate", calls.completion());
    EXPECT_EQ(f.resolvedStates.shelfLayout.binding(ExplorationShelfKey::right), (ShelfBinding {"M", ItemOrigin::user}))
        << "the recorded measure source";
    f.pending(true);
    // Neither the chart nor the recorded sources offer a column for the top shelf, so the
    // aggregate is pinned there without a binding.
    f.edits->setShelfAggregate(ExplorationShelfKey::top, AggregationType::Max, "Change Aggregate", calls.completion());
    EXPECT_FALSE(f.resolvedStates.shelfLayout.binding(ExplorationShelfKey::top)) << "no column for the top shelf";
    EXPECT_EQ(f.resolvedStates.shelfLayout.pinnedAggregates.at("top"), AggregationType::Max);
    f.pending(true);

    // No aggregate means unpin: the entry is removed from the map, but the column that the first
    // edit bound stays on the shelf.
    f.edits->setShelfAggregate(ExplorationShelfKey::left, std::nullopt, "Change Aggregate", calls.completion());
    EXPECT_FALSE(f.resolvedStates.shelfLayout.pinnedAggregates.contains("left"));
    EXPECT_TRUE(f.resolvedStates.shelfLayout.binding(ExplorationShelfKey::left));
    f.pending(true);

    f.edits->addGroupColumn(std::string("R"), "Update Grouping", calls.completion());
    f.pending(true);
    // Cleared so that the next check can only pass if the second, identical call reached the
    // resolver as well. R is already listed and must not be listed twice.
    f.resolvedChart.reset();
    f.edits->addGroupColumn(std::string("R"), "Update Grouping", calls.completion());
    EXPECT_TRUE(f.resolvedChart) << "resolved also when nothing changed";
    EXPECT_EQ(f.item->shelfLayout().explicitGroupColumns, std::vector<std::string> {"R"});
    f.pending(false);
    EXPECT_EQ(f.item->shelfLayout().explicitGroupColumns, std::vector<std::string> {"R"});
    const ShelfLayout beforeClear = f.item->shelfLayout();
    // Passing no column empties the whole list of grouping columns in the proposed states; the
    // item keeps its R because the edit is then declined.
    f.edits->addGroupColumn(std::nullopt, "Update Grouping", calls.completion());
    EXPECT_TRUE(f.resolvedStates.shelfLayout.explicitGroupColumns.empty());
    f.pending(false);
    EXPECT_EQ(f.item->shelfLayout(), beforeClear) << "a grouping the chart never got never reaches the item";
    // One answer per edit: four aggregates and the first grouping were committed, and the repeated
    // grouping and the clearing were declined.
    EXPECT_EQ(calls.answers, (std::vector<bool> {true, true, true, true, true, false, false}));
}

// The item has no stored chart, so there is nothing to resolve. Both edits go straight into the
// item's layout and answer false, since false means that no chart was committed.
TEST(ShelfCommands, WithoutALiveChartOnlyTheLayoutChanges)
{
    const DataChartPtr item = DataChart::make(nullptr);
    ObservableUndoManager undo;
    ExplorationChartCommit commit(*item, &undo);
    bool resolved = false;
    ShelfCommands edits(commit,
        [&](const Chart&, const ExplorationChartStates&, const QString&, ShelfCommands::Completion) { resolved = true; });
    Calls calls;
    edits.setSeriesColumn(std::string("R"), "Change Series", calls.completion());
    edits.addGroupColumn(std::string("G"), "Update Grouping", calls.completion());
    EXPECT_FALSE(resolved);
    EXPECT_EQ(calls.answers, (std::vector<bool> {false, false}));
    EXPECT_EQ(item->shelfLayout().seriesColumn, "R");
    EXPECT_EQ(item->shelfLayout().explicitGroupColumns, std::vector<std::string> {"G"});
}

TEST(ExplorationChartCommit, UndoKeepsAnUnreadableStateTheEditDidNotTouch)
{
    // groupingColumns is a number where a list belongs, which makes the aggregate state
    // unreadable. The chart is a JSON document kept as a string inside another, so dump() is
    // needed to quote and escape it.
    const DataChartPtr item = DataChart::fromJson(Json::parse(
        std::string(R"({"id":"33333333-3333-4333-8333-333333333333","name":"C","aggregateState":{"groupingColumns":5},"chartSpecJSON":)")
        + Json(barChart().jsonString()).dump() + "}"));
    ASSERT_EQ(item->unreadableStates(), std::vector<std::string> {"aggregateState"});
    ObservableUndoManager undo;
    ExplorationChartCommit commit(*item, &undo);
    Chart edited = barChart();
    edited.items[0] = BarMark("bar", field("T"));
    ASSERT_TRUE(commit.commitLiveChartDirectly(edited, "Edit"));
    // Undo puts the chart back, but it must not write a default aggregate state over the one that
    // could not be read. The last check shows that the item still reports it as unreadable.
    undo.undo();
    EXPECT_EQ(*commit.liveChart(), barChart());
    EXPECT_EQ(item->unreadableStates(), std::vector<std::string> {"aggregateState"});
}

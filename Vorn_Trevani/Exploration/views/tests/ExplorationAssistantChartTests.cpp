// The exploration's side of the assistant's chart tools over a real
// controller on DuckDB whose chart page never loads: the registry finds the
// chart's operations while its tab lives, reads end as not ready after the
// page wait instead of hanging, revisions move with every commit and only
// the user's commits overtake the assistant's reading, and refusals come
// before anything changes.

#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Charts/FirstMarkColumns.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationAssistantChart.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/BarMark.h>
#include <ChartSpec/Items/TextItem.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Sends the assistant's chart requests to a real controller and tells from the refusal how far
// each one got. The fixture builds a two-row DuckDB frame, a chart on it and a controller, and
// bind() then puts a column on a shelf so that there is a live chart. Edits carry the revision the
// assistant last read, and every request reports through an Answer, which runs events until the
// callback has fired. A notReady refusal after an edit can mean that the commit went through and
// only the read after it failed, so those tests also check the chart, the revisions or the undo
// name. Where the page has to speak, a test puts its script message into the core by hand.
constexpr int timeoutMs = 60000;

// Catches the result of one asynchronous request. An empty outcome means the callback has not run
// yet, which lets a test check that a request is still waiting.
template <class Value>
struct Answer {
    std::optional<AssistantChartOutcome<Value>> outcome;
    // The callback keeps a pointer to this Answer, so the object must stay in place and alive
    // until the request has ended. The tests keep it as a local and wait on it in the same scope.
    AssistantChartOperations::Done<Value> done()
    {
        return [this](AssistantChartOutcome<Value> value) { outcome = std::move(value); };
    }
    // True says only that an answer came within the timeout, not that the request succeeded;
    // refusal() tells the two apart.
    bool wait() { return processEventsUntil([&] { return outcome.has_value(); }, timeoutMs); }
    // Gives nullopt both for a success and for an answer that has not come, so call wait() first
    // or the result means nothing.
    [[nodiscard]] std::optional<AssistantChartRefusal> refusal() const
    {
        if (const auto* refused = outcome ? std::get_if<AssistantChartRefusal>(&*outcome) : nullptr)
            return *refused;
        return std::nullopt;
    }
};

class ExplorationAssistantChartTest : public ::testing::Test {
protected:
    // The order matters. The controller goes first, while the document, core and frame it works on
    // still exist; then the frame's computation and the background pool are waited for, the pool
    // for at most 30 seconds, and the events they left behind are drained. Otherwise late work
    // could reach members that are already destroyed.
    ~ExplorationAssistantChartTest() override
    {
        controller.reset();
        if (frame)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // The chart is made only once the frame has a schema and its computation is over, so the binds
    // in the tests find the columns region and price.
    void SetUp() override
    {
        frame = pipeline.addQueryFrame("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)", "sales");
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
        ASSERT_TRUE(waitForComputation(*frame));
        exploration = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
        operations = new ExplorationAssistantChart(*controller, controller->chartCommit(), controller->shelves(),
            controller->loading(), controller->items(), controller->insertion(), core, *pipeline.document);
        // The page never loads here, so a read that needs it always runs into this limit. 100 ms
        // keeps that cost small in the tests that expect notReady.
        operations->setPageWaitMs(100);
    }

    // Binds through the shelf editor as the user does, so the commit counts as the user's and
    // makes earlier readings stale. A fatal assertion leaves only this function, which is why
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void bind(ExplorationShelfKey shelf, const std::string& column)
    {
        bool answered = false;
        // The callback's bool is dropped: the wait ends on any answer, and what the bind did has
        // to be checked on the chart.
        controller->shelves().bindColumn(shelf, column, std::nullopt, [&](bool) { answered = true; });
        ASSERT_TRUE(processEventsUntil([&] { return answered; }, timeoutMs));
        processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs);
    }

    // Fills only the shelf and column. Kinds that need a name, mark, channel, granularity or
    // colours have those set on the returned value by the test.
    IntelligenceChartEncodingChange change(IntelligenceChartEncodingChange::Kind kind, std::string shelf = {},
        std::optional<std::string> column = std::nullopt)
    {
        IntelligenceChartEncodingChange made;
        made.kind = kind;
        made.shelf = std::move(shelf);
        made.column = std::move(column);
        return made;
    }

    // The document and the core are declared before the controller, which is built on references
    // to them. Members are destroyed in reverse order, so both outlive it.
    PipelineDocument pipeline;
    charts::ChartViewCore core;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;
    // Not deleted by the fixture. The registry stops finding it once the controller is gone, so do
    // not use this pointer after controller.reset().
    ExplorationAssistantChart* operations = nullptr;
};

} // namespace

TEST_F(ExplorationAssistantChartTest, TheRegistryFindsTheChartWhileItsTabLives)
{
    AssistantChartRegistry& registry = AssistantChartRegistry::of(*pipeline.document);
    // Compares pointers: the registry must hand out the very object made in SetUp, which the
    // fixture never registers itself.
    EXPECT_EQ(registry.find(exploration->id()), operations);
    {
        // Another controller of the chart (a canvas card's picture) is not
        // what the assistant edits.
        charts::ChartViewCore pictureView;
        ExplorationContentController picture(*pipeline.document, exploration, pictureView);
        EXPECT_EQ(registry.find(exploration->id()), operations);
    }
    EXPECT_EQ(registry.find(exploration->id()), operations);
    // The entry has to vanish with the controller, or a later lookup would return a dangling
    // pointer.
    controller.reset();
    EXPECT_EQ(registry.find(exploration->id()), nullptr);
}

TEST_F(ExplorationAssistantChartTest, ReadsWithoutAChartOrAPageEndAsUnavailableOrNotReady)
{
    // Nothing is bound yet, so there is no live chart. The refusal is unavailable and not
    // notReady, which keeps a missing chart apart from a missing page.
    Answer<IntelligenceChartSnapshot> empty;
    operations->intelligenceChartOutline(empty.done());
    ASSERT_TRUE(empty.wait());
    EXPECT_EQ(empty.refusal(), AssistantChartRefusal::unavailable());

    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::bottom, "region"));
    // From here on the chart exists and only the page is missing, so the same outline request now
    // ends with the other refusal.
    ASSERT_TRUE(controller->chartCommit().liveChart());
    Answer<IntelligenceChartSnapshot> outline;
    operations->intelligenceChartOutline(outline.done());
    ASSERT_TRUE(outline.wait()) << "a page that never loads does not hold the reader";
    EXPECT_EQ(outline.refusal(), AssistantChartRefusal::notReady());
    Answer<std::string> detail;
    operations->intelligenceChartDetail("title", detail.done());
    ASSERT_TRUE(detail.wait());
    EXPECT_EQ(detail.refusal(), AssistantChartRefusal::notReady());
}

TEST_F(ExplorationAssistantChartTest, OnlyTheUsersCommitsOvertakeTheAssistantsReading)
{
    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::bottom, "region"));
    // A copy of the numbers as they stand after the bind; the comparison after the refused edit
    // needs the old values, not the current ones.
    const IntelligenceChartRevisionTracker afterUser = operations->revisions();
    EXPECT_GT(afterUser.revision, 0);
    EXPECT_EQ(afterUser.oldestUsable, afterUser.revision) << "the user's commit";
    const int64_t read = afterUser.revision;

    Answer<IntelligenceChartMutation> stale;
    // One below the oldest usable revision. The refusal carries both the revision that was sent
    // and the current one.
    operations->applyIntelligenceChartEdits("[]", read - 1, "Edit Chart", stale.done());
    ASSERT_TRUE(stale.wait());
    EXPECT_EQ(stale.refusal(), AssistantChartRefusal::stale(read - 1, read)) << "checked before the page is asked";

    Answer<IntelligenceChartMutation> notLoaded;
    // The same empty edit with the current revision passes the stale check and gets as far as the
    // page, where it is rejected without a commit.
    operations->applyIntelligenceChartEdits("[]", read, "Edit Chart", notLoaded.done());
    ASSERT_TRUE(notLoaded.wait());
    EXPECT_EQ(notLoaded.refusal(), AssistantChartRefusal::rejected("Chart renderer is not ready."));
    EXPECT_EQ(operations->revisions(), afterUser) << "nothing committed";

    // The assistant binds the left shelf: the chart is committed as the
    // exploration's own edit under the assistant's name, and the earlier
    // reading stays usable (the outline after it is what fails here).
    Answer<IntelligenceChartMutation> bound;
    // Unlike the edit above, an encoding change is committed without the page. The answer is still
    // a refusal, so the binding, the revisions and the undo name have to show that it took effect.
    operations->applyIntelligenceChartEncodingChange(
        change(IntelligenceChartEncodingChange::Kind::bindAxis, "left", "price"), read, "Plotting prices", {}, bound.done());
    ASSERT_TRUE(bound.wait());
    EXPECT_EQ(bound.refusal(), AssistantChartRefusal::notReady());
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("price"));
    EXPECT_GT(operations->revisions().revision, read);
    // The revision has moved on but the oldest usable one has not, so the assistant can keep
    // sending read for its next edit.
    EXPECT_EQ(operations->revisions().oldestUsable, read);
    // The mark of an assistant's edit must be down again by now, or the undo below could be
    // counted as the assistant's.
    EXPECT_FALSE(operations->isApplyingAgentEdit());
    EXPECT_EQ(ObservableUndoManager::forScope(exploration.get())->undoActionName(), QStringLiteral("Plotting prices"));

    // Undo does not take the revision back to read. It counts as a new commit by the user, so read
    // is stale even though the assistant's binding was the only step since.
    ObservableUndoManager::forScope(exploration.get())->undo();
    EXPECT_EQ(operations->revisions().oldestUsable, operations->revisions().revision) << "an undo is the user's";
    Answer<IntelligenceChartMutation> afterUndo;
    operations->removeIntelligenceChartItem("title", read, afterUndo.done());
    ASSERT_TRUE(afterUndo.wait());
    EXPECT_EQ(afterUndo.refusal()->kind, AssistantChartRefusal::Kind::stale);
}

TEST_F(ExplorationAssistantChartTest, AUsersCommitWhileTheAssistantsChangeLoadsStaysTheUsers)
{
    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::bottom, "region"));
    const int64_t read = operations->revisions().revision;
    Answer<IntelligenceChartMutation> bound;
    operations->applyIntelligenceChartEncodingChange(
        change(IntelligenceChartEncodingChange::Kind::bindAxis, "left", "price"), read, "Plotting prices", {}, bound.done());
    // No events have been run since the request, so an empty outcome shows that the change did not
    // finish inside the call.
    ASSERT_FALSE(bound.outcome) << "the change waits for its rows";

    // The user edits the chart while the assistant's rows load.
    ASSERT_TRUE(controller->commitChartKeepingRows(*controller->chartCommit().liveChart(), QStringLiteral("Edit")));
    const int64_t users = operations->revisions().revision;
    EXPECT_EQ(operations->revisions().oldestUsable, users) << "the user's commit overtakes the reading";

    ASSERT_TRUE(bound.wait());
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("price"));
    EXPECT_GT(operations->revisions().revision, users) << "the assistant's change committed after the user's";
    // Say read is 1 and each commit adds one: the user's makes 2 and sets the oldest usable to 2,
    // the assistant's makes 3 and leaves it at 2. Claiming everything since the request began
    // would wrongly leave 1 usable.
    EXPECT_EQ(operations->revisions().oldestUsable, users) << "only the assistant's own push is claimed";
    Answer<IntelligenceChartMutation> late;
    // The assistant's own later commit does not make its old reading good again: read is still
    // below the user's revision.
    operations->removeIntelligenceChartItem("title", read, late.done());
    ASSERT_TRUE(late.wait());
    ASSERT_TRUE(late.refusal());
    EXPECT_EQ(late.refusal()->kind, AssistantChartRefusal::Kind::stale);
}

TEST_F(ExplorationAssistantChartTest, EveryHandOverOfRowsWaitsForThePagesSummaryOfThem)
{
    // Stands for the page's report on the frame's rows: two rows, with east and west as the
    // categories of region.
    const QString summary = QStringLiteral(
        R"({"rowCount":2,"columns":[{"name":"region","kind":"categorical","categories":["east","west"],"categoryCount":2}]})");
    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::bottom, "region"));
    EXPECT_TRUE(operations->dataMount().isPending()) << "an edit's rows went to the page";
    core.receiveScriptMessage(QStringLiteral("dataSummary"), summary);
    EXPECT_FALSE(operations->dataMount().isPending());

    // A reload (the source's rows changed) hands rows over too: a reader
    // waits for the page to take them in, not for the old ones.
    controller->loading().reloadLiveChart();
    // The rows of a reload need not be handed over within the call, so the test runs events until
    // the mount is pending again before it sends another summary.
    ASSERT_TRUE(processEventsUntil([&] { return operations->dataMount().isPending(); }, timeoutMs))
        << "a reload's rows are mounted like an edit's";
    // A counter and not a flag, so that a waiter released twice would show. It must stay at 0
    // through the unreadable summary and reach exactly 1 with the good one.
    int released = 0;
    operations->dataMount().wait([&] { ++released; });
    // The row count is a string where a number belongs. The message is dropped, and the waiter
    // stays in line for the next summary.
    core.receiveScriptMessage(QStringLiteral("dataSummary"), QStringLiteral("{\"rowCount\":\"two\"}"));
    EXPECT_EQ(released, 0) << "a summary that does not read mounts nothing";
    core.receiveScriptMessage(QStringLiteral("dataSummary"), summary);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(operations->dataMount().isPending());
}

TEST_F(ExplorationAssistantChartTest, RefusalsNameWhatIsWrongAndChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::bottom, "region"));
    const int64_t read = operations->revisions().revision;
    using Kind = IntelligenceChartEncodingChange::Kind;
    // Pairs a change with the full text of its refusal, which is compared word for word; rewording
    // a message means changing it here too.
    struct Case {
        IntelligenceChartEncodingChange change;
        std::string text;
    };
    IntelligenceChartEncodingChange type = change(Kind::setChartType);
    type.name = "pie";
    IntelligenceChartEncodingChange layout = change(Kind::setSeriesLayout);
    layout.name = "split";
    IntelligenceChartEncodingChange visual = change(Kind::clearVisual);
    visual.markId = "mark";
    visual.channel = "size";
    // The refusal speaks of the grouping and not of "Nope", so whether the column is grouped is
    // checked before the granularity's name.
    IntelligenceChartEncodingChange granularity = change(Kind::setGranularity, {}, "region");
    granularity.granularity = "Nope";
    // Names are matched with their case: "Bottom" and "Price" are refused although bottom and
    // price exist. Changes that would do nothing, such as binding region to bottom again or
    // clearing an empty top, are refused as well and leave no empty undo step.
    const std::vector<Case> cases = {
        {change(Kind::bindAxis, "Bottom", "price"), "Unknown axis shelf \"Bottom\"."},
        {change(Kind::bindAxis, "filter", "price"), "Unknown axis shelf \"filter\"."},
        {change(Kind::bindAxis, "left", "Price"), "The dataset has no column named \"Price\"."},
        {change(Kind::bindAxis, "bottom", "region"), "bottom is already bound to \"region\"."},
        {change(Kind::clearAxis, "top"), "top is already clear."},
        {type, "Unknown chart type \"pie\"."},
        {layout, "Set a series column before changing its layout."},
        {visual, "Mark \"mark\" has no size column encoding to clear."},
        {granularity, "\"region\" is not a grouping column; set the grouping before its granularity."},
        {change(Kind::clearFilter), "The chart has no filters to clear."},
        {change(Kind::clearSeries), "The chart has no active series to clear."},
    };
    // The stored text is compared besides the revision, so a change written without a commit would
    // be noticed too.
    const std::optional<std::string> stored = exploration->chartSpecJSON();
    for (const Case& c : cases) {
        Answer<IntelligenceChartMutation> answer;
        // All cases share one read. That works only because a refusal does not move the revision;
        // otherwise a later case could come back as stale.
        operations->applyIntelligenceChartEncodingChange(c.change, read, "Change", {}, answer.done());
        ASSERT_TRUE(answer.wait());
        EXPECT_EQ(answer.refusal(), AssistantChartRefusal::rejected(c.text));
    }
    EXPECT_EQ(exploration->chartSpecJSON(), stored);
    EXPECT_EQ(operations->revisions().revision, read);

    Answer<IntelligenceChartMutation> image;
    operations->addIntelligenceChartItem("image", std::nullopt, std::nullopt, read, "Add", image.done());
    ASSERT_TRUE(image.wait());
    // rfind with position 0 tests for a prefix, so only the start of this message is fixed.
    EXPECT_EQ(image.refusal()->text.rfind("Images must be added by the user", 0), 0u);
    Answer<IntelligenceChartMutation> capital;
    operations->addIntelligenceChartItem("Text", std::nullopt, std::nullopt, read, "Add", capital.done());
    ASSERT_TRUE(capital.wait());
    EXPECT_EQ(capital.refusal(), AssistantChartRefusal::rejected("Unknown chart item kind \"Text\"."));
    // The id is taken from the live chart rather than written out, because the bind made the item.
    const std::string axisId = controller->chartCommit().liveChart()->items.front().id();
    Answer<IntelligenceChartMutation> structure;
    operations->removeIntelligenceChartItem(axisId, read, structure.done());
    ASSERT_TRUE(structure.wait());
    EXPECT_EQ(structure.refusal(), AssistantChartRefusal::rejected("\"" + axisId
        + "\" can't be removed \u2014 axes, marks, and legends are chart structure, not user-placed elements."));
}

TEST_F(ExplorationAssistantChartTest, PalettesFollowTheInspectorsOrderAndCategoriesTheirLabels)
{
    using namespace vorn::chart;
    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::bottom, "region"));
    Chart coloured = *controller->chartCommit().liveChart();
    std::string markId;
    // All three slots start in the same grey, so any other colour shows which slot a change
    // reached. The slot names are in the order b, a, c on purpose, and none of them occurs in the
    // rows.
    const Color old = Color::srgb(0.2, 0.2, 0.2, 1);
    for (auto& item : coloured.items)
        if (auto* bar = item.as<BarMark>()) {
            markId = item.id();
            bar->fill = ColorBinding::field("region",
                ColorScaleSpec(ColorScaleKind::ordinal, {old, old, old},
                    std::vector<LiteralValue> {LiteralValue::string("b"), LiteralValue::string("a"), LiteralValue::string("c")}));
        }
    ASSERT_FALSE(markId.empty());
    ASSERT_TRUE(controller->commitChartKeepingRows(coloured, QStringLiteral("Colour")));
    // Has to be read after the commit above, which is a user's and would make an earlier reading
    // stale for every recolour below.
    const int64_t read = operations->revisions().revision;

    // Captures markId by reference, so setting it later redirects the helper. One read serves
    // every call, since the assistant's own commits do not age it.
    auto recolor = [&](IntelligenceChartEncodingChange::Kind kind, std::vector<std::string> colors, std::string category = {}) {
        IntelligenceChartEncodingChange made;
        made.kind = kind;
        made.markId = markId;
        made.colors = std::move(colors);
        made.category = std::move(category);
        // The first colour also goes in as the single colour, so the helper serves both the
        // palette and the one-category kind. front() on an empty vector is undefined, hence the
        // test for empty.
        made.color = made.colors.empty() ? std::string() : made.colors.front();
        Answer<IntelligenceChartMutation> answer;
        operations->applyIntelligenceChartEncodingChange(made, read, "Recolor", {}, answer.done());
        EXPECT_TRUE(answer.wait());
        return answer.refusal();
    };
    // Gives the colours in the scale's own order b, a, c. If the mark is gone the result is empty
    // and the comparison fails.
    auto range = [&] {
        for (const auto& item : controller->chartCommit().liveChart()->items)
            if (item.id() == markId)
                return std::get<ColorBinding::Field>(item.as<BarMark>()->fill.binding).scale.range;
        return std::vector<Color> {};
    };
    const Color red = Color::srgb(1, 0, 0, 1);
    const Color green = Color::srgb(0, 1, 0, 1);

    // The palette goes a, b, c: a red, b green, c as it was (the read of the
    // outline after it is what fails without a page).
    EXPECT_EQ(recolor(IntelligenceChartEncodingChange::Kind::setColorPalette, {"#f00", " 00FF00 "}),
        AssistantChartRefusal::notReady());
    // Green stands first because b is the first slot, though it was the second colour sent. That
    // colour also shows that spaces, capitals and a missing # are accepted.
    EXPECT_EQ(range(), (std::vector<Color> {green, red, old}));

    EXPECT_EQ(recolor(IntelligenceChartEncodingChange::Kind::setCategoryColor, {"#00ff0080"}, "z"),
        AssistantChartRefusal::rejected("No color slot named \"z\". Available: b, a, c."));
    // Four digits and a colour name are both refused. Each palette starts with a valid #fff, which
    // must not be applied on its own; the range checked below still has red for a.
    for (const char* bad : {"#0f0f", "green"})
        EXPECT_EQ(recolor(IntelligenceChartEncodingChange::Kind::setColorPalette, {"#fff", bad}),
            AssistantChartRefusal::rejected("\"" + std::string(bad) + "\" is not a hex color (#RGB, #RRGGBB, or #RRGGBBAA)."));
    EXPECT_EQ(recolor(IntelligenceChartEncodingChange::Kind::setCategoryColor, {"#0f0"}, "c"), AssistantChartRefusal::notReady());
    EXPECT_EQ(range(), (std::vector<Color> {green, red, green}));

    markId = "not-a-mark";
    EXPECT_EQ(recolor(IntelligenceChartEncodingChange::Kind::setColorPalette, {"#fff"}),
        AssistantChartRefusal::rejected("Mark \"not-a-mark\" has no column-driven color to recolor. Bind a column to its "
                                        "color channel first."));
}

// The assistant's elements land where the toolbar's do: an annotation on
// the chart's own values (not at 0 of an axis running elsewhere), a text
// reading "Text", each its own undo step named as the toolbar names it.
TEST_F(ExplorationAssistantChartTest, AddedElementsAreInsertedAsTheToolbarInsertsThem)
{
    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::bottom, "region"));
    ASSERT_NO_FATAL_FAILURE(bind(ExplorationShelfKey::left, "price"));
    const int64_t read = operations->revisions().revision;
    // The page's summary of the rows it drew: the plotted prices run 5 to 10.
    const auto axes = firstMarkAxisColumns(*controller->chartCommit().liveChart());
    // The plotted column's name is looked up in the chart, since the summary must use the name the
    // mark draws from, which need not be plain "price".
    ASSERT_TRUE(axes.count(ExplorationShelfKey::left));
    core.receiveScriptMessage(QStringLiteral("dataSummary"),
        QStringLiteral(R"({"rowCount":2,"columns":[{"name":"%1","kind":"numeric","extent":[5,10],"categoryCount":0}]})")
            .arg(QString::fromStdString(axes.at(ExplorationShelfKey::left))));
    // Returns null unless exactly one item was added. The pointer leads into the live chart's
    // items, so use it before the next commit. The live chart is fetched again after the answer,
    // as the commit may have replaced it.
    const auto added = [&](const char* kind) -> const chart::ChartItem* {
        const size_t before = controller->chartCommit().liveChart()->items.size();
        Answer<IntelligenceChartMutation> answer;
        operations->addIntelligenceChartItem(kind, std::nullopt, std::nullopt, read, "Add", answer.done());
        EXPECT_TRUE(answer.wait());
        EXPECT_EQ(answer.refusal(), AssistantChartRefusal::notReady()) << "only the detail read needs the page";
        const auto& items = controller->chartCommit().liveChart()->items;
        return items.size() == before + 1 ? &items.back() : nullptr;
    };

    const chart::ChartItem* line = added("annotationLine");
    ASSERT_TRUE(line && line->as<chart::AnnotationItem>());
    EXPECT_EQ(line->as<chart::AnnotationItem>()->axis(), chart::AnnotationAxis::y);
    // The value comes from the extent in the summary sent above: 5 + (10 - 5) / 2 = 7.5.
    EXPECT_DOUBLE_EQ(line->as<chart::AnnotationItem>()->value(), 7.5) << "halfway up the prices 5 to 10";
    EXPECT_EQ(line->id().rfind("annotation-", 0), 0u);
    // The step has the toolbar's name, not the "Add" passed with the request.
    EXPECT_EQ(ObservableUndoManager::forScope(exploration.get())->undoActionName(), QStringLiteral("Add Annotation"));

    const chart::ChartItem* text = added("text");
    ASSERT_TRUE(text && text->as<chart::TextItem>());
    EXPECT_EQ(text->as<chart::TextItem>()->text, "Text");
    EXPECT_EQ(ObservableUndoManager::forScope(exploration.get())->undoActionName(), QStringLiteral("Add Text"));
    EXPECT_EQ(operations->revisions().oldestUsable, read) << "the assistant's insertions keep its reading usable";

    Answer<IntelligenceChartMutation> legend;
    // The binds filled only the bottom and left shelves, so no colour, size or shape column exists
    // for a legend to explain, and the request is rejected before anything is inserted.
    operations->addIntelligenceChartItem("legend", std::nullopt, std::nullopt, read, "Add", legend.done());
    ASSERT_TRUE(legend.wait());
    EXPECT_EQ(legend.refusal(),
        AssistantChartRefusal::rejected("A legend needs a column bound to color, size, or shape. Bind one first."));
}

// Encoding a chart tab's marks over real DuckDB, the chart page scripted:
// the channels offered from the page's answer, a column the rows lack read
// (filtered) on a worker and sent with its values, one undo step per
// encoding and per removal, the refusals that beep, the drop on a mark, the
// acceptance asked when a drag begins, and a completion called once.

#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationAxisCommands.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationEncodingController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <ChartSpec/Items/BarMark.h>

#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

namespace {

// Passed as the limit, one minute, to the waits on the database, the workers and the scripted
// page. A wait that runs out shows as a failed ASSERT_TRUE where its result is checked.
constexpr int timeoutMs = 60000;

// Three channels answered, two of type encoding. A choice made from it lists color and then size,
// and leaves out the unsupported opacity.
const char* const colourAndSize = R"({"color":{"type":"encoding","plan":{"channel":"color","scale":"sequentialColor","legendRecommended":true}},)"
                                  R"("size":{"type":"encoding","plan":{"channel":"size","scale":"linearNumber","legendRecommended":true}},)"
                                  R"("opacity":{"type":"unsupported","reason":{"type":"kindUnsupported"}}})";
// Only color has a plan here, so an offer has a single channel to commit and needs no choice.
const char* const colourOnly = R"({"color":{"type":"encoding","plan":{"channel":"color","scale":"sequentialColor","legendRecommended":true}},)"
                               R"("size":{"type":"requiresAggregation"}})";
const char* const nothingFits = R"({"color":{"type":"requiresAggregation"}})";

// The page's answer to a binding question: a sequential fill from blue to red over the given
// column. The name goes into the JSON unescaped, so pass plain column names. It should be the
// column the test encodes, since the tests read the field name back from the bar's fill.
QString fillBinding(const char* column)
{
    return QStringLiteral(R"({"property":"fill","colorBinding":{"type":"field","field":"%1","scale":{"kind":"sequential",)"
                          R"("range":[{"r":0,"g":0,"b":1,"a":1},{"r":1,"g":0,"b":0,"a":1}],"domain":null}}})")
        .arg(QString::fromLatin1(column));
}

// The chart page as these tests need it: ready, every mount "ok", and the
// encoding questions answered from the script below (asynchronously, as a
// web page answers); while `holding`, calls wait until released.
struct ScriptedPage {
    // The three answers are read when a call arrives, so a test sets them before the action that
    // asks. By default one channel fits, the binding is for qty, and no mark lies under the
    // pointer.
    QString capabilities = QString::fromLatin1(colourOnly);
    QString binding = fillBinding("qty");
    QString dropTarget = QStringLiteral("null");
    QStringList scripts;
    bool holding = false;
    // Unanswered calls, oldest first. A test takes a completion out and calls it with the value or
    // error it wants, and so decides when the answer comes.
    std::deque<std::pair<QString, charts::ChartViewCore::EvaluationCompletion>> held;

    void attach(charts::ChartViewCore& core)
    {
        core.setJavaScriptEvaluator([this](const QString& script, charts::ChartViewCore::EvaluationCompletion done) {
            // Recorded before the holding check, so count() and last() see held calls as well as
            // answered ones.
            scripts.append(script);
            if (holding) {
                held.emplace_back(script, std::move(done));
                return;
            }
            // The value is fixed now but delivered from the event loop. The completion therefore
            // never runs inside the call that asked, and a test that changes the script afterwards
            // does not alter an answer already on its way.
            const QVariant value = answer(script);
            QTimer::singleShot(0, [done = std::move(done), value] { done(value, std::nullopt); });
        });
        // This page never reports an Arrow load done: on a machine slow enough
        // for a test to outlast the core's time-out, the failed load's warning
        // would fail a test that is not about loads.
        core.setArrowLoadTimeoutMs(30 * 60 * 1000);
        // The evaluator is already in place when the core is told that the page has loaded, so
        // what the core asks from here on gets its answer from the script.
        core.setSize({400, 300});
        core.navigationFinished(true, {});
        processEventsUntil([&] { return core.isRendererReady(); }, timeoutMs);
    }

    // The first text that matches decides. A script matching none gets an invalid QVariant, as
    // from a page function that returns nothing.
    QVariant answer(const QString& script) const
    {
        if (script.startsWith(QLatin1String("!!(window.__vornCharts")))
            return true;
        if (script.contains(QLatin1String("encodingCapabilities(")))
            return capabilities;
        if (script.contains(QLatin1String("encodingBinding(")))
            return binding;
        if (script.contains(QLatin1String("setEncodingDropTarget(")))
            return dropTarget;
        if (script.contains(QLatin1String(".mount")))
            return QStringLiteral("ok");
        return {};
    }

    // Counts scripts, not occurrences: one that names the function twice adds 1. Since open()
    // already sends scripts, tests compare with a count taken beforehand or clear the list first.
    [[nodiscard]] int count(const char* function) const
    {
        int n = 0;
        for (const QString& script : scripts)
            n += script.contains(QLatin1String(function)) ? 1 : 0;
        return n;
    }
    // Searches from the newest script back. The result is an empty string when no script matches,
    // so a check that some text is absent means little without another that finds text.
    [[nodiscard]] QString last(const char* function) const
    {
        for (auto it = scripts.rbegin(); it != scripts.rend(); ++it)
            if (it->contains(QLatin1String(function)))
                return *it;
        return {};
    }
};

// Collects the outcomes of edits in the order they complete. A completion called twice would leave
// an extra entry, which is why tests compare the whole vector or its size. The recorder points
// back to this object, so it must outlive the edits it was given to.
struct Edits {
    std::vector<bool> answers;
    ExplorationEncodingController::Completion record()
    {
        return [this](bool committed) { answers.push_back(committed); };
    }
};

// Holds a real document and frame beside the scripted page. Each test calls open() first, through
// ASSERT_NO_FATAL_FAILURE, because a failed ASSERT inside it only returns from open() and the test
// would run on with null pointers.
class EncodingControllerTest : public ::testing::Test {
protected:
    // The encoding controller goes first because it was built from the content controller and
    // parts of it. The frame's computation and the pool are then waited for and the queued events
    // drained while the document, core and page still exist. The frame is null if open() never ran
    // or stopped early.
    ~EncodingControllerTest() override
    {
        encodings.reset();
        controller.reset();
        if (frame)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // region × price as a raw bar chart (the page resolves no shelves, so
    // nothing is aggregated); qty is in the source but not in the rows.
    void open()
    {
        // Three rows with region repeated: east has prices 10 and 2.5, west has 5. Grouping by
        // region would merge rows, while the raw chart keeps all three.
        frame = pipeline.addQueryFrame(
            "SELECT * FROM (VALUES ('east', 10.0, 1), ('west', 5.0, 2), ('east', 2.5, 3)) t(region, price, qty)", "sales");
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
        // Checkpointed and computed again too: that computation's schema,
        // announced a moment later, would otherwise stop a column read the
        // test has started.
        ASSERT_TRUE(settleFrame(pipeline, *frame));
        // Attached before the controllers are made, so they start with a core that already has its
        // page.
        page.attach(core);
        exploration = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
        encodings = std::make_unique<ExplorationEncodingController>(*pipeline.document, exploration, core, *controller,
            controller->chartCommit(), controller->loading(), controller->shelves());
        // The shelves are bound one at a time, each completion awaited before the next step. The
        // second wait also asks that loading is over, so a test starts from a chart at rest.
        std::vector<bool> bound;
        controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, [&](bool c) { bound.push_back(c); });
        ASSERT_TRUE(processEventsUntil([&] { return bound.size() == 1; }, timeoutMs));
        controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, [&](bool c) { bound.push_back(c); });
        ASSERT_TRUE(processEventsUntil([&] { return bound.size() == 2 && !controller->loading().isLoading(); }, timeoutMs));
        ASSERT_EQ(bound, (std::vector<bool> {true, true}));
        // Guards the premise of the tests: with aggregation active, a column outside the shelves
        // would be refused instead of read.
        ASSERT_FALSE(exploration->aggregateState().isActive());
    }

    // Looks the bar up in the live chart at every call, so a check after an edit or undo sees the
    // chart as it is then. Do not keep the reference across an edit. The mark index is
    // dereferenced unchecked, so open() must have succeeded.
    const BarMark& bar() const
    {
        const auto& live = controller->chartCommit().liveChart();
        return *live->items[*firstMarkIndex(*live)].as<BarMark>();
    }
    std::string barId() const { return bar().id(); }
    // The undo manager belongs to this chart's scope, so the action names read from it are those
    // of edits to the chart.
    ObservableUndoManager& undo() const { return *ObservableUndoManager::forScope(exploration.get()); }
    bool settle() { return processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs); }

    PipelineDocument pipeline;
    charts::ChartViewCore core;
    ScriptedPage page;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;
    std::unique_ptr<ExplorationEncodingController> encodings;
};

} // namespace

TEST_F(EncodingControllerTest, AColumnTheRowsLackIsReadFilteredAndEncodedAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // A filter keeps two of the three rows: the values sent are those.
    ExplorationFilterState filters = exploration->filterState();
    // qty > 1 drops the first row (east, 10, 1) and keeps those with qty 2 and 3.
    filters.entries.push_back({"qty", {FilterRule {"qty", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(int32_t(1))}}}});
    exploration->setFilterState(filters);

    Edits edits;
    encodings->encodeColumn("qty", EncodingChannel::color, barId(), QStringLiteral("Encode Column"), edits.record());
    ASSERT_TRUE(processEventsUntil([&] { return !edits.answers.empty(); }, timeoutMs));
    EXPECT_EQ(edits.answers, std::vector<bool> {true});
    const QString bindingScript = page.last("encodingBinding(");
    // Either spelling of the numbers passes, 2 or 2.0. The backslashes are part of the expected
    // text, because the JSON travels as a quoted string inside the script.
    EXPECT_TRUE(bindingScript.contains(QLatin1String(R"(\"values\":[2,3])")) || bindingScript.contains(QLatin1String(R"(\"values\":[2.0,3.0])")))
        << bindingScript.toStdString();
    // A column the rows lack goes with its values and not by name. The check above has already
    // shown that the script is not empty, so this absence counts.
    EXPECT_FALSE(bindingScript.contains(QLatin1String(R"(\"columnName\")")));
    ASSERT_TRUE(bar().fill.fieldName());
    EXPECT_EQ(*bar().fill.fieldName(), "qty");
    // One entry for each bound channel of a mark: the mark's id, the channel and the column.
    EXPECT_EQ(encodings->encodingAttributes(),
        (std::vector<ExplorationEncodingAttribute> {{barId(), EncodingChannel::color, "qty"}}));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Encode Column"));
    ASSERT_TRUE(settle());

    // Removal takes effect within the call, so the checks below need no event processing.
    encodings->removeEncoding(barId(), EncodingChannel::color, QStringLiteral("Remove Attribute"));
    EXPECT_FALSE(bar().fill.fieldName());
    EXPECT_TRUE(encodings->encodingAttributes().empty());
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Attribute"));
    // Two edits, two steps back: the first undo restores the binding to qty, the second takes it
    // off again. An encoding recorded as two steps would not be gone after the second.
    undo().undo();
    EXPECT_EQ(encodings->encodingAttributes().size(), 1u) << "undo puts the binding back";
    undo().undo();
    EXPECT_TRUE(encodings->encodingAttributes().empty());
    ASSERT_TRUE(settle());
}

TEST_F(EncodingControllerTest, AHeldColumnIsBoundByNameAndAggregatedRowsRefuseAnyOther)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The scripted answer carries its own column name, so it has to be switched to price along
    // with the request.
    page.binding = fillBinding("price");
    Edits edits;
    encodings->encodeColumn("price", EncodingChannel::color, barId(), QStringLiteral("Encode Column"), edits.record());
    ASSERT_TRUE(processEventsUntil([&] { return !edits.answers.empty(); }, timeoutMs));
    EXPECT_EQ(edits.answers, std::vector<bool> {true});
    // price is already in the chart's rows, so the page gets the column's name.
    EXPECT_TRUE(page.last("encodingBinding(").contains(QLatin1String(R"(\"columnName\":\"price\")")));
    ASSERT_TRUE(settle());

    // Under aggregation the rows hold the shelves' columns only.
    ExplorationAggregateState aggregate;
    // region groups and the left shelf's price is summed, which leaves no place for qty in the
    // rows.
    aggregate.groupingColumns = {"region"};
    aggregate.shelfAggregates = {{"left", AggregationType::Sum}};
    exploration->setAggregateState(aggregate);
    ASSERT_TRUE(exploration->aggregateState().isActive());
    const int beeps = pipeline.environment.beeps;
    const int reads = page.count("encodingBinding(");
    encodings->encodeColumn("qty", EncodingChannel::color, barId(), QStringLiteral("Encode Column"), edits.record());
    // The same recorder already holds the first encoding's true, so the refusal is the second
    // entry. A refused edit still calls its completion, with false.
    ASSERT_TRUE(processEventsUntil([&] { return edits.answers.size() == 2; }, timeoutMs));
    EXPECT_EQ(edits.answers.back(), false);
    EXPECT_EQ(pipeline.environment.beeps, beeps + 1);
    EXPECT_EQ(page.count("encodingBinding("), reads) << "nothing is asked for a column the rows cannot carry";
    EXPECT_EQ(*bar().fill.fieldName(), "price") << "the chart is unchanged";
}

TEST_F(EncodingControllerTest, TheChannelsThatFitAreOfferedOrCommittedAtOnceOrRefusedWithABeep)
{
    ASSERT_NO_FATAL_FAILURE(open());
    QSignalSpy choices(encodings.get(), &ExplorationEncodingController::channelChoiceRequested);
    QWidget anchor;

    page.capabilities = QString::fromLatin1(colourAndSize);
    encodings->offerEncodingChannels("qty", &anchor);
    ASSERT_TRUE(processEventsUntil([&] { return choices.count() == 1; }, timeoutMs));
    // takeFirst() empties the spy, so the later counts of 0 mean that no further choice was
    // requested.
    const auto choice = choices.takeFirst().at(0).value<EncodingChannelChoice>();
    ASSERT_EQ(choice.options.size(), 2u);
    EXPECT_EQ(choice.options[0].channel, EncodingChannel::color);
    EXPECT_EQ(choice.options[1].channel, EncodingChannel::size);
    EXPECT_EQ(choice.anchor, &anchor);
    EXPECT_EQ(choice.anchorRect, anchor.rect());
    EXPECT_FALSE(bar().fill.fieldName()) << "nothing changes until the user picks";
    // Closing comes before the pick here, and the pick must still commit: chooseChannel() works
    // from the choice passed to it.
    encodings->channelChoiceClosed();
    encodings->chooseChannel(choice, *choice.options[0].plan);
    ASSERT_TRUE(processEventsUntil([&] { return bar().fill.fieldName() != nullptr; }, timeoutMs));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Encode Column"));
    ASSERT_TRUE(settle());
    // Clears the fill again. Otherwise the next wait for a bound fill would succeed at once and
    // prove nothing.
    undo().undo();
    ASSERT_TRUE(settle());

    // One channel: committed without a choice.
    page.capabilities = QString::fromLatin1(colourOnly);
    encodings->offerEncodingChannels("qty", &anchor);
    ASSERT_TRUE(processEventsUntil([&] { return bar().fill.fieldName() != nullptr; }, timeoutMs));
    EXPECT_EQ(choices.count(), 0);
    ASSERT_TRUE(settle());

    // None: a beep, and the page's drop highlight cleared.
    page.capabilities = QString::fromLatin1(nothingFits);
    const int beeps = pipeline.environment.beeps;
    const int clears = page.count("clearEncodingDropTarget");
    encodings->offerEncodingChannels("region", &anchor);
    ASSERT_TRUE(processEventsUntil([&] { return pipeline.environment.beeps == beeps + 1; }, timeoutMs));
    EXPECT_EQ(page.count("clearEncodingDropTarget"), clears + 1);
    EXPECT_EQ(choices.count(), 0);

    // The menu's channel that does not fit beeps too.
    encodings->attachColumn("region", EncodingChannel::shape);
    ASSERT_TRUE(processEventsUntil([&] { return pipeline.environment.beeps == beeps + 2; }, timeoutMs));
    // Refused within the call: the beep is counted without processing events, so no answer from
    // the page is waited for.
    encodings->attachColumn("unknown", EncodingChannel::color);
    EXPECT_EQ(pipeline.environment.beeps, beeps + 3) << "a column the source lacks";
}

TEST_F(EncodingControllerTest, ADropOnAMarkNeedsTheMarkThePageFoundUnderThePointer)
{
    ASSERT_NO_FATAL_FAILURE(open());
    QWidget overlay;
    const int clears = page.count("clearEncodingDropTarget");
    // No hover has reported a mark yet, so the drop is declined at once and the page's highlight
    // is cleared.
    EXPECT_FALSE(encodings->dropColumnOnChart("qty", {100, 100}, &overlay));
    EXPECT_EQ(page.count("clearEncodingDropTarget"), clears + 1);

    // The id must be that of the real bar, since the drop encodes the mark named here.
    page.dropTarget = QStringLiteral(R"({"markId":"%1","markKind":"bar"})").arg(QString::fromStdString(barId()));
    encodings->hoverPlot({120, 140});
    ASSERT_TRUE(processEventsUntil([&] { return encodings->activeEncodingDropTarget().has_value(); }, timeoutMs));
    EXPECT_EQ(encodings->activeEncodingDropTarget()->markId, barId());
    // Leaving forgets the target at once, which is why the test hovers again before it drops.
    encodings->leavePlot();
    EXPECT_FALSE(encodings->activeEncodingDropTarget());

    encodings->hoverPlot({120, 140});
    ASSERT_TRUE(processEventsUntil([&] { return encodings->activeEncodingDropTarget().has_value(); }, timeoutMs));
    // True means only that the drop was taken; the binding is committed later. With the default
    // script color alone fits, so no choice comes between.
    EXPECT_TRUE(encodings->dropColumnOnChart("qty", {120, 140}, &overlay));
    ASSERT_TRUE(processEventsUntil([&] { return bar().fill.fieldName() != nullptr; }, timeoutMs));
    EXPECT_FALSE(encodings->activeEncodingDropTarget()) << "a committed binding forgets the target";
    ASSERT_TRUE(settle());
}

TEST_F(EncodingControllerTest, AcceptanceIsAskedOncePerColumnAndForgottenWithTheChart)
{
    ASSERT_NO_FATAL_FAILURE(open());
    encodings->prefetchAttributeAcceptance("qty");
    ASSERT_TRUE(processEventsUntil([&] { return encodings->attributeAcceptance("qty").has_value(); }, timeoutMs));
    EXPECT_EQ(encodings->attributeAcceptance("qty"), true);
    // Swapping the axes drops the remembered answer within the call, before any event is
    // processed.
    controller->axes().swapAxes();
    EXPECT_EQ(encodings->attributeAcceptance("qty"), std::nullopt) << "a new chart asks afresh";
    ASSERT_TRUE(settle());

    // Holding starts only after the swap has settled, because it would keep back mounts as well as
    // questions.
    page.holding = true;
    page.scripts.clear();
    encodings->prefetchAttributeAcceptance("qty");
    encodings->prefetchAttributeAcceptance("qty");
    EXPECT_EQ(page.count("encodingCapabilities("), 1) << "a second drag while the first question is out asks nothing";
    EXPECT_EQ(encodings->attributeAcceptance("qty"), std::nullopt);
    encodings->prefetchAttributeAcceptance("unknown");
    EXPECT_EQ(encodings->attributeAcceptance("unknown"), true) << "no question can be formed: the drop decides";
    // The completion is moved out and removed from the queue before it is called, so calls made
    // while it runs can join the queue without disturbing it.
    auto [script, done] = std::move(page.held.front());
    page.held.pop_front();
    done(QString::fromLatin1(nothingFits), std::nullopt);
    EXPECT_EQ(encodings->attributeAcceptance("qty"), false);

    // A missing answer is no.
    encodings->resetChartDataCaches();
    encodings->prefetchAttributeAcceptance("qty");
    auto [again, unanswered] = std::move(page.held.front());
    page.held.pop_front();
    unanswered(QVariant(), QStringLiteral("page gone"));
    EXPECT_EQ(encodings->attributeAcceptance("qty"), false);

    // Pending edits are told false when the controller goes.
    Edits edits;
    encodings->encodeColumn("qty", EncodingChannel::color, barId(), QStringLiteral("Encode Column"), edits.record());
    // One call is held straight after encodeColumn(), so the edit is waiting on the page when the
    // controller is destroyed.
    ASSERT_EQ(page.held.size(), 1u);
    encodings.reset();
    // The held completion is dropped uncalled. The single false therefore came from the
    // controller's destruction, and nothing reported the edit a second time.
    page.held.clear();
    EXPECT_EQ(edits.answers, std::vector<bool> {false});
}

// A chart tab's controller over real DuckDB, its page not loaded (so the
// page's queries answer nothing and the unaggregated fallbacks apply): a
// column bound to an empty exploration starts its first chart, each binding
// is one undo step, a raw frame above the point limit pauses with the
// point-limit notice until "Load All Points", an edit reaches the chart
// item only with its commit (a save meanwhile writes what is committed; one
// that commits nothing writes nothing), and an open chart loads again when
// its frame's rows change.

#include "PipelineTestSupport.h"

#include "VornTrevani/ChartInspector/ColorScaleEditing.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationAxisCommands.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCore/Foundation/Json.h"

#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Items/TextItem.h>
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

namespace {

// Limit in milliseconds, so one minute, that this file hands to processEventsUntil. The waits are
// written as conditions rather than sleeps because queries and commits finish through the event
// loop at no fixed time.
constexpr int timeoutMs = 60000;

// Collects the answers of edits in the order they arrive, true for a committed edit and false for
// one that committed nothing. The completions point back at this object, so it must outlive them.
// An edit still open when its controller is destroyed is answered then, and the fixture destroys
// the controller after the test body's locals are gone, so a test has to see its edits answered
// before it returns.
struct Edits {
    std::vector<bool> answers;
    // One Edits can serve several edits: the callable may be made as often as needed, and each
    // call of one appends to the same list.
    ExplorationContentController::Completion record()
    {
        return [this](bool committed) { answers.push_back(committed); };
    }
    // The count is the total since this object was made, not since the last wait: waitFor(2) after
    // waitFor(1) waits for one more answer. Refusals count as well, so a true result says that the
    // edits were answered, not that they committed; the tests check the answers themselves for
    // that.
    bool waitFor(size_t count)
    {
        return processEventsUntil([&] { return answers.size() >= count; }, timeoutMs);
    }
};

// Holds one document with one query frame, one chart item on that frame and the controller under
// test. A test calls open first; until then the frame, the chart item and the controller are null.
class ExplorationControllerTest : public ::testing::Test {
protected:
    // Nothing the test started still runs when the document goes.
    ~ExplorationControllerTest() override
    {
        // The controller goes first so that it can start no further work and its open edits are
        // answered. After that the frame's computation and the background pool are waited for, and
        // the last step handles the events which the finished work left in the queue. Draining
        // before the waits would miss events posted during them.
        controller.reset();
        // The frame is null when a test never got as far as open. The result of the wait is
        // dropped on purpose, as teardown goes on either way.
        if (frame)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // Builds the frame, the chart item and the controller for a query. A failed ASSERT returns
    // from this function alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE; without that the
    // test would run on with a null controller.
    void open(const std::string& query)
    {
        frame = pipeline.addQueryFrame(query, "sales");
        // The controller is made after the schema has arrived and the frame's computation has
        // ended, so a test can ask for column kinds or bind a column straight after open without
        // waiting again.
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
        ASSERT_TRUE(waitForComputation(*frame));
        // The chart refers to its frame by id. The rename test relies on the name given here, as
        // the chart's title is expected to read the same.
        exploration = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
    }

    // Reads the axis columns from the first mark of the live chart, not from the shelves, so a
    // test can check that the two agree. Without a live chart the map is empty: count gives 0,
    // while at throws and fails the test.
    std::map<ExplorationShelfKey, std::string> markColumns() const
    {
        const auto& live = controller->chartCommit().liveChart();
        return live ? firstMarkAxisColumns(*live) : std::map<ExplorationShelfKey, std::string> {};
    }

    // The controller is built on the document and the chart view by reference, so both are
    // declared before it and, as members are destroyed in reverse order, go after it.
    PipelineDocument pipeline;
    charts::ChartViewCore core;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;
};

} // namespace

// Binds region and then price, waiting for the commit in between, and then walks one step back and
// forward. Last, a second controller is opened on the same chart item to show that what was
// committed is enough to draw from.
TEST_F(ExplorationControllerTest, BindingStartsTheFirstChartAndEachBindingIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0), ('east', 2.5)) t(region, price)"));
    EXPECT_EQ(controller->loading().kindOf("region"), DataKind::categorical);
    EXPECT_EQ(controller->loading().kindOf("price"), DataKind::numeric);

    Edits edits;
    // The answer comes later through the event loop, so nothing about the result can be checked
    // until the wait below has returned.
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    EXPECT_EQ(edits.answers, std::vector<bool> {true});
    ASSERT_TRUE(controller->chartCommit().liveChart());
    EXPECT_TRUE(exploration->chartSpecJSON());
    EXPECT_EQ(markColumns().at(ExplorationShelfKey::bottom), "region");
    // With no page loaded the chart may be held as pending or already be built; either one shows
    // that the commit reached the view.
    ASSERT_TRUE(core.pendingSpec() || core.lastBuiltSpec()) << "the committed chart went to the chart view";

    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(2));
    EXPECT_EQ(edits.answers, (std::vector<bool> {true, true}));
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("price"));
    EXPECT_EQ(markColumns().count(ExplorationShelfKey::left), 1u);

    // The undo manager is looked up by the chart item, so undo runs here without a call on the
    // controller. The checks that follow therefore also show that the shelves and the live chart
    // pick up a change made behind them.
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    ASSERT_TRUE(undo);
    undo->undo();
    // One undo takes price off the left shelf and leaves region on the bottom one. Had both
    // bindings been joined in one step, the bottom shelf would be empty as well.
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::nullopt) << "the shelves follow the chart back";
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::bottom), std::optional<std::string>("region"));
    EXPECT_EQ(markColumns().count(ExplorationShelfKey::left), 0u);
    undo->redo();
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("price"));
    processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs);

    // A tab opened again (a reopened project) draws the stored chart with
    // its rows.
    charts::ChartViewCore reopenedView;
    // This controller shares the document and the chart item with the first one, which is still
    // alive, but has a view of its own. The live chart is there from construction, before any rows
    // have been asked for.
    ExplorationContentController reopened(*pipeline.document, exploration, reopenedView);
    ASSERT_TRUE(reopened.chartCommit().liveChart());
    EXPECT_EQ(reopened.chartCommit().liveChart(), controller->chartCommit().liveChart());
    reopened.loading().reloadLiveChart();
    // Both conditions are needed: the load has to end, and the chart has to have reached the view,
    // where it stays pending because this view has no page either.
    ASSERT_TRUE(processEventsUntil([&] { return !reopened.loading().isLoading() && reopenedView.pendingSpec(); }, timeoutMs));
    EXPECT_FALSE(reopened.loading().notice());
}

// Renamed while its tab is open, a chart's title inside it reads the new
// name at once, drawn with the rows the page holds, and an undo of the
// chart's own earlier edit keeps the title the name gives it now.
TEST_F(ExplorationControllerTest, ARenamedChartIsTitledWithItsNewNameInItsOpenTab)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(2));
    ASSERT_EQ(edits.answers, (std::vector<bool> {true, true}));
    // The bindings' own loads must be over before the counter below is connected, or they would be
    // counted as reloads caused by the rename.
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
    // Finds the title by the id of its text item. A missing chart or title gives a marker text, so
    // the comparison fails with a readable message and no empty optional is dereferenced.
    const auto titleOf = [](const std::optional<Chart>& chart) -> std::string {
        if (chart)
            for (const ChartItem& item : chart->items)
                if (const auto* text = item.as<TextItem>(); text && text->id() == "chart-title")
                    return text->text;
        return "<no title>";
    };
    ASSERT_EQ(titleOf(controller->chartCommit().liveChart()), "Sales Chart");

    // The signal's bool is added as 1 or 0, so starts of loading are counted and ends are not.
    int reloads = 0;
    QObject::connect(&controller->loading(), &ExplorationChartLoading::loadingChanged, [&](bool loading) { reloads += loading; });
    // The name is set on the chart item, not through the controller. No events are processed
    // before the checks, so the new title must be in the live chart, the view and the stored JSON
    // by the time setName returns.
    exploration->setName("Revenue by Region");
    EXPECT_EQ(titleOf(controller->chartCommit().liveChart()), "Revenue by Region");
    // A pending chart is newer than the one built last, so it is looked at first.
    EXPECT_EQ(titleOf(core.pendingSpec() ? core.pendingSpec() : core.lastBuiltSpec()), "Revenue by Region")
        << "the chart view is given the retitled chart";
    EXPECT_EQ(titleOf(Chart::fromMigratingJson(*exploration->chartSpecJSON())), "Revenue by Region");
    EXPECT_EQ(reloads, 0) << "drawn with the rows the page holds";

    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    ASSERT_TRUE(undo && undo->canUndo());
    // The chart this brings back was committed while the item was called "Sales Chart", so
    // restoring it as stored would bring the old title back. The title has to be taken from the
    // item's present name, both in the live chart and in the JSON.
    undo->undo(); // the price binding
    EXPECT_EQ(titleOf(controller->chartCommit().liveChart()), "Revenue by Region") << "the name it has now";
    EXPECT_EQ(titleOf(Chart::fromMigratingJson(*exploration->chartSpecJSON())), "Revenue by Region");
    // The chart with the price binding was committed under the old name too, so redo needs the
    // same retitling as undo.
    undo->redo();
    EXPECT_EQ(titleOf(controller->chartCommit().liveChart()), "Revenue by Region");
    exploration->setName("Sales Chart");
    EXPECT_EQ(titleOf(controller->chartCommit().liveChart()), "Sales Chart") << "and back";
    processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs);
}

// Takes one chart through an axis swap and two changes of type, undoing in between, and checks
// after each step that the shelves, the drawn mark and the step's name agree.
TEST_F(ExplorationControllerTest, SwapAxesAndTheChartTypeAreOneUndoStepEach)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)"));
    Edits edits;
    // The second binding is made while the first may still be resolving. Both are answered, and
    // the last answer is the one that tells whether the chart now has both columns.
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, edits.record());
    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(2));
    ASSERT_EQ(edits.answers.back(), true);

    // The check after the swap reads "not loading" as "the swap started no query", which holds
    // only if the earlier load is already over.
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
    controller->axes().swapAxes();
    EXPECT_FALSE(controller->loading().isLoading()) << "the rows the page holds are drawn, not queried again";
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("region"));
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::bottom), std::optional<std::string>("price"));
    EXPECT_EQ(markColumns(), (std::map<ExplorationShelfKey, std::string> {
                                 {ExplorationShelfKey::bottom, "price"}, {ExplorationShelfKey::left, "region"}}));
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Swap Axes"));
    undo->undo();
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::bottom), std::optional<std::string>("region"));
    EXPECT_EQ(markColumns().at(ExplorationShelfKey::bottom), "region");

    // Made after the swap and its undo, so the count below covers the choice of the line type
    // alone.
    QSignalSpy typeChanged(&controller->shelves(), &ExplorationShelfEditor::chartTypeChanged);
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
    controller->shelves().setChartType(ExplorationChartType::line);
    // setChartType takes no completion, so the wait polls the kind of the live chart's first mark.
    // Dereferencing the mark's index relies on the chart having a mark, which the bindings above
    // provide.
    ASSERT_TRUE(processEventsUntil(
        [&] { return controller->chartCommit().liveChart()->items[*firstMarkIndex(*controller->chartCommit().liveChart())].kind()
                  == ChartItemKind::line; },
        timeoutMs));
    EXPECT_EQ(typeChanged.count(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Chart Type"));
    // The line runs through the regions in order: its axis sorts them.
    const Chart& line = *controller->chartCommit().liveChart();
    const auto bottom = std::find_if(line.items.begin(), line.items.end(), [](const ChartItem& item) {
        const auto* axis = item.as<AxisItem>();
        return axis && axis->axisEdge == AxisEdge::bottom;
    });
    ASSERT_NE(bottom, line.items.end());
    EXPECT_EQ(bottom->as<AxisItem>()->sort, std::optional<AxisSort>(AxisSort::byCategory(AxisSortOrder::asc)));

    // Undo and redo bring the type back with the chart drawn in it: the
    // menu never names another kind than the one drawn.
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
    controller->shelves().setChartType(ExplorationChartType::area);
    ASSERT_TRUE(processEventsUntil(
        [&] { return controller->chartCommit().liveChart()->items[*firstMarkIndex(*controller->chartCommit().liveChart())].kind()
                  == ChartItemKind::area; },
        timeoutMs));
    // The type has gone from automatic to line to area, so the first undo must give line and the
    // second automatic. The last signal's argument is read as well, since a menu that follows the
    // signal would otherwise go on showing area.
    undo->undo();
    EXPECT_EQ(controller->shelves().chartType(), ExplorationChartType::line);
    EXPECT_EQ(typeChanged.back().at(0).value<ExplorationChartType>(), ExplorationChartType::line) << "told";
    undo->undo();
    EXPECT_EQ(controller->shelves().chartType(), ExplorationChartType::automatic);
    undo->redo();
    EXPECT_EQ(controller->shelves().chartType(), ExplorationChartType::line);
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
}

// Zoom to Fit moves the fixed axes to nice ranges over 400 ms, easing in and
// out, with the rows the page holds; with no fixed axis it draws the chart
// again and records nothing. Neither runs the chart's query again.
TEST_F(ExplorationControllerTest, ZoomToFitAnimatesTheFixedAxesWithoutQueryingAgain)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, edits.record());
    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(2));
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
    // Works on a copy and commits it. The left axis is fixed to 2 to 4 while the prices are 10 and
    // 5, so the range clearly does not fit the data and Zoom to Fit has something to undo.
    Chart zoomed = *controller->chartCommit().liveChart();
    for (ChartItem& item : zoomed.items)
        if (auto* axis = item.as<AxisItem>(); axis && axis->axisEdge == AxisEdge::left)
            axis->domain = DomainSpec::fixed(2, 4);
    ASSERT_TRUE(controller->commitChartKeepingRows(zoomed, QStringLiteral("Zoom")));
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());

    // No events are processed before the next checks, so the step, its name and the animated chart
    // must be in place when the call returns.
    controller->axes().zoomToFit();
    EXPECT_FALSE(controller->loading().isLoading()) << "no query";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Zoom to Fit"));
    ASSERT_TRUE(core.lastBuiltSpec());
    EXPECT_EQ(core.lastBuiltSpec()->animation, ChartAnimation::milliseconds(400, ChartAnimation::Easing::easeInOut));
    for (const ChartItem& item : core.lastBuiltSpec()->items)
        if (const auto* axis = item.as<AxisItem>())
            EXPECT_FALSE(std::holds_alternative<DomainSpec::Fixed>(axis->domain.value)) << "no axis stays fixed";

    // Nothing fixed: drawn again, no step, no query.
    undo->setActionName(QStringLiteral("marker"));
    controller->axes().zoomToFit();
    EXPECT_FALSE(controller->loading().isLoading()) << "no query";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("marker")) << "no step of its own";
    ASSERT_TRUE(core.lastBuiltSpec());
    // The chart built before this carried the 400 ms animation. Finding none now shows both that
    // the chart was built again and that it is drawn without easing.
    EXPECT_FALSE(core.lastBuiltSpec()->animation) << "at once";
}

// The first chart of a session may come before the chart's page can take
// it: the tab waits for the page (and shows its loading card meanwhile)
// until the page is ready.
TEST_F(ExplorationControllerTest, AChartHandedToAPageNotYetReadyWaitsForIt)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)"));
    // Set up before the binding so that the start of the wait is counted along with its end.
    QSignalSpy waits(controller.get(), &ExplorationContentController::pageWaitChanged);
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    ASSERT_TRUE(core.pendingSpec()) << "the chart waits in the view";
    EXPECT_TRUE(controller->isWaitingForPage());
    ASSERT_EQ(waits.count(), 1);

    // The page loads: the chart goes to it, and the wait ends.
    core.setJavaScriptEvaluator([](const QString& script, charts::ChartViewCore::EvaluationCompletion done) {
        done(script.startsWith(QLatin1String("!!(window.__vornCharts")) ? QVariant(true) : QVariant(), std::nullopt);
    });
    core.setSize({400, 300});
    core.navigationFinished(true, {});
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isWaitingForPage(); }, timeoutMs));
    // One signal for the start of the wait and one for its end, the latter carrying false.
    EXPECT_EQ(waits.count(), 2);
    EXPECT_FALSE(waits.back().at(0).toBool());
    EXPECT_TRUE(core.isRendererReady());

    // A ready page takes the next chart at once: no wait.
    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(2));
    EXPECT_FALSE(controller->isWaitingForPage());
    // Still two signals: a short wait during the second binding would have added one for its start
    // and one for its end, even though isWaitingForPage reads false afterwards.
    EXPECT_EQ(waits.count(), 2);
}

namespace {

// Gives the fill of the first bar that is coloured by a column. The reference points into the
// chart passed in, so callers copy the result before that chart can go. Where no such bar exists
// it throws, which ends the test as failed.
const ColorBinding::Field& barFill(const Chart& chart)
{
    for (const ChartItem& item : chart.items)
        if (const auto* bar = item.as<BarMark>())
            if (const auto* field = std::get_if<ColorBinding::Field>(&bar->fill.binding))
                return *field;
    throw std::runtime_error("no bar coloured by a column");
}

} // namespace

// A chart split by a series names the series values (the Fill section's
// rows read "Books", "Tools", "Toys", not "Color 1", "Color 2", …), and a
// colour given to one of them is drawn again when the project is opened
// again.
TEST_F(ExplorationControllerTest, ASeriesNamesItsValuesAndAValuesColourIsDrawnAfterAReopen)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('Jan', 'Toys', 10.0), ('Jan', 'Tools', 5.0), "
                                 "('Feb', 'Books', 2.0), ('Feb', 'Tools', 4.0)) t(month, product, sales)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "month", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    controller->shelves().bindColumn(ExplorationShelfKey::left, "sales", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(2));
    controller->shelves().setSeriesColumn("product", edits.record());
    ASSERT_TRUE(edits.waitFor(3));
    ASSERT_EQ(edits.answers, (std::vector<bool> {true, true, true}));
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));

    // A copy, since the chart it is read from is replaced by the commit further down.
    const ColorBinding::Field fill = barFill(*controller->chartCommit().liveChart());
    EXPECT_EQ(fill.name, "product");
    ASSERT_TRUE(fill.scale.domain);
    panels::DataBackedFillSectionView section;
    section.showCategoryList(fill.scale);
    ASSERT_TRUE(section.categoryList());
    QStringList shown;
    // Gathers the text of every label in the list, so the exact comparison also fails if an extra
    // label such as "Color 1" turns up. The texts are sorted first because the order of the rows
    // is not what is tested here.
    for (const QLabel* label : section.categoryList()->findChildren<QLabel*>())
        shown.push_back(label->text());
    shown.sort();
    EXPECT_EQ(shown, (QStringList {"Books", "Tools", "Toys"}));

    // Tools red, as its row's colour well commits it.
    int tools = -1;
    for (size_t i = 0; i < fill.scale.domain->size(); ++i)
        if (const std::string* text = (*fill.scale.domain)[i].stringValue(); text && *text == "Tools")
            tools = int(i);
    ASSERT_GE(tools, 0);
    const Color red = Color::srgb(1, 0, 0, 1);
    // A copy of the whole bar item, in which the fill alone is changed. The commit takes the
    // complete item, so its other settings must be carried along.
    ChartItem bar = *std::find_if(controller->chartCommit().liveChart()->items.begin(),
        controller->chartCommit().liveChart()->items.end(), [](const ChartItem& item) { return item.as<BarMark>(); });
    bar.as<BarMark>()->fill = ColorBinding::field("product", InspectorSectionBuilder::scaleSettingCategoryColor(fill.scale, tools, red));
    ASSERT_TRUE(controller->items().commitItemChange(bar, QStringLiteral("Change Color Mapping")));
    processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs);

    charts::ChartViewCore reopenedView;
    ExplorationContentController reopened(*pipeline.document, exploration, reopenedView);
    reopened.loading().reloadLiveChart();
    ASSERT_TRUE(processEventsUntil([&] { return !reopened.loading().isLoading() && reopenedView.pendingSpec(); }, timeoutMs));
    const ColorBinding::Field drawn = barFill(*reopenedView.pendingSpec());
    ASSERT_TRUE(drawn.scale.domain);
    // The position is looked up again in the reopened chart's domain, as the earlier index need
    // not hold after a new load. Domain and range run in parallel: if Tools is at position 1, its
    // colour is range[1].
    const auto at = std::find(drawn.scale.domain->begin(), drawn.scale.domain->end(), LiteralValue::string("Tools"));
    ASSERT_NE(at, drawn.scale.domain->end());
    const size_t index = size_t(at - drawn.scale.domain->begin());
    ASSERT_LT(index, drawn.scale.range.size());
    EXPECT_EQ(drawn.scale.range[index], red) << "Tools is drawn red again";
}

// The edit in flight is the shelves', not the document's: a save while it
// resolves writes the committed chart's layout, and undo and redo of the
// commit move the stored layout with the chart.
TEST_F(ExplorationControllerTest, ASaveWhileAnEditResolvesWritesTheCommittedLayout)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0), ('east', 2.5)) t(region, price)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    ASSERT_EQ(edits.answers, std::vector<bool> {true});
    const Json committed = exploration->toJson();

    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, edits.record());
    // Checked right after bindColumn, with no events processed in between; that is what keeps the
    // edit in flight. An event loop run placed before these lines could let it commit, and the
    // checks on the unsaved state would no longer test anything.
    ASSERT_TRUE(controller->shelves().hasEditInFlight());
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("price"))
        << "the shelves show the edit";
    // The whole JSON is compared, not just the layout, so a change to any stored part of the item
    // during the edit fails here.
    EXPECT_EQ(exploration->toJson(), committed) << "saved meanwhile, the chart item is what is committed";
    EXPECT_FALSE(exploration->shelfLayout().binding(ExplorationShelfKey::left));

    ASSERT_TRUE(edits.waitFor(2));
    ASSERT_EQ(edits.answers, (std::vector<bool> {true, true}));
    EXPECT_FALSE(controller->shelves().hasEditInFlight());
    ASSERT_TRUE(exploration->shelfLayout().binding(ExplorationShelfKey::left));
    EXPECT_EQ(exploration->shelfLayout().binding(ExplorationShelfKey::left)->column, "price");
    EXPECT_EQ(markColumns().at(ExplorationShelfKey::left), "price") << "stored with the chart drawn for it";
    const Json edited = exploration->toJson();
    EXPECT_NE(edited, committed);

    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    ASSERT_TRUE(undo);
    undo->undo();
    // Undo is held to the layout and the chart, the two parts which have to move together; the
    // rest of the item's JSON is not compared here.
    EXPECT_EQ(exploration->toJson().at("shelfLayout"), committed.at("shelfLayout"));
    EXPECT_EQ(exploration->toJson().at("chartSpecJSON"), committed.at("chartSpecJSON"));
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::nullopt);
    undo->redo();
    EXPECT_EQ(exploration->toJson().at("shelfLayout"), edited.at("shelfLayout"));
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("price"));
    processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs);
}

// An edit whose rows cannot be read commits nothing and never touched the
// chart item: nothing to put back.
TEST_F(ExplorationControllerTest, AFailedEditLeavesTheChartItemUntouched)
{
    // The rows run from 0 to 999999 and the first to fail is 900001. That is one row fewer than
    // the 1000001 used where the point limit should pause a chart, so this edit ends in the
    // engine's error and not in a pause.
    ASSERT_NO_FATAL_FAILURE(open("SELECT range AS n, CASE WHEN range > 900000 THEN error('row ' || range || ' is "
                                 "broken') ELSE range END AS m FROM range(1000000)"));
    Edits edits;
    const Json before = exploration->toJson();
    // Comparing the JSON before and after would miss a write that is then put back. The spy would
    // count both changes, so zero shows that neither took place.
    QSignalSpy itemChanges(exploration.get(), &DataChart::chartChanged);
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "m", std::nullopt, edits.record());
    EXPECT_EQ(exploration->toJson(), before) << "saved while it resolves";
    ASSERT_TRUE(edits.waitFor(1));
    EXPECT_EQ(edits.answers, std::vector<bool> {false});
    EXPECT_EQ(exploration->toJson(), before);
    EXPECT_EQ(itemChanges.count(), 0) << "nothing was written, so nothing was put back";
    EXPECT_FALSE(controller->shelves().hasEditInFlight());
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::bottom), std::nullopt) << "the shelves show the item";
}

// The column is missing from the frame, so the edit ends with false instead of staying open, and
// neither the live chart nor the stored layout keeps a trace of it.
TEST_F(ExplorationControllerTest, AColumnTheSourceLacksStartsNoChartAndLeavesNoShelf)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT 1 AS n"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "gone", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    EXPECT_EQ(edits.answers, std::vector<bool> {false});
    EXPECT_FALSE(controller->chartCommit().liveChart());
    EXPECT_FALSE(exploration->shelfLayout().binding(ExplorationShelfKey::bottom));
}

TEST_F(ExplorationControllerTest, ARawFrameAboveThePointLimitPausesUntilLoadAllPoints)
{
    // Gives 1000001 raw rows. While the notice stands, the edit is neither refused nor committed:
    // its completion has not been called and there is no live chart.
    ASSERT_NO_FATAL_FAILURE(open("SELECT range AS n, range * 2 AS m FROM range(1000001)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "n", std::nullopt, edits.record());
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().notice().has_value(); }, timeoutMs));
    EXPECT_EQ(controller->loading().notice()->kind, ExplorationDataNotice::Kind::pointLimit);
    EXPECT_EQ(controller->loading().notice()->actionTitle, QStringLiteral("Load All Points"));
    EXPECT_TRUE(edits.answers.empty()) << "the paused edit waits";
    EXPECT_FALSE(controller->chartCommit().liveChart());

    // Resumes the edit that was paused, without a second bindColumn: the completion given above is
    // the one answered, and the notice goes away.
    controller->loading().loadAllPoints();
    ASSERT_TRUE(edits.waitFor(1));
    EXPECT_EQ(edits.answers, std::vector<bool> {true});
    EXPECT_FALSE(controller->loading().notice());
    EXPECT_EQ(markColumns().at(ExplorationShelfKey::bottom), "n");
}

TEST_F(ExplorationControllerTest, AnEditDroppedWithItsControllerPutsNothingOnTheShelves)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT range AS n FROM range(1000001)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "n", std::nullopt, edits.record());
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().notice().has_value(); }, timeoutMs));
    // Destroying the controller must answer the paused edit before it returns, as no events are
    // processed before the check. The list of answers is a local of this test and still exists at
    // this point.
    controller.reset();
    EXPECT_EQ(edits.answers, std::vector<bool> {false}) << "told once, when its controller went";
    EXPECT_FALSE(exploration->shelfLayout().binding(ExplorationShelfKey::bottom)) << "the shelf its chart lacks is cleared";
}

TEST_F(ExplorationControllerTest, SortAndZoomToFitAreOneUndoStepEachAndChangeNothingTwice)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)"));
    EXPECT_FALSE(controller->axes().sortMenu()) << "no chart";
    EXPECT_FALSE(controller->axes().offersSortMenu()) << "no chart: the button opens nothing";
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, edits.record());
    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(2));
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));

    const auto menu = controller->axes().sortMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->currentSort, std::nullopt);
    // The fifth entry of the menu. Its sort is pinned on the next line, so a change in the order
    // of the entries fails there and not in the steps that follow. With the rows given it puts
    // east (10) before west (5).
    const AxisSort highToLow = *menu->entries[4].sort;
    EXPECT_EQ(highToLow, AxisSort::byField("price", AxisSortOrder::desc, AxisSortAggregate::sum));
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    const QString before = undo->undoActionName();
    // An empty sort means data order, which the axis already has. Choosing it again must leave the
    // newest step as it was; a recorded one would be named "Sort".
    controller->axes().setAxisSort(menu->axisId, std::nullopt);
    EXPECT_EQ(undo->undoActionName(), before) << "data order again is no step";
    controller->axes().setAxisSort(menu->axisId, highToLow);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Sort"));
    EXPECT_FALSE(controller->loading().isLoading()) << "the page reorders the rows it holds: no query";
    ASSERT_TRUE(core.lastBuiltSpec());
    EXPECT_EQ(core.lastBuiltSpec()->animation, ChartAnimation::milliseconds(350, ChartAnimation::Easing::easeInOut))
        << "the categories glide to their places";
    EXPECT_EQ(controller->axes().sortMenu()->currentSort, highToLow);
    EXPECT_TRUE(QString::fromStdString(*exploration->chartSpecJSON()).contains(QStringLiteral("\"sort\"")))
        << "the sort is saved with the chart";
    undo->undo();
    EXPECT_EQ(controller->axes().sortMenu()->currentSort, std::nullopt);

    // A chart whose value axis was fixed (by dragging its range) fits again.
    Chart fixed = *controller->chartCommit().liveChart();
    for (ChartItem& item : fixed.items) {
        if (AxisItem* axis = item.as<AxisItem>(); axis && axis->axisEdge == AxisEdge::left)
            axis->domain = DomainSpec::fixed(0, 1);
    }
    ASSERT_TRUE(controller->chartCommit().commitLiveChartDirectly(fixed, QStringLiteral("Range")));
    controller->axes().zoomToFit();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Zoom to Fit"));
    for (const ChartItem& item : controller->chartCommit().liveChart()->items) {
        if (const AxisItem* axis = item.as<AxisItem>()) {
            EXPECT_FALSE(std::holds_alternative<DomainSpec::Fixed>(axis->domain.value));
        }
    }
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
    // The newest step has the same name whether or not this call adds one, so the name alone
    // proves nothing. The undo below settles it: with one zoom step it uncovers "Range", with two
    // it would show "Zoom to Fit" again.
    controller->axes().zoomToFit();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Zoom to Fit")) << "nothing fixed: no new step";
    undo->undo();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Range"));

    // A chart left without a mark has no category axis to sort: the button
    // opens nothing.
    EXPECT_TRUE(controller->axes().offersSortMenu());
    Chart markless = *controller->chartCommit().liveChart();
    // Removes the marks and keeps the other items, axes included, so the menu's absence below
    // comes from the missing mark and not from a missing axis.
    std::erase_if(markless.items, [](const ChartItem& item) { return ExplorationMark::from(item).has_value(); });
    ASSERT_TRUE(controller->chartCommit().commitLiveChartDirectly(markless, QStringLiteral("No mark")));
    EXPECT_FALSE(controller->axes().offersSortMenu());
}

TEST_F(ExplorationControllerTest, AFailedLoadShowsTheEnginesTextAndCommitsNothing)
{
    // The frame's own preview reads the first rows only; the chart reads
    // them all and reaches the row that fails.
    ASSERT_NO_FATAL_FAILURE(open("SELECT range AS n, CASE WHEN range > 900000 THEN error('row ' || range || ' is "
                                 "broken') ELSE range END AS m FROM range(1000000)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "m", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    EXPECT_EQ(edits.answers, std::vector<bool> {false});
    ASSERT_TRUE(controller->loading().notice());
    EXPECT_EQ(controller->loading().notice()->kind, ExplorationDataNotice::Kind::loadFailure);
    // The SQL builds a text such as "row 900001 is broken". The constant ending alone is looked
    // for, so the test does not depend on which failing row the engine reports.
    EXPECT_TRUE(controller->loading().notice()->message.contains(QStringLiteral("is broken"))) << controller->loading().notice()->message.toStdString();
    EXPECT_FALSE(controller->chartCommit().liveChart());
    EXPECT_FALSE(exploration->shelfLayout().binding(ExplorationShelfKey::bottom));
}

// An open chart follows its frame: new rows (the frame's query changed)
// load the live chart again, without an edit or an undo step.
TEST_F(ExplorationControllerTest, AnOpenChartLoadsAgainWhenItsFramesRowsChange)
{
    ASSERT_NO_FATAL_FAILURE(open("SELECT range AS n FROM range(10)"));
    Edits edits;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "n", std::nullopt, edits.record());
    ASSERT_TRUE(edits.waitFor(1));
    ASSERT_EQ(edits.answers, std::vector<bool> {true});
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));
    // Copied before the frame changes, so the comparison at the end is with the chart as it was
    // drawn from the ten rows.
    const Chart drawn = *controller->chartCommit().liveChart();
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    const QString lastStep = undo->undoActionName();

    // Set up after the first load has ended, so that it counts loads caused by the frame. The
    // replacement below keeps the flow frame's id and the name "sales"; its query is what differs.
    QSignalSpy loads(&controller->loading(), &ExplorationChartLoading::loadingChanged);
    // The frame's query now gives more raw rows than the chart plots at once.
    frame->replaceFlowDataFrame(FlowDataFrame::make(frame->flowDataFrame()->id(), "sales",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT range AS n FROM range(1000001)", {}, {}))));
    // Ten rows cannot raise this notice but 1000001 can, so its arrival proves that the new rows
    // were read. No call on the controller asked for the load.
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().notice().has_value(); }, timeoutMs))
        << "the chart read the frame's new rows";
    EXPECT_EQ(controller->loading().notice()->kind, ExplorationDataNotice::Kind::pointLimit);
    EXPECT_GE(loads.count(), 1);
    EXPECT_EQ(*controller->chartCommit().liveChart(), drawn) << "a reload is no edit of the chart";
    EXPECT_EQ(undo->undoActionName(), lastStep) << "and no undo step";
}

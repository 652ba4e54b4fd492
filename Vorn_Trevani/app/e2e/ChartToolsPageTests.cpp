// The chart tools end to end: a scripted assistant's calls, each run on a
// worker as the turn loop runs them, against a real document on DuckDB,
// the real exploration controller and the real chart page in offscreen
// WebEngine. The test plays the window: when a chart tab is selected it
// loads that tab's exploration over a chart view.
//
// A chart is created, read and edited under its revision; the assistant's
// own edits keep its reading usable, a user's change in between makes the
// next edit stale; each change is one undo step.

#include "PipelineTestSupport.h"

#include "VornTrevani/IntelligenceTools/ChartTools.h"
#include "VornTrevani/IntelligenceTools/FocusedIntelligenceChartTarget.h"

#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationAssistantChart.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/TextItem.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

// Upper bound, in milliseconds, for the waits that pump events until a condition holds. A wait
// ends as soon as its condition is true, so a passing run does not spend this time.
constexpr int timeoutMs = 90000;

// The tools act on the chart whose tab is selected, so the document needs the tab bar manager on
// top of what the pipeline tests normally load.
DocumentFeatures featuresWithTabs()
{
    DocumentFeatures features = pipelineFeatures();
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return features;
}

// Both tests share this setup, but only call() loads a chart tab. A test that runs a tool without
// call() therefore sees a tab that is opened and never loaded.
class ChartToolsOnThePage : public ::testing::Test {
protected:
    ChartToolsOnThePage()
        : pipeline(true, featuresWithTabs())
    {
    }
    // The order matters. The controller was built over the view's core, so it goes before the
    // view. Running computations and pool jobs then finish, and the events they posted are
    // drained, all while the document is still alive, because members are destroyed only after
    // this body.
    ~ChartToolsOnThePage() override
    {
        controller.reset();
        view.reset();
        // The frame is null when SetUp never got as far as creating it.
        if (frame)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // The preparation sits here and not in the constructor because the fatal ASSERT macros return
    // from the function, which a constructor does not allow.
    void SetUp() override
    {
        frame = pipeline.addQueryFrame(
            "SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0), ('north', 7.5)) t(region, price)", "Sales");
        // The schema arrives asynchronously. The tools check column names against the dataset, so
        // no test may start before it is there and the frame's computation has ended.
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
        ASSERT_TRUE(waitForComputation(*frame));
        Document* document = pipeline.document.get();
        auto store = std::make_shared<DocumentIntelligenceDataStore>(document);
        toolbox.tools = makeChartTools(std::make_shared<DocumentIntelligenceChartCreation>(document, store),
            std::make_shared<FocusedIntelligenceChartTarget>(document));
    }

    // What the window does when a chart tab is selected: it loads the
    // exploration over a chart view.
    void loadSelectedChartTab()
    {
        // Runs on every poll of call(), so it must be cheap and repeatable. It does nothing while
        // no chart is selected, and nothing once a controller exists: one chart is loaded per
        // test, and it stays loaded when another tab is selected later.
        const DataChartPtr chart = selectedExplorationChart(*pipeline.document);
        if (!chart || controller)
            return;
        // Keeps the chart alive for the test, which uses its address as the scope of the undo
        // manager.
        exploration = chart;
        view = std::make_unique<charts::ChartView>();
        // A fixed size gives the screenshots the same dimensions on every run.
        view->resize(640, 420);
        view->show();
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, chart, view->core());
        // No pointer is kept because the object lives in the controller's QObject tree: the test
        // finds it again with findChild, and resetting the controller deletes it.
        new ExplorationAssistantChart(*controller, controller->chartCommit(), controller->shelves(),
            controller->loading(), controller->items(), controller->insertion(), view->core(), *pipeline.document);
    }

    // One tool call on a worker while the main thread serves it.
    std::string call(const std::string& tool, const std::string& arguments)
    {
        // Written by the worker and read here only after join(), so the string needs no lock. Only
        // the flag is touched by both threads at once.
        std::string text;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            // A reply without content becomes an empty string, which then fails the caller's text
            // checks instead of throwing.
            text = toolbox.call({"call", tool, arguments}, {}).message.content.value_or("");
            done = true;
        });
        // Joining straight away would block the main thread while the worker waits for it to do
        // the work, and neither would move. Events are pumped until the worker reports that it is
        // done.
        processEventsUntil(
            [&] {
                // Loading happens inside the wait because create_chart opens a tab and then waits
                // for it to load before it returns. Loading after the call would come too late.
                loadSelectedChartTab();
                return done.load();
            },
            timeoutMs);
        worker.join();
        return text;
    }

    // The page has drawn the live chart (its last mount is the live chart).
    void screenshot(const QString& name)
    {
        // Three waits in order: loading ends, the page receives the current chart, and the page
        // gets time to paint it.
        processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs);
        processEventsUntil(
            [&] {
                // The null check comes first, so that a page that has been sent nothing is never
                // taken as up to date. The in-flight check rules out a spec that was sent but not
                // yet finished.
                const auto& drawn = view->core().lastDispatchedSpec();
                return drawn && drawn == controller->chartCommit().liveChart() && !view->core().isDispatchInFlight();
            },
            timeoutMs);
        // The condition turns true after 500 ms, during which events keep running. The 2000 ms is
        // only the ceiling.
        QElapsedTimer settle;
        settle.start();
        processEventsUntil([&] { return settle.elapsed() > 500; }, 2000);
        // Saving does not create directories, so a missing folder would fail the expectation
        // below.
        QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
        EXPECT_TRUE(view->grab().save(QStringLiteral(VORN_SCREENSHOTS "/") + name));
    }

    // Takes the first revision in a reply, with or without a colon: "revision 7" and "revision: 7"
    // both give 7. Without a match the result is -1, which fails the caller's check for a positive
    // number.
    static int64_t revisionIn(const std::string& text)
    {
        std::smatch match;
        if (std::regex_search(text, match, std::regex("revision:? (\\d+)")))
            return std::stoll(match[1]);
        return -1;
    }

    // Empty in three cases: no live chart, no item with this id, or an item that is not a text
    // item. The tests use the empty result to show that a label is gone.
    std::optional<std::string> liveText(const std::string& id) const
    {
        const auto& live = controller->chartCommit().liveChart();
        if (!live)
            return std::nullopt;
        for (const auto& item : live->items)
            if (item.id() == id)
                if (const auto* text = item.as<chart::TextItem>())
                    return text->text;
        return std::nullopt;
    }

    // Declared first and so destroyed last, after everything that points into its document.
    PipelineDocument pipeline;
    std::shared_ptr<DataFrame> frame;
    IntelligenceToolbox toolbox;
    DataChartPtr exploration;
    std::unique_ptr<charts::ChartView> view;
    // Also serves as the mark that a chart has been loaded, for loadSelectedChartTab().
    std::unique_ptr<ExplorationContentController> controller;
};

} // namespace

// The steps build on one another: the label, the revision numbers and the undo stack carry over
// from each block to the next, so moving a block changes what the later ones expect.
TEST_F(ChartToolsOnThePage, ACreatedChartIsEditedUnderItsRevisionAndAUsersChangeMakesTheNextEditStale)
{
    // rfind with position 0 can match only at the start of the string, so comparing its result
    // with 0 is a prefix test. It is used this way throughout.
    EXPECT_EQ(call("get_chart", "{}").rfind("Error: No chart is open to read or edit.", 0), 0u)
        << "nothing focused yet";
    // The column here must match in case: "Region" is refused although the dataset has "region".
    // The dataset name is looser, as the next call finds "Sales" under "sales".
    EXPECT_EQ(call("create_chart", R"({"dataset": "Sales", "horizontalAxis": "Region", "verticalAxis": "price"})"),
        "Error: Dataset \"Sales\" has no column named \"Region\".\nCompare the edit with the chart outline and tool schema, "
        "then retry.");
    EXPECT_FALSE(selectedExplorationChart(*pipeline.document)) << "a refused creation opens nothing";

    const std::string created
        = call("create_chart", R"({"dataset": "sales", "horizontalAxis": "region", "verticalAxis": "price", "reason": "Charting prices"})");
    ASSERT_EQ(created.rfind("Opened the chart with those axes bound.\nchartId: ", 0), 0u) << created;
    // The controller was made while create_chart was waiting, by the polling in call().
    ASSERT_TRUE(controller);
    EXPECT_NE(created.find("\nname: Sales Chart\ndataset: Sales"), std::string::npos) << created;
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::bottom), std::optional<std::string>("region"));
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("price"));
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Charting prices"));

    // The same dataset again reuses its chart; the axes are in place.
    const size_t items = pipeline.document->items().size();
    // Comparing the whole reply includes its chartId line, so equality shows that the same chart
    // was returned and not a second one like it.
    EXPECT_EQ(call("create_chart", R"({"dataset": "Sales", "horizontalAxis": "region", "verticalAxis": "price"})"), created);
    EXPECT_EQ(pipeline.document->items().size(), items);

    const std::string outline = call("get_chart", R"({"reason": "Reading"})");
    ASSERT_EQ(outline.rfind("## Focused chart \u00b7 revision ", 0), 0u) << outline;
    EXPECT_NE(outline.find("\nshelves:\n- bottom: region"), std::string::npos) << outline;
    // This one number is sent with every assistant edit up to the user's rename, although each
    // edit changes the chart.
    const int64_t read = revisionIn(outline);
    ASSERT_GT(read, 0);

    // A label added and edited by the assistant: its own changes keep the
    // reading usable.
    const std::string added = call("add_chart_item",
        "{\"expectedRevision\": " + std::to_string(read) + ", \"kind\": \"text\", \"text\": \"Prices\"}");
    ASSERT_EQ(added.rfind("Applied chart change.", 0), 0u) << added;
    std::smatch match;
    // The id is generated, so it is taken from the reply. It holds only letters, digits and a
    // hyphen and can be pasted into the JSON below without escaping.
    ASSERT_TRUE(std::regex_search(added, match, std::regex("\"id\": \"(text-[0-9A-F]{8})\""))) << added;
    const std::string label = match[1];
    EXPECT_EQ(liveText(label), std::optional<std::string>("Prices"));

    const std::string edited = call("apply_chart_edits",
        "{\"expectedRevision\": " + std::to_string(read) + ", \"reason\": \"Renaming the label\", \"edits\": [{\"itemId\": \""
            + label + "\", \"property\": \"text\", \"value\": \"Prices by region\"}, {\"itemId\": \"" + label
            + "\", \"property\": \"font.size\", \"value\": 18}]}");
    ASSERT_EQ(edited.rfind("Applied chart change.", 0), 0u) << edited;
    EXPECT_NE(edited.find("changed:\nset " + label + ".text\nset " + label + ".font.size"), std::string::npos) << edited;
    EXPECT_EQ(liveText(label), std::optional<std::string>("Prices by region"));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Renaming the label")) << "the batch is one undo step";
    // The live chart is what the page shows. This checks that the edit also reached the spec
    // stored with the chart item.
    EXPECT_NE(exploration->chartSpecJSON().value_or("").find("Prices by region"), std::string::npos) << "persisted";
    screenshot(QStringLiteral("chart-tools-label-edited.png"));

    // The text is shaped to close a quoted script argument and run a statement that clears
    // window.__vornCharts. The label must keep it character for character, and the page must still
    // answer afterwards.
    const std::string hostile = call("apply_chart_edits",
        "{\"expectedRevision\": " + std::to_string(read) + ", \"edits\": [{\"itemId\": \"" + label
            + "\", \"property\": \"text\", \"value\": \"');window.__vornCharts=null;('\"}]}");
    ASSERT_EQ(hostile.rfind("Applied chart change.", 0), 0u) << hostile;
    EXPECT_EQ(liveText(label), std::optional<std::string>("');window.__vornCharts=null;('")) << "the text is data";
    EXPECT_EQ(call("get_chart", "{}").rfind("## Focused chart", 0), 0u) << "the page still answers";

    // An annotation placed by its anchors, as one property edit named by
    // the reason; a legend needs a column on colour, size or shape.
    const std::string annotated = call("add_chart_item",
        "{\"expectedRevision\": " + std::to_string(read)
            + R"(, "kind": "annotationLine", "axis": "x", "value": "west", "text": "Peak", "reason": "Marking west"})");
    ASSERT_EQ(annotated.rfind("Applied chart change.", 0), 0u) << annotated;
    EXPECT_EQ(annotated.find("warnings:"), std::string::npos) << annotated;
    const auto& withAnnotation = controller->chartCommit().liveChart();
    // The iterator, and the line taken from it, point into the live chart's items, so they are
    // used only before the next edit.
    const auto annotation = std::find_if(withAnnotation->items.begin(), withAnnotation->items.end(),
        [](const chart::ChartItem& item) { return item.id().rfind("annotation-", 0) == 0; });
    ASSERT_NE(annotation, withAnnotation->items.end());
    const auto* line = annotation->as<chart::AnnotationItem>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->label, std::optional<std::string>("Peak"));
    EXPECT_EQ(line->axis(), chart::AnnotationAxis::x);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Marking west"));
    // Only the two axes have columns at this point, so the legend has nothing to explain.
    EXPECT_EQ(call("add_chart_item", "{\"expectedRevision\": " + std::to_string(read) + R"(, "kind": "legend"})"),
        "Error: A legend needs a column bound to color, size, or shape. Bind one first.\nCompare the edit with the chart "
        "outline and tool schema, then retry.");

    // The user renames the label in between: the assistant's reading is
    // overtaken.
    controller->items().renameElement(label, QStringLiteral("The user's words"));
    // The rename goes straight to the controller, past the tools. If it had not taken effect, the
    // stale check below would prove nothing.
    ASSERT_EQ(liveText(label), std::optional<std::string>("The user's words"));
    const int64_t now = controller->findChild<ExplorationAssistantChart*>()->revisions().revision;
    EXPECT_EQ(call("apply_chart_edits",
                  "{\"expectedRevision\": " + std::to_string(read) + ", \"edits\": [{\"itemId\": \"" + label
                      + "\", \"property\": \"text\", \"value\": \"Overwritten\"}]}"),
        "Error: The chart was changed outside this conversation after you read it (read at revision " + std::to_string(read)
            + ", now revision " + std::to_string(now) + ").\nCall get_chart again, then retry the edit against its new revision.");
    EXPECT_EQ(liveText(label), std::optional<std::string>("The user's words")) << "a stale edit changes nothing";

    // Read again, then change the encoding through the exploration's own
    // edits: a chart filter narrows the chart, named as the exploration
    // names it.
    const int64_t reread = revisionIn(call("get_chart", "{}"));
    // Reading does not itself advance the revision.
    ASSERT_EQ(reread, now);
    // The column matches here without regard to case: "REGION" is listed back as "region". Of the
    // three regions in the data, "north" drops out.
    const std::string filtered = call("set_chart_encoding",
        "{\"expectedRevision\": " + std::to_string(reread)
            + R"(, "operation": {"kind": "setFilter", "column": "REGION", "operator": "is_in", "values": ["east", "west"]}})");
    ASSERT_EQ(filtered.rfind("Applied chart change.", 0), 0u) << filtered;
    EXPECT_NE(filtered.find("chart filters (these narrow the chart's rows, not the dataset):\n- region: is_in east, west"),
        std::string::npos)
        << filtered;
    // No reason was sent, so the undo step keeps the exploration's own name for the edit.
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Update Filter"));
    EXPECT_EQ(call("set_chart_encoding",
                  "{\"expectedRevision\": " + std::to_string(reread)
                      + R"(, "operation": {"kind": "setFilter", "column": "price", "operator": "greater_than", "values": ["nan"]}})")
                  .rfind("Error: ", 0),
        0u)
        << "the data store's value reading refuses what is no finite decimal";
    // Shelf names match exactly: "bottom" exists, "Bottom" does not.
    EXPECT_EQ(call("set_chart_encoding",
                  "{\"expectedRevision\": " + std::to_string(reread)
                      + R"(, "operation": {"kind": "bindAxis", "shelf": "Bottom", "column": "price"}})"),
        "Error: Unknown axis shelf \"Bottom\".\nCompare the edit with the chart outline and tool schema, then retry.");

    // Structure stays; the assistant's label goes, as one undo step.
    std::smatch axis;
    // The axis id comes from the first outline, read before all the edits.
    ASSERT_TRUE(std::regex_search(outline, axis, std::regex("- axis \"([^\"]+)\""))) << outline;
    const std::string structure = call("remove_chart_item",
        "{\"expectedRevision\": " + std::to_string(reread) + ", \"itemId\": \"" + std::string(axis[1]) + "\"}");
    EXPECT_NE(structure.find("can't be removed"), std::string::npos) << structure;
    // "Applied chart change." is 21 characters long, so this compares just the opening sentence.
    EXPECT_EQ(call("remove_chart_item", "{\"expectedRevision\": " + std::to_string(reread) + ", \"itemId\": \"" + label + "\"}")
                  .substr(0, 21),
        "Applied chart change.");
    EXPECT_FALSE(liveText(label));
    // The refused calls left no undo step of their own, so the newest step is the label's removal,
    // and undoing it restores the user's wording.
    undo->undo();
    EXPECT_EQ(liveText(label), std::optional<std::string>("The user's words")) << "one undo brings the label back";

    screenshot(QStringLiteral("chart-tools-filtered-and-undone.png"));

    // Another tab focused: the chart tools find no chart.
    if (DocumentTabBarManager* tabs = tabBarManager(*pipeline.document)) {
        tabs->openTab(DocumentTabBarItem::forItem(*frame), false);
        // The controller from the earlier chart is still loaded, so the refusal follows from the
        // selected tab and not from a missing controller.
        EXPECT_EQ(call("get_chart", "{}").rfind("Error: No chart is open to read or edit.", 0), 0u);
    }
}

// The tool is run by hand because call() would load the tab. The controller and view therefore
// stay null, and the teardown's resets do nothing.
TEST_F(ChartToolsOnThePage, ATabThatNeverLoadsEndsTheCreationAsUnavailable)
{
    // No window loads the opened tab here.
    auto creation = std::make_shared<DocumentIntelligenceChartCreation>(
        pipeline.document.get(), std::make_shared<DocumentIntelligenceDataStore>(pipeline.document.get()));
    // With no one to load the tab, the creation runs out its whole wait. 200 ms keeps the test
    // short.
    creation->setLoadWait(std::chrono::milliseconds(200));
    IntelligenceToolbox lonely(makeChartTools(creation, std::make_shared<FocusedIntelligenceChartTarget>(pipeline.document.get())));
    std::string text;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        text = lonely.call({"call", "create_chart", R"({"dataset": "Sales", "horizontalAxis": "region", "verticalAxis": "price"})"}, {})
                   .message.content.value_or("");
        done = true;
    });
    // Events still have to run, since the worker's call is served on this thread. Only the loading
    // step is left out.
    processEventsUntil([&] { return done.load(); }, timeoutMs);
    worker.join();
    EXPECT_EQ(text.rfind("Error: No chart is open to read or edit.", 0), 0u) << text;
    // Giving up on the load does not roll back the creation: the chart remains in the document,
    // with its tab selected.
    EXPECT_TRUE(selectedExplorationChart(*pipeline.document)) << "the opened chart stays";
}

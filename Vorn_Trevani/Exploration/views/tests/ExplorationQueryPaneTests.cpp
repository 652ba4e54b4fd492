// The bottom pane and the Filter shelf as a user drives them, offscreen,
// over real DuckDB: Run (disabled while running), the preview's count, a failing
// query, Apply and Remove as intents; the divider's switch; the filter pills
// and their popover, attached and torn off.

#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/ChartQueries.h"
#include "VornTrevani/Exploration/ChartTabQuery.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationCompositeNotice.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentDivider.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include "VornCharts/ChartViewCore.h"

#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// The upper limit in milliseconds for waits on the engine; waits on the editor or on windows use a
// shorter one of their own.
constexpr int timeoutMs = 60000;

// Gives each test a settled frame of 10000 generated rows and a chart on it. The query panel is
// made by the tests that need it, so others can drive the chart or the filter without one.
class QueryPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame has to be settled before the chart is made, since the queries read it by its
        // reference and expect its full row count.
        frame = pipeline.addFileFrame(pipeline.writeFile("sales.csv", generatedCsv(10000)), "sales");
        ASSERT_TRUE(settleFrame(pipeline, *frame));
        chart = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
        pipeline.document->itemsManager()->addItem({chart}, false);
    }
    ~QueryPaneTest() override
    {
        // The panel goes before the wait, so its results have nowhere to arrive; the pool then
        // finishes, and the posted events run while the document and the frame are still alive.
        panel.reset();
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // Names the frame by its id and not by the name "sales", so most tests do not depend on how
    // plain names are looked up.
    std::string ref() const { return "frame_reference('" + frame->flowDataFrame()->id().toString() + "')"; }

    // Shown at once because the tests send mouse clicks to its buttons and check their visibility,
    // which needs a visible parent.
    void makePanel()
    {
        panel = std::make_unique<ExplorationQueryPanel>(*pipeline.document, chart);
        panel->resize(600, 300);
        panel->show();
    }
    // The panel takes the editor's text over through the event loop, so acting right after
    // setText() could still use the old query. A failed assertion here leaves just this helper,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void type(const std::string& query)
    {
        panel->editor()->setText(QString::fromStdString(query));
        ASSERT_TRUE(processEventsUntil([&] { return panel->queryText() == QString::fromStdString(query); }, 5000));
    }

    PipelineDocument pipeline;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> chart;
    std::unique_ptr<ExplorationQueryPanel> panel;
};

} // namespace

TEST_F(QueryPaneTest, ABlankQueryNeverRunsAndARunShowsTheCountOfAllRows)
{
    makePanel();
    EXPECT_FALSE(panel->runButton()->isEnabled());
    EXPECT_FALSE(panel->removeButton()->isEnabled());
    ASSERT_NO_FATAL_FAILURE(type("  \n  "));
    EXPECT_FALSE(panel->runButton()->isEnabled());
    // The signal is sent directly because the key does not go through the button: a disabled Run
    // alone would not stop a blank query from being started this way.
    emit panel->editor()->queryExecutionRequested(); // Ctrl+Return
    drainEvents();
    EXPECT_FALSE(panel->isRunningQuery());

    QSignalSpy previews(panel.get(), &ExplorationQueryPanel::previewProduced);
    ASSERT_NO_FATAL_FAILURE(type("SELECT id, name, amount FROM " + ref()));
    EXPECT_TRUE(panel->runButton()->isEnabled());
    QTest::mouseClick(panel->runButton(), Qt::LeftButton);
    // A fast query may begin and end before this condition is looked at again, so a preview
    // already there is accepted as well as a run still going.
    ASSERT_TRUE(processEventsUntil([&] { return panel->isRunningQuery() || previews.count() > 0; }, timeoutMs));
    if (panel->isRunningQuery()) {
        EXPECT_FALSE(panel->runButton()->isEnabled());
        EXPECT_EQ(panel->runButton()->text(), QStringLiteral("Run Query"));
        // A second request while running starts nothing.
        panel->runQuery();
    }
    ASSERT_TRUE(processEventsUntil([&] { return previews.count() > 0; }, timeoutMs));
    // Delivers whatever is still waiting, so that a second preview from the second request would
    // be counted below.
    drainEvents();
    EXPECT_EQ(previews.count(), 1);
    EXPECT_EQ(panel->runButton()->text(), QStringLiteral("Run Query"));
    // The status uses the default locale's digit grouping, so the expected text is built with the
    // same locale and not written out.
    EXPECT_EQ(panel->statusLabel()->text(), QStringLiteral("%1 rows").arg(QLocale().toString(10000)));
    ASSERT_TRUE(panel->pendingContent());
    // The count is that of the full result, although the preview itself holds at most previewLimit
    // rows.
    EXPECT_EQ(panel->pendingContent()->rowCount, 10000);
    EXPECT_EQ(panel->pendingContent()->columnCount(), 3);

    // The overlay's table shows the 500 rows, without the count.
    ExplorationQueryPreviewOverlay overlay;
    overlay.resize(500, 300);
    overlay.showContent(panel->pendingContent());
    EXPECT_EQ(overlay.table()->model()->rowCount(), ExplorationQueryPanel::previewLimit);
    // The model may have more columns than the query asked for, so the visible ones are counted
    // and not the model's total.
    int shown = 0;
    for (int column = 0; column < overlay.table()->model()->columnCount(); ++column)
        shown += overlay.table()->isColumnHidden(column) ? 0 : 1;
    EXPECT_EQ(shown, 3);

    // Ctrl+K: the preview goes, once.
    QSignalSpy cleared(panel.get(), &ExplorationQueryPanel::previewCleared);
    // Sent twice: the second request finds no preview left and must stay silent, which the single
    // signal below confirms.
    emit panel->editor()->clearResultsRequested();
    emit panel->editor()->clearResultsRequested();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(panel->statusLabel()->text().isEmpty());
}

TEST_F(QueryPaneTest, AFailingQueryShowsTheEnginesTextAndKeepsTheEarlierPreview)
{
    makePanel();
    QSignalSpy previews(panel.get(), &ExplorationQueryPanel::previewProduced);
    // The ids begin at 1, so this gives the four rows 1 to 4. The number 4 later shows that the
    // preview is still this one.
    ASSERT_NO_FATAL_FAILURE(type("SELECT id FROM " + ref() + " WHERE id < 5"));
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil([&] { return previews.count() == 1; }, timeoutMs));

    // The id is a number and the text cannot be converted to one, so the engine refuses the query.
    ASSERT_NO_FATAL_FAILURE(type("SELECT id FROM " + ref() + " WHERE id = 'not a number'"));
    panel->runQuery();
    // Both conditions are needed: the end of the run and the arrival of its diagnostics are
    // separate events, and either alone could be seen too early.
    ASSERT_TRUE(processEventsUntil(
        [&] { return !panel->isRunningQuery() && !panel->editor()->textView()->diagnostics().empty(); }, timeoutMs));
    drainEvents();
    EXPECT_EQ(previews.count(), 1);
    // The failed run must not replace the earlier content: four rows are still waiting to be
    // applied, and the error stands in the editor beside them.
    ASSERT_TRUE(panel->pendingContent());
    EXPECT_EQ(panel->pendingContent()->rowCount, 4);
    EXPECT_EQ(panel->editor()->textView()->diagnostics().front().severity, editor::DiagnosticSeverity::error);
    EXPECT_TRUE(panel->runButton()->isEnabled());
}

// A frame named as a person names it (FROM sales) is read as the frame; a
// mistake after the name is pointed at where it stands in the text typed,
// and Apply stores the query with the frame's reference.
TEST_F(QueryPaneTest, AFramesPlainNameReadsTheFrame)
{
    makePanel();
    QSignalSpy previews(panel.get(), &ExplorationQueryPanel::previewProduced);
    ASSERT_NO_FATAL_FAILURE(type("SELECT id, amount FROM sales WHERE id < 5"));
    panel->runQuery();
    // The wait also ends on a diagnostic, so a failure to find the frame is reported with its
    // message and not as a timeout.
    ASSERT_TRUE(processEventsUntil([&] { return previews.count() == 1 || !panel->editor()->textView()->diagnostics().empty(); }, timeoutMs));
    ASSERT_EQ(previews.count(), 1) << (panel->editor()->textView()->diagnostics().empty()
            ? std::string()
            : panel->editor()->textView()->diagnostics().front().message.toStdString());
    ASSERT_TRUE(panel->pendingContent());
    EXPECT_EQ(panel->pendingContent()->rowCount, 4);
    EXPECT_EQ(panel->pendingContent()->columnCount(), 2);

    QSignalSpy applied(panel.get(), &ExplorationQueryPanel::applyRequested);
    // The request does not have to come within this call, because the text may be checked first;
    // hence the wait.
    panel->applyQuery();
    ASSERT_TRUE(processEventsUntil([&] { return applied.count() == 1; }, timeoutMs));
    // The name is replaced by the reference and kept as an alias, so parts of the query that use
    // "sales" as a qualifier would still mean the same table.
    EXPECT_EQ(applied.front().front().toString().toStdString(), "SELECT id, amount FROM " + ref() + " AS sales WHERE id < 5");

    // A column no frame has, after the name: the finding stands on it.
    const std::string typed = "SELECT nothing_here FROM sales";
    ASSERT_NO_FATAL_FAILURE(type(typed));
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil([&] { return !panel->isRunningQuery() && !panel->editor()->textView()->diagnostics().empty(); },
        timeoutMs));
    // The text typed has 30 characters, while the one with the frame's reference is longer. A
    // position taken from the longer text without being mapped back could lie beyond the end.
    const auto& finding = panel->editor()->textView()->diagnostics().front();
    EXPECT_LE(finding.range.end(), qsizetype(typed.size())) << "within the text typed";
}

// One run at a time: while a run goes, Run stays "Run Query", disabled
// (a click starts nothing), and comes back when the run ends.
TEST_F(QueryPaneTest, RunIsDisabledWhileARunGoesAndClosingTheTabEndsIt)
{
    makePanel();
    QSignalSpy previews(panel.get(), &ExplorationQueryPanel::previewProduced);
    QSignalSpy running(panel.get(), &ExplorationQueryPanel::runningChanged);
    // Joining the frame with itself gives 10000 × 10000, that is 100 million pairs to count, which
    // keeps the run going long enough to look at the button.
    ASSERT_NO_FATAL_FAILURE(type("SELECT count(*) FROM " + ref() + " a, " + ref() + " b"));
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil([&] { return panel->isRunningQuery(); }, timeoutMs));
    EXPECT_FALSE(panel->runButton()->isEnabled());
    EXPECT_TRUE(panel->runButton()->isVisible());
    EXPECT_EQ(panel->runButton()->text(), QStringLiteral("Run Query"));
    QTest::mouseClick(panel->runButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->isRunningQuery()) << "a click on the disabled button neither stops nor restarts";
    ASSERT_TRUE(processEventsUntil([&] { return previews.count() == 1; }, timeoutMs));
    EXPECT_FALSE(panel->isRunningQuery());
    EXPECT_TRUE(panel->runButton()->isEnabled());
    // One signal for the start and one for the end. A third would mean that the click had started
    // another run.
    EXPECT_EQ(running.count(), 2);

    // Closing the tab (the panel goes) ends its run.
    ASSERT_NO_FATAL_FAILURE(type("SELECT a.id FROM " + ref() + " a, " + ref() + " b, " + ref() + " c"));
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil([&] { return panel->isRunningQuery(); }, timeoutMs));
    // The three-way join would have 10000 cubed rows, so it is still going when the panel is
    // destroyed. The pool becoming idle within the timeout shows that the run was ended with it.
    panel.reset();
    EXPECT_TRUE(backgroundPool().waitForDone(timeoutMs));
    drainEvents();
    // The spy keeps its list after the panel is gone; the one preview in it belongs to the first
    // query.
    EXPECT_EQ(previews.count(), 1);
}

TEST_F(QueryPaneTest, ApplyWhileARunIsUnderWayStopsItAndNoPreviewCoversTheChartAfter)
{
    makePanel();
    QSignalSpy previews(panel.get(), &ExplorationQueryPanel::previewProduced);
    QSignalSpy applied(panel.get(), &ExplorationQueryPanel::applyRequested);
    // Three copies of the frame joined without a condition, so the run cannot have finished by
    // itself when Apply is asked for.
    ASSERT_NO_FATAL_FAILURE(type("SELECT a.id FROM " + ref() + " a, " + ref() + " b, " + ref() + " c"));
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil([&] { return panel->isRunningQuery(); }, timeoutMs));
    panel->applyQuery();
    // By the time the request is sent the run must be over: the checks that follow wait for
    // nothing more.
    ASSERT_TRUE(processEventsUntil([&] { return applied.count() == 1; }, timeoutMs));
    EXPECT_FALSE(panel->isRunningQuery());
    EXPECT_EQ(panel->runButton()->text(), QStringLiteral("Run Query"));
    // A worker may still be on its way out with a result. Waiting for it and delivering its events
    // makes sure that a late preview would be counted.
    ASSERT_TRUE(backgroundPool().waitForDone(timeoutMs));
    drainEvents();
    EXPECT_EQ(previews.count(), 0) << "the applied text is the chart's to load, not a preview over it";
    EXPECT_FALSE(panel->pendingContent());
}

TEST_F(QueryPaneTest, ApplyAsksWithTheTrimmedTextAndRemoveFollowsTheBinding)
{
    makePanel();
    QSignalSpy applied(panel.get(), &ExplorationQueryPanel::applyRequested);
    const std::string query = "SELECT id FROM " + ref();
    // Blank lines and spaces stand on both sides; they are to be taken off the ends while the
    // query between them stays as typed.
    ASSERT_NO_FATAL_FAILURE(type("\n  " + query + "  \n"));
    emit panel->editor()->queryApplyRequested(); // Ctrl+Shift+Return
    ASSERT_TRUE(processEventsUntil([&] { return applied.count() == 1; }, timeoutMs));
    EXPECT_EQ(applied.front().front().toString(), QString::fromStdString(query));

    // Asking to apply binds nothing by itself. The button stays disabled until the test binds the
    // query in the panel's place.
    EXPECT_FALSE(panel->removeButton()->isEnabled());
    ASSERT_TRUE(applyChartQuery(*pipeline.document, *chart, query));
    EXPECT_TRUE(panel->removeButton()->isEnabled());
    QSignalSpy removed(panel.get(), &ExplorationQueryPanel::removeRequested);
    QTest::mouseClick(panel->removeButton(), Qt::LeftButton);
    // The click is a request too: the chart keeps its query until removeChartQuery() is called,
    // and the button goes off after that.
    EXPECT_EQ(removed.count(), 1);
    removeChartQuery(*pipeline.document, *chart);
    EXPECT_FALSE(panel->removeButton()->isEnabled());

    // A chart bound to a query opens with that query.
    ASSERT_TRUE(applyChartQuery(*pipeline.document, *chart, query));
    // This panel is made while the chart is already bound, and it has the text and the enabled
    // button without a turn of the event loop.
    ExplorationQueryPanel reopened(*pipeline.document, chart);
    EXPECT_EQ(reopened.queryText(), QString::fromStdString(query));
    EXPECT_TRUE(reopened.removeButton()->isEnabled());
}

TEST_F(QueryPaneTest, ARunIsCheckedWhileItRunsAndApplyHandsOnThePreviewOfItsText)
{
    makePanel();
    QSignalSpy previews(panel.get(), &ExplorationQueryPanel::previewProduced);

    // A text the engine would run but the check refuses: its diagnostics,
    // no preview, the run over.
    const std::string refused = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3) "
                                "SELECT id FROM " + ref() + " WHERE id IN (SELECT n FROM r)";
    {
        // The engine runs it (so only the check can stop the run).
        const DynamicFrameRecordPtr applied = applyChartQuery(*pipeline.document, *chart, refused);
        ASSERT_TRUE(applied);
        DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
        // Building runs in the background, so the test waits for either outcome; waiting for
        // content alone would turn a failure into a timeout.
        contents.buildContent(applied->id());
        ASSERT_TRUE(processEventsUntil(
            [&] { return contents.content(applied->id()) || contents.failure(applied->id()); }, timeoutMs));
        EXPECT_FALSE(contents.failure(applied->id())) << contents.failure(applied->id())->toStdString();
        ASSERT_TRUE(contents.content(applied->id()));
        // The recursion yields 1, 2 and 3 and stops, since 3 is no longer below 3. So three ids
        // match.
        EXPECT_EQ(contents.content(applied->id())->rowCount, 3);
        // The chart is unbound again, so what follows tests the panel's run on its own and not the
        // binding just made.
        removeChartQuery(*pipeline.document, *chart);
        drainEvents();
    }
    ASSERT_NO_FATAL_FAILURE(type(refused));
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil(
        [&] { return !panel->isRunningQuery() && !panel->editor()->textView()->diagnostics().empty(); }, timeoutMs));
    // The check can refuse the text before the engine is through with it. Its result, if it comes,
    // must be dropped, so the pool and the events are emptied before the previews are counted.
    ASSERT_TRUE(backgroundPool().waitForDone(timeoutMs));
    drainEvents();
    EXPECT_EQ(previews.count(), 0);
    EXPECT_EQ(panel->editor()->textView()->diagnostics().front().severity, editor::DiagnosticSeverity::error);

    const std::string query = "SELECT id FROM " + ref() + " WHERE id <= 8";
    ASSERT_NO_FATAL_FAILURE(type(query));
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil([&] { return previews.count() == 1 && !panel->isRunningQuery(); }, timeoutMs));
    EXPECT_TRUE(panel->editor()->textView()->diagnostics().empty());
    // Held on to, so that the content handed over later can be compared by identity: it must be
    // the same object, not an equal one computed again.
    const std::shared_ptr<const DynamicFrameContent> shown = panel->pendingContent();
    ASSERT_TRUE(shown);

    // Applied unchanged: asked at once (the run checked the text), with the
    // preview and the flow that made it, and the preview then goes.
    std::vector<std::optional<ExplorationQueryPanel::AppliedPreview>> handed;
    // The preview is taken from inside the handler, as it is to be fetched while the request is
    // being delivered. By the end of applyQuery() it is gone from the panel.
    QObject::connect(panel.get(), &ExplorationQueryPanel::applyRequested, panel.get(),
        [&] { handed.push_back(panel->takeAppliedPreview()); });
    QSignalSpy cleared(panel.get(), &ExplorationQueryPanel::previewCleared);
    panel->applyQuery();
    // No waiting here: because the run has already checked this text, the request is sent before
    // applyQuery() returns.
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_TRUE(handed[0]);
    EXPECT_EQ(handed[0]->content, shown);
    ASSERT_TRUE(handed[0]->flow);
    // Once handed on, the preview is no longer the panel's. It is cleared with one signal and
    // leaves nothing pending.
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(panel->pendingContent());

    // A text edited after its run is checked first and hands on nothing.
    panel->runQuery();
    ASSERT_TRUE(processEventsUntil([&] { return previews.count() == 2 && !panel->isRunningQuery(); }, timeoutMs));
    // The preview on hand belongs to the shorter text. Handing it on with the edited query would
    // give the chart rows that the query does not select.
    ASSERT_NO_FATAL_FAILURE(type(query + " AND id > 2"));
    panel->applyQuery();
    EXPECT_EQ(handed.size(), 1u) << "waits for the check";
    ASSERT_TRUE(processEventsUntil([&] { return handed.size() == 2; }, timeoutMs));
    // The request still comes after the check, but without a preview, so the chart has to compute
    // the rows itself.
    EXPECT_FALSE(handed[1]);
}

// The function tested has three kinds of answer: columns that are pending, an empty list for
// columns pending but still unknown, and no value when nothing is pending and the source's own
// columns apply.
TEST_F(QueryPaneTest, TheColumnsListWaitsForAnAppliedQuerysColumnsWhileTheyAreComputed)
{
    DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
    const std::vector<SchemaItem> preview {SchemaItem("twice", CastableType(CastableTypeId::Integer), "BIGINT")};
    EXPECT_FALSE(pendingColumnsResult(std::nullopt, contents, std::nullopt)) << "a chart on its dataset";
    EXPECT_EQ(pendingColumnsResult(preview, contents, std::nullopt), preview) << "a preview waiting to be applied";

    // Every worker is held, so the query's columns stay uncomputed until
    // the test lets them go.
    const int workers = backgroundPool().maxThreadCount();
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < workers; ++i)
        backgroundPool().start([&] {
            started.release();
            release.acquire();
        });
    // Returns once each blocker is running. Without this the build could be queued ahead of a
    // blocker that has not started yet.
    started.acquire(workers);
    const DynamicFrameRecordPtr bound = applyChartQuery(*pipeline.document, *chart, "SELECT id * 2 AS twice FROM " + ref());
    ASSERT_TRUE(bound);
    contents.buildContent(bound->id());
    drainEvents();
    ASSERT_TRUE(contents.isBuilding(bound->id()));
    // An empty list, not a missing one: the caller can tell from it that a query is bound and show
    // a waiting state in place of the dataset's columns.
    EXPECT_EQ(pendingColumnsResult(std::nullopt, contents, bound->id()), std::vector<SchemaItem>())
        << "computing: no columns yet, never the dataset's";
    EXPECT_EQ(pendingColumnsResult(preview, contents, bound->id()), preview) << "a newer preview comes first";

    // One permit for each blocked worker. After that the queued build gets a thread and finishes.
    release.release(workers);
    ASSERT_TRUE(processEventsUntil([&] { return contents.content(bound->id()) != nullptr; }, timeoutMs));
    EXPECT_FALSE(pendingColumnsResult(std::nullopt, contents, bound->id())) << "computed: the source's columns";
    EXPECT_EQ(contents.content(bound->id())->schema.columns.front().name, "twice");

    // A build that fails is nothing pending: the chart says why.
    const DynamicFrameRecordPtr failing = applyChartQuery(*pipeline.document, *chart, "SELECT missing_column FROM " + ref());
    ASSERT_TRUE(failing);
    contents.buildContent(failing->id());
    ASSERT_TRUE(processEventsUntil([&] { return contents.failure(failing->id()).has_value(); }, timeoutMs));
    // If a failure counted as pending, the list would go on waiting for columns that are never
    // going to come.
    EXPECT_FALSE(pendingColumnsResult(std::nullopt, contents, failing->id()));
}

// The chart's bottom pane starts closed under its 28-point bar; its switch
// opens it to three tenths of the height, and dragging keeps the chart at
// least 100 high.
TEST(ExplorationContentDivider, TheBottomPaneOpensToThreeTenthsUnderItsBar)
{
    const QString id = QStringLiteral("ExplorationContentBottomPane.sizes");
    auto* chart = new QWidget;
    auto* pane = new QWidget;
    auto* divider = new ExplorationContentDivider(id, false);
    // The split view's options and the divider carry the same id, which is how the switch in the
    // bar reaches this pane.
    CollapsibleSplitView split(explorationBottomPaneOptions(id), chart, pane, divider);
    split.resize(600, 500);
    split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));
    EXPECT_TRUE(split.isCollapsed());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_TRUE(divider->isVisible()) << "the bar stays while the pane is closed";
    EXPECT_EQ(divider->height(), 28);

    QTest::mouseClick(divider->toggleButton()->button(), Qt::LeftButton);
    // The pane slides open, so its height is final only after the movement has ended; being no
    // longer collapsed is not enough.
    ASSERT_TRUE(processEventsUntil([&] { return !split.isCollapsed() && !split.isSliding(); }, 5000));
    EXPECT_TRUE(pane->isVisible());
    // 500 × 0.3 = 150, with 2 allowed for rounding.
    EXPECT_NEAR(pane->height(), 150, 2) << "three tenths of 500";
    EXPECT_EQ(divider->height(), 28);

    QList<int> sizes = split.splitter()->sizes();
    // Asks for a chart 10 high and gives the pane the rest, so the sum stays the same. The
    // splitter has to correct this to the chart's minimum.
    split.splitter()->setSizes({10, sizes[0] + sizes[1] - 10});
    EXPECT_GE(chart->height(), 100) << "the chart keeps its minimum";
}

TEST(ExplorationContentDivider, TheSwitchTogglesItsOwnPaneOnlyAndThePreviewStripIsReTitled)
{
    ExplorationContentDivider divider(QStringLiteral("ExplorationContentBottomPane.a"), false);
    divider.resize(400, 30);
    divider.show();
    QVariantMap posted;
    // Listens to the same notification the split view would get, since the bar stands alone here.
    NotificationCenter::shared().addObserver(NotificationNames::toggleCollapsibleView(), &divider,
        [&](const Notification& notification) { posted = notification.userInfo; });
    QTest::mouseClick(divider.toggleButton()->button(), Qt::LeftButton);
    EXPECT_TRUE(divider.toggleButton()->isActive());
    EXPECT_EQ(posted.value(QStringLiteral("id")).toString(), QStringLiteral("ExplorationContentBottomPane.a"));
    // The two flags are opposites: the switch becomes active, so the pane is posted as not
    // collapsed.
    EXPECT_EQ(posted.value(QStringLiteral("isCollapsed")), QVariant(false));

    // Another tab's pane, or no Bool, leaves the switch.
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
        {{QStringLiteral("id"), QStringLiteral("ExplorationContentBottomPane.b")}, {QStringLiteral("isCollapsed"), true}});
    // The id is right but the value is the number 1 and not a Bool. It must not be converted, or
    // the switch would go off here.
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
        {{QStringLiteral("id"), QStringLiteral("ExplorationContentBottomPane.a")}, {QStringLiteral("isCollapsed"), 1}});
    EXPECT_TRUE(divider.toggleButton()->isActive());
    // The right id together with a real Bool: this one is followed, and the tooltip offers to show
    // the pane again.
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
        {{QStringLiteral("id"), QStringLiteral("ExplorationContentBottomPane.a")}, {QStringLiteral("isCollapsed"), true}});
    EXPECT_FALSE(divider.toggleButton()->isActive());
    EXPECT_EQ(divider.toggleButton()->currentState().toolTip, QStringLiteral("Show Bottom Pane"));

    divider.showPreviewResults(QStringLiteral("Query results: 3 rows, 2 columns"));
    QWidget* strip = divider.previewResults();
    divider.showPreviewResults(QStringLiteral("Query results: 4 rows, 2 columns"));
    // The second summary goes into the strip that is already there. The same pointer shows that it
    // was not built anew.
    EXPECT_EQ(divider.previewResults(), strip);
    EXPECT_EQ(divider.previewTitleLabel()->text(), QStringLiteral("Query results: 4 rows, 2 columns"));
    QSignalSpy apply(&divider, &ExplorationContentDivider::applyPreviewRequested);
    QTest::mouseClick(divider.applyButton(), Qt::LeftButton);
    EXPECT_EQ(apply.count(), 1);
}

TEST(ExplorationContentDivider, ALongPreviewSummaryIsCutAtItsEndAndTheSwitchStaysInTheBar)
{
    ExplorationContentDivider divider(QStringLiteral("ExplorationContentBottomPane"), true);
    divider.resize(320, ExplorationContentDivider::barHeight);
    divider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&divider));
    // The pixel in the middle of the bar is taken before any preview is shown, so nothing but the
    // ground is drawn there.
    EXPECT_EQ(divider.grab().toImage().pixel(divider.width() / 2, divider.height() / 2),
        divider.palette().color(QPalette::Base).rgb())
        << "the controls' ground, like the toolbar";
    const QString summary = QStringLiteral("Query results: 1,234,567 rows, 48 columns from orders joined with "
                                           "customers, regions and the returns of the last quarter");
    divider.showPreviewResults(summary);
    // Lets the event loop run once, so that the layout has dealt with the long text before the
    // geometry is read.
    QTest::qWait(0);
    EXPECT_EQ(divider.width(), 320);
    const QRect toggle = divider.toggleButton()->geometry();
    EXPECT_TRUE(divider.rect().contains(toggle)) << "the switch is not pushed out of the bar";
    // QRect::right() is the last column inside the rectangle, so the free space is counted from
    // width - 1.
    EXPECT_EQ(divider.width() - 1 - toggle.right(), ExplorationContentDivider::padding);
    EXPECT_TRUE(divider.applyButton()->isVisible());
    // The button's right edge is mapped into the bar's coordinates, because its own position is
    // relative to its parent.
    EXPECT_LT(divider.applyButton()->mapTo(&divider, QPoint(divider.applyButton()->width(), 0)).x(), toggle.left());
    EXPECT_TRUE(divider.previewTitleLabel()->text().endsWith(QChar(0x2026))) << "cut at the tail";
    // Just the drawn text is shortened; the full summary stays available from the label.
    EXPECT_EQ(divider.previewTitleLabel()->fullText(), summary);
}

TEST(ExplorationFilterShelf, PillsSummarizeTheirRulesAndAskForTheirEdits)
{
    ExplorationShelvesView shelves;
    shelves.resize(280, 600);
    shelves.show();
    ExplorationFilterShelf* shelf = shelves.filterShelf();
    ASSERT_TRUE(shelf);
    // Each entry is a column and its number of rules. 0 asks for a configuration, 1 needs no
    // summary and hides the label, and 4 is written out as "4 rules".
    shelf->setEntries({{"price", 0}, {"region", 1}, {"date", 4}}, Uuid::random());
    const auto pills = shelf->pills();
    ASSERT_EQ(pills.size(), 3u);
    EXPECT_EQ(pills[0]->column(), "price");
    EXPECT_EQ(pills[0]->summaryLabel()->text(), QStringLiteral("Configure…"));
    EXPECT_TRUE(pills[1]->summaryLabel()->isHidden());
    EXPECT_EQ(pills[2]->summaryLabel()->text(), QStringLiteral("4 rules"));

    QSignalSpy configure(shelf, &ExplorationFilterShelf::configureRequested);
    QSignalSpy remove(shelf, &ExplorationFilterShelf::removeRequested);
    QTest::mouseClick(pills[0], Qt::LeftButton, {}, QPoint(20, 15));
    ASSERT_EQ(configure.count(), 1);
    // The second argument is the pill itself, which the receiver needs as the place to open the
    // popover beside.
    EXPECT_EQ(configure.front().at(1).value<QWidget*>(), pills[0]);
    QTest::keyClick(pills[0], Qt::Key_Delete);
    ASSERT_EQ(remove.count(), 1);
    // The menu is made without a parent, so the test owns it and the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(pills[2]->makeContextMenu(nullptr));
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList {QStringLiteral("Configure…"), QStringLiteral("Reveal in Columns List"),
                         QStringLiteral("-"), QStringLiteral("Remove")}));

    // With no entries the pills go and the drop zone takes their place. The events are run first
    // so that the change is complete.
    shelf->setEntries({}, std::nullopt);
    drainEvents();
    EXPECT_TRUE(shelf->pills().empty());
    EXPECT_TRUE(shelf->dropZone()->isVisible());
}

// A filter on a column the chart's source lost is drawn as every shelf's
// missing column is: grey and striped; a click opens its menu, which begins
// with "Replace With".
TEST(ExplorationFilterShelf, AFilterOnALostColumnIsDrawnMissingAndOffersReplacements)
{
    ExplorationShelvesView shelves;
    shelves.resize(280, 600);
    shelves.setAvailableSourceColumns({QStringLiteral("area"), QStringLiteral("revenue")});
    shelves.show();
    // The second argument lists the lost columns. The price is not among the available columns
    // either, yet it counts as kept, so the look depends on this list alone.
    shelves.updateFilters({{"price", 1}, {"region", 1}}, {"region"});
    ExplorationFilterPill* lost = shelves.filterShelf()->pill("region");
    ExplorationFilterPill* kept = shelves.filterShelf()->pill("price");
    ASSERT_TRUE(lost && kept);
    EXPECT_TRUE(lost->isMissing());
    EXPECT_FALSE(kept->isMissing());
    // Painted grey with stripes: along its middle row the colour changes
    // again and again; the kept pill's fill is even there.
    const auto changes = [](ExplorationShelfPill* pill) {
        const QImage picture = pill->grab().toImage();
        int count = 0;
        // Samples row 3, near the pill's top edge, from x 12 to half the width. A step counts as a
        // change when the lightness differs by more than 6, so slight shading is ignored.
        const int y = 3;
        for (int x = 12; x < picture.width() / 2; ++x)
            if (std::abs(picture.pixelColor(x, y).lightness() - picture.pixelColor(x - 1, y).lightness()) > 6)
                ++count;
        return count;
    };
    // The two limits are far apart, more than 4 changes against at most 1, so the exact width of
    // the stripes does not matter.
    EXPECT_GT(changes(lost), 4) << "stripes";
    EXPECT_LE(changes(kept), 1);

    QSignalSpy replaced(&shelves, &ExplorationShelvesView::replaceColumnRequested);
    std::unique_ptr<QMenu> menu(lost->makeContextMenu(nullptr));
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Replace With"));
    QMenu* replacements = menu->actions().front()->menu();
    ASSERT_TRUE(replacements);
    // One entry for each available column in the order they were set, so the first is "area".
    ASSERT_EQ(replacements->actions().size(), 2);
    replacements->actions().at(0)->trigger();
    ASSERT_EQ(replaced.count(), 1);
    // The lost column comes first and its replacement second.
    EXPECT_EQ(replaced.front().at(0).value<std::string>(), "region");
    EXPECT_EQ(replaced.front().at(1).value<std::string>(), "area");
}

TEST_F(QueryPaneTest, TheFilterPopoverEndsEditingWhenItOrItsTornOffWindowCloses)
{
    ExplorationShelvesView shelves;
    shelves.resize(280, 600);
    shelves.show();
    // Kept by the test as a template: closing the popover without a condition empties the chart's
    // filter, so this state is put back before each of the later parts.
    ExplorationFilterState state;
    state.addEntry("name");
    chart->setFilterState(state);
    shelves.filterShelf()->setEntries({{"name", 0}}, frame->id());
    ExplorationFilterPill* pill = shelves.filterShelf()->pill("name");
    ASSERT_TRUE(pill);
    int changes = 0;
    int closes = 0;
    // The popover works on the chart item's filter here (the tab's edits
    // do so in the page).
    const auto read = [&] { return chart->filterState(); };
    // The popover holds no filter of its own. It reads and writes through these two functions, so
    // the results can be checked on the chart.
    const auto write = [&](ExplorationFilterState filters) {
        chart->setFilterState(std::move(filters));
        ++changes;
    };

    // Closed without a condition: the column leaves the filter.
    {
        // Lives in its own block so that it is gone before the next popover for the same pill is
        // made.
        ExplorationFilterPopover popover(read, write, frame, "name", shelves.filterShelf(), [&] { ++closes; });
        popover.show(pill);
        ASSERT_TRUE(popover.popover()->isPopoverShown());
        ASSERT_TRUE(popover.panel());
        EXPECT_EQ(popover.panel()->size(), QSize(320, 480)) << "the panel with room for its value list";
        // To the right of the pill, level with it (the screen has room there).
        const QRect pillOnScreen(pill->mapToGlobal(QPoint(0, 0)), pill->size());
        const QRect shown = popover.popover()->popoverWindow()->geometry();
        EXPECT_TRUE(shown.left() > pillOnScreen.right() || shown.right() < pillOnScreen.left())
            << "beside the pill, never over it";
        // The two vertical comparisons together mean that the window and the pill overlap in
        // height, in other words that they are level.
        EXPECT_LT(shown.top(), pillOnScreen.bottom());
        EXPECT_GT(shown.bottom(), pillOnScreen.top());
        // The window is closed as the user would close it, and the end of editing is reported
        // through the callback after events have run.
        popover.popover()->popoverWindow()->close();
        ASSERT_TRUE(processEventsUntil([&] { return closes == 1; }, 5000));
        EXPECT_TRUE(chart->filterState().entries.empty());
    }

    // At the screen's right edge it opens on the pill's left, clear of it.
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Puts the right edge of the shelves at the screen's, leaving no room on that side. The
        // events are then run so that the pill's position on the screen is up to date.
        shelves.move(screen.right() - shelves.width(), shelves.y());
        QCoreApplication::processEvents();
        chart->setFilterState(state);
        ExplorationFilterPopover popover(read, write, frame, "name", shelves.filterShelf(), [&] { ++closes; });
        popover.show(pill);
        ASSERT_TRUE(popover.popover()->isPopoverShown());
        const QRect pillOnScreen(pill->mapToGlobal(QPoint(0, 0)), pill->size());
        EXPECT_LT(popover.popover()->popoverWindow()->geometry().right(), pillOnScreen.left());
        popover.popover()->popoverWindow()->close();
        ASSERT_TRUE(processEventsUntil([&] { return closes == 2; }, 5000));
        // Set back so that the last part starts from 1: tearing off must leave it there, and
        // closing the window raises it to 2.
        closes = 1;
    }

    // Torn off: editing goes on in the window until it closes.
    chart->setFilterState(state);
    ExplorationFilterPopover popover(read, write, frame, "name", shelves.filterShelf(), [&] { ++closes; });
    popover.show(pill);
    // Detaching ends the popover but not the editing. The counter stays at 1 and the panel is
    // still there, now in the returned window.
    QWidget* window = popover.popover()->detach();
    ASSERT_TRUE(window);
    drainEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popover.isEditing());
    ASSERT_TRUE(popover.panel());
    window->close();
    ASSERT_TRUE(processEventsUntil([&] { return closes == 2; }, 5000));
    EXPECT_FALSE(popover.isEditing());
    // The same rule as for the attached popover: an entry that never got a condition is removed at
    // the end.
    EXPECT_TRUE(chart->filterState().entries.empty());
}

TEST_F(QueryPaneTest, AChartBoundToAQueryReadsItsResultAndAFailedBuildSaysWhy)
{
    charts::ChartViewCore core;
    // Held by pointer so that the test can end it before the fixture waits for the pool.
    auto controller = std::make_unique<ExplorationContentController>(*pipeline.document, chart, core);
    std::vector<bool> answers;
    // Both columns are asked for without waiting between them; the test goes on when both have
    // been answered and the loading is over.
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "name", std::nullopt, [&](bool c) { answers.push_back(c); });
    controller->shelves().bindColumn(ExplorationShelfKey::left, "amount", std::nullopt, [&](bool c) { answers.push_back(c); });
    ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs));

    // Applied: the chart's source is the query's result.
    const DynamicFrameRecordPtr bound = applyChartQuery(*pipeline.document, *chart,
        "SELECT name, amount, id * 2 AS twice FROM " + ref() + " WHERE id <= 70");
    ASSERT_TRUE(bound);
    DynamicFrameContents::of(*pipeline.document).buildContent(bound->id());
    // The query has three columns, so the count tells when the controller has moved on from the
    // dataset. Loading must have ended too, or the rows could still be missing.
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().sourceColumns().size() == 3 && !controller->loading().isLoading(); },
        timeoutMs));
    EXPECT_EQ(controller->loading().sourceColumns()[2].name, "twice");
    EXPECT_FALSE(controller->loading().notice());

    // A query the engine refuses: the chart says so with the engine's text,
    // not an empty chart.
    const DynamicFrameRecordPtr failing = applyChartQuery(*pipeline.document, *chart, "SELECT missing_column FROM " + ref());
    ASSERT_TRUE(failing);
    DynamicFrameContents::of(*pipeline.document).buildContent(failing->id());
    // A failed build becomes a notice on the chart, and its message has to contain the engine's
    // words, here the name of the unknown column.
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().notice().has_value(); }, timeoutMs));
    EXPECT_EQ(controller->loading().notice()->kind, ExplorationDataNotice::Kind::loadFailure);
    EXPECT_TRUE(controller->loading().notice()->message.contains(QStringLiteral("missing_column"))) << controller->loading().notice()->message.toStdString();

    // Removed: the dataset's columns again.
    removeChartQuery(*pipeline.document, *chart);
    // Five columns are those of the generated file: removing the query brings the controller back
    // to the frame.
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().sourceColumns().size() == 5 && !controller->loading().isLoading(); },
        timeoutMs));
    controller.reset();
}

namespace {

// Reads the model's columns in their order, so the tests compare both the content and the order of
// the list.
std::vector<std::string> names(const ExplorationColumnsView& view)
{
    std::vector<std::string> out;
    for (const SchemaItem& column : view.model()->columns())
        out.push_back(column.name);
    return out;
}

} // namespace

// The list as the chart tab drives it: after every step of the event loop
// an empty list is a pending one, inside its dashed border, never a list
// that merely lost its columns; the composite card follows the binding.
TEST_F(QueryPaneTest, TheColumnsListIsNeverEmptyWithoutItsBorderThroughApplyRemoveAndUndo)
{
    charts::ChartViewCore core;
    ExplorationContentController controller(*pipeline.document, chart, core);
    ExplorationColumnsView view;
    view.resize(260, 400);
    view.show();
    const auto show = [&] {
        // The list is filled from the controller's source columns and the chart's binding. The
        // last argument, the preview's columns, stays empty here because no query panel takes
        // part.
        showExplorationColumns(view, pipeline.document.get(), *chart, controller.loading().sourceColumns(), std::nullopt);
    };
    // The view is the context of the connection, so the list stops being refilled when the view is
    // gone.
    QObject::connect(&controller.loading(), &ExplorationChartLoading::sourceColumnsChanged, &view, show);
    show();
    const std::vector<std::string> dataset = names(view);
    // If the dataset had no columns, an empty list would be a normal state and the checks below
    // would prove nothing.
    ASSERT_FALSE(dataset.empty());
    EXPECT_FALSE(view.compositeNotice()->isVisible()) << "no query applied";

    std::vector<std::string> faults;
    const auto check = [&](const char* when) {
        // An empty list passes when three things hold together: it is marked as pending, its
        // border is visible, and that border is dashed. The fault is noted and not raised, so the
        // whole sequence is gone through first.
        if (view.model()->rowCount() == 0
            && !(view.isShowingPendingResult() && view.pendingBorder()->isVisible()
                && view.pendingBorder()->showDashedBorder))
            faults.push_back(when);
    };
    // One event at a time until `done`, the list checked after each.
    const auto stepUntil = [&](const char* when, const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs) {
            // The 5 is a limit in milliseconds for one pass. Passes are kept short so that states
            // lasting a moment between two steps are looked at as well.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            check(when);
        }
        // Asked once more after the loop, so a condition met just as the time ran out still
        // counts.
        return done();
    };
    const std::vector<std::string> queried {"twice", "name"};
    ObservableUndoManager* undo = ObservableUndoManager::forScope(chart.get());
    // The undo manager's core is passed along, so the change is recorded and can be taken back
    // later in the test.
    ASSERT_TRUE(applyChartQuery(*pipeline.document, *chart, "SELECT id * 2 AS twice, name FROM " + ref(), undo->core()));
    // Looks at the list before any event has run: the state right after the call must be proper
    // too, not just the one after the signals.
    check("applied");
    // The names alone are not enough; the pending mark has to be gone as well before the border is
    // expected to be hidden.
    ASSERT_TRUE(stepUntil("applying", [&] { return names(view) == queried && !view.isShowingPendingResult(); }));
    EXPECT_TRUE(view.compositeNotice()->isVisible());
    EXPECT_FALSE(view.pendingBorder()->isVisible());

    removeChartQuery(*pipeline.document, *chart, undo->core());
    check("removed");
    ASSERT_TRUE(stepUntil("removing", [&] { return names(view) == dataset; }));
    EXPECT_FALSE(view.compositeNotice()->isVisible()) << "Remove hides the card";

    ASSERT_TRUE(undo->canUndo());
    // Takes back the removal and not the first apply, so the query is bound again and the list
    // must head for its columns.
    undo->undo();
    check("undone");
    EXPECT_TRUE(view.compositeNotice()->isVisible()) << "the card comes back with the query, at once";
    EXPECT_TRUE(view.isShowingPendingResult() || names(view) == queried)
        << "at once: the query's columns or their pending state, not the dataset's";
    ASSERT_TRUE(stepUntil("undoing", [&] { return names(view) == queried && !view.isShowingPendingResult(); }))
        << "DEBUG rows " << view.model()->rowCount() << " pending " << view.isShowingPendingResult() << " bound "
        << chart->dynamicFrameId().has_value() << " building "
        << DynamicFrameContents::of(*pipeline.document).isBuilding(*chart->dynamicFrameId()) << " content "
        << (DynamicFrameContents::of(*pipeline.document).content(*chart->dynamicFrameId()) != nullptr) << " failure "
        << DynamicFrameContents::of(*pipeline.document).failure(*chart->dynamicFrameId()).value_or(QStringLiteral("-")).toStdString()
        << " first " << (names(view).empty() ? std::string("-") : names(view).front());
    EXPECT_FALSE(view.pendingBorder()->isVisible());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << "empty without the border after: " << faults.front();
    // The controller and the view are local, so the background work is finished and its events
    // delivered while both still exist.
    backgroundPool().waitForDone(30000);
    drainEvents();
}

// The composite card: expanded by default with "minus"; collapsing hides
// its message, divider and buttons, shows "plus" and is the preference every
// new card reads; Show and Remove are intents.
namespace {

// How many columns of the button's grab its symbol covers.
int symbolSpan(QWidget* button)
{
    const QImage image = button->grab().toImage();
    // The corner pixel serves as the ground colour; whatever differs from it counts as part of the
    // symbol.
    const QRgb ground = image.pixel(0, 0);
    // Starts with the bounds crossed so that the first differing pixel sets both. A symbol
    // covering columns 4 to 11 gives 11 - 4 + 1 = 8, and a button without one gives a negative
    // number.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last - first + 1;
}

} // namespace

TEST(ExplorationCompositeNotice, CollapsesToItsTitleAsThePreferenceSaysAndAsksForShowAndRemove)
{
    // The preference outlives a run of the tests. Removing it first makes the card start from its
    // default.
    QSettings().remove(QLatin1String(ExplorationCompositeNotice::collapsedKey));
    ExplorationCompositeNotice notice;
    notice.show();
    EXPECT_FALSE(notice.isCollapsed());
    EXPECT_EQ(notice.collapseButton()->property("symbolName").toString(), QStringLiteral("minus"));
    EXPECT_EQ(notice.collapseButton()->size(), QSize(16, 16));
    // Measured while the card is expanded, because the same button shows the plus after the click.
    const int minusSpan = symbolSpan(notice.collapseButton());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    ASSERT_EQ(notice.detailViews().size(), 3u);
    for (QWidget* view : notice.detailViews())
        EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(notice.message()->text(),
        QStringLiteral("The columns in this list come from a custom query applied to this chart only"));
    EXPECT_EQ(notice.message()->textFormat(), Qt::PlainText);

    QSignalSpy shown(&notice, &ExplorationCompositeNotice::showQueryRequested);
    QSignalSpy removed(&notice, &ExplorationCompositeNotice::removeQueryRequested);
    QTest::mouseClick(notice.showButton(), Qt::LeftButton);
    QTest::mouseClick(notice.removeButton(), Qt::LeftButton);
    // The buttons only ask. The card stays as it is and leaves the query to whoever listens.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(removed.count(), 1);

    QTest::mouseClick(notice.collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(notice.isCollapsed());
    EXPECT_EQ(notice.collapseButton()->property("symbolName").toString(), QStringLiteral("plus"));
    EXPECT_LT(symbolSpan(notice.collapseButton()), minusSpan) << "the plus is drawn smaller than the minus";
    for (QWidget* view : notice.detailViews())
        EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(notice.collapseButton()->isVisible()) << "the title line stays";
    // The click has also written the preference, which is what the second card below reads when it
    // is made.
    EXPECT_TRUE(QSettings().value(QLatin1String(ExplorationCompositeNotice::collapsedKey)).toBool());
    {
        ExplorationCompositeNotice another;
        EXPECT_TRUE(another.isCollapsed()) << "one preference for every chart";
    }
    notice.toggleCollapsed();
    EXPECT_FALSE(QSettings().value(QLatin1String(ExplorationCompositeNotice::collapsedKey)).toBool());

    // A value of another kind in the settings counts as expanded.
    QSettings().setValue(QLatin1String(ExplorationCompositeNotice::collapsedKey), QStringList {QStringLiteral("x")});
    // The settings hold a list of strings at this point, and a new card has to start expanded in
    // spite of it.
    EXPECT_FALSE(ExplorationCompositeNotice().isCollapsed());
    // Removed again so that later tests do not start from the value written here.
    QSettings().remove(QLatin1String(ExplorationCompositeNotice::collapsedKey));
}

// Apply of a query just run hands the run's preview to the chart as it is
// applied: no computation starts for it, first apply or an edit applied
// again, while the controller and the Columns list follow the binding.
TEST_F(QueryPaneTest, ApplyOfAPreviewedQueryRunsNothingMoreAndTheChartReadsItsRows)
{
    makePanel();
    charts::ChartViewCore core;
    ExplorationContentController controller(*pipeline.document, chart, core);
    ExplorationColumnsView view;
    const auto show = [&] {
        showExplorationColumns(view, pipeline.document.get(), *chart, controller.loading().sourceColumns(), std::nullopt);
    };
    QObject::connect(&controller.loading(), &ExplorationChartLoading::sourceColumnsChanged, &view, show);
    show();
    DynamicFrameContents& contents = DynamicFrameContents::of(*pipeline.document);
    // Stays true once a build has been seen, so it covers both cases of the loop and not just the
    // last one.
    bool buildSeen = false;
    QObject::connect(panel.get(), &ExplorationQueryPanel::applyRequested, panel.get(), [&](const QString& query) {
        // As the page carries out Apply.
        const DynamicFrameRecordPtr frame
            = applyTabChartQuery(*pipeline.document, *chart, query.toStdString(), panel->takeAppliedPreview());
        ASSERT_TRUE(frame);
        // Asked directly after applying, before the event loop could finish a short build and hide
        // that one had been started.
        buildSeen = buildSeen || contents.isBuilding(frame->id());
    });
    QSignalSpy previews(panel.get(), &ExplorationQueryPanel::previewProduced);
    const struct {
        std::string query;
        std::vector<std::string> columns;
        int64_t rows;
    } cases[] {
        {"SELECT id, name FROM " + ref() + " WHERE id <= 8", {"id", "name"}, 8},
        {"SELECT id * 2 AS twice FROM " + ref() + " WHERE id <= 5", {"twice"}, 5}, // the same record, edited
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ASSERT_NO_FATAL_FAILURE(type(c.query));
        // The spy counts over both cases, so each waits for one more than it had at the start.
        const int before = previews.count();
        panel->runQuery();
        ASSERT_TRUE(processEventsUntil([&] { return previews.count() == before + 1 && !panel->isRunningQuery(); }, timeoutMs));
        const std::shared_ptr<const DynamicFrameContent> shown = panel->pendingContent();
        ASSERT_TRUE(shown);
        panel->applyQuery();
        // The binding is there as soon as applyQuery() returns: the run has checked the text, so
        // the request and its handler ran inside the call.
        ASSERT_TRUE(chart->dynamicFrameId());
        const Uuid bound = *chart->dynamicFrameId();
        EXPECT_FALSE(buildSeen);
        drainEvents();
        // Asked a second time after the events have run, since a build could also be started by
        // something that reacts to the new binding.
        EXPECT_FALSE(contents.isBuilding(bound)) << "the query ran again";
        const DynamicFrameContent* content = contents.content(bound);
        ASSERT_TRUE(content);
        // The rows shown by the run are the ones the chart now reads, and the row count, 8 or 5 by
        // the limit on the id, is that of the query.
        EXPECT_EQ(content->preview, shown->preview);
        EXPECT_EQ(content->rowCount, c.rows);
        // Nobody filled the list by hand after Apply; it got here through the controller's signal.
        EXPECT_EQ(names(view), c.columns);
    }
    backgroundPool().waitForDone(30000);
    drainEvents();
}

// Ctrl+Enter on a text whose check already found an error runs nothing, as
// the disabled Run button says.
TEST_F(QueryPaneTest, ARunIsNotStartedWhileErrorsAreKnown)
{
    makePanel();
    const QString text = QString::fromStdString("SELEC id FROM " + ref());
    ASSERT_NO_FATAL_FAILURE(type(text.toStdString()));
    // Asks for the check directly, so the test does not depend on when the editor would ask for it
    // by itself.
    emit panel->editor()->validationRequested(text);
    ASSERT_TRUE(processEventsUntil([&] { return !panel->editor()->textView()->diagnostics().empty(); }, timeoutMs));
    EXPECT_FALSE(panel->runButton()->isEnabled());
    emit panel->editor()->queryExecutionRequested();
    // Looked at with no events run in between, so a run that had started would still be seen here.
    EXPECT_FALSE(panel->isRunningQuery());
    backgroundPool().waitForDone(30000);
    drainEvents();
}

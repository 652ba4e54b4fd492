// Installing, dispatching and mounting charts against a fake page: when a
// chart is sent, with its data or keeping the page's, and what each answer
// of the page does.

#include "FakePage.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>

namespace vorn::charts::testing {
namespace {

using chart::Chart;
using chart::DataColumn;
using chart::DataTable;

// The title is both the text item's first argument and its text, so a test can search a script for
// it to tell which chart went out. Two charts with equal values and different titles differ as
// charts while their data stays equal, which is what the keep-data tests need.
Chart chartWith(std::vector<std::optional<double>> values, std::string title = "t")
{
    Chart chart;
    chart.data = DataTable({DataColumn::numeric("v", std::move(values))});
    chart.items.emplace_back(chart::TextItem(title, chart::ItemPosition::absolute(0, 0), title, chart::Font {}));
    return chart;
}

// The opening parenthesis and quote are part of the pattern: "mountKeepingData(" has no "mount("
// in it, so a keep-data call does not pass for a full mount.
bool isMount(const QString& script) { return script.contains(QLatin1String("window.__vornCharts.mount(\"")); }
bool isKeepData(const QString& script) { return script.contains(QLatin1String("mountKeepingData(\"")); }

// The core is built on the store, so the store must be declared first. Members are destroyed in
// reverse order: the page goes first, then the core, then the store it publishes into.
struct Mounting : ::testing::Test {
    ChartDataStore store;
    ChartViewCore core {store};
    FakePage page;
    void SetUp() override { page.attach(core); }
};

TEST_F(Mounting, OnlyTheNewestChartIsMountedOnceThePageTheBridgeAndTheSizeAreThere)
{
    // With no page loaded yet, each chart replaces the one waiting before it. Nothing is queued,
    // so only "third" can be mounted later.
    core.setSpec(chartWith({1}, "first"));
    core.setSpec(chartWith({2}, "second"));
    core.setSpec(chartWith({3}, "third"));
    EXPECT_TRUE(page.calls.empty());
    // A finished navigation is not enough: the core first asks the page whether its bridge is
    // there, and the answer of true below settles that.
    core.navigationFinished(true, {});
    page.answer(true);
    EXPECT_TRUE(page.calls.empty()) << "no size yet";
    // The size is the last condition to be met, and the layout pass after it is what sends the
    // waiting chart.
    core.setSize({400, 300});
    core.layout();
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(isMount(page.calls.front().script));
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("third")));
    EXPECT_FALSE(page.calls.front().script.contains(QLatin1String("second")));
    // The script begins with a check for the page's bridge object, so a page without it can answer
    // with an error text rather than throw.
    EXPECT_TRUE(page.calls.front().script.startsWith(QLatin1String("(function() {\n    if (!window.__vornCharts")));
}

TEST_F(Mounting, EqualDataIsKeptOnThePageAndADeclinedKeepFallsBackToAFullMount)
{
    page.makeReady(core);
    core.setSpec(chartWith({1, 2}));
    page.answer(QStringLiteral("ok"));
    // Same values and another title: the chart must be drawn again, but its rows are already on
    // the page.
    core.setSpec(chartWith({1, 2}, "again"));
    ASSERT_TRUE(isKeepData(page.calls.front().script));
    // The quotes are matched with their backslashes because the chart travels as JSON inside a
    // string literal of the script.
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String(R"(\"data\":{\"columns\":[]})")));
    // The page may have lost its rows without the core knowing. The refusal is answered at once by
    // the same chart with its values, with no new setSpec.
    page.answer(QStringLiteral("error: no data to reuse"));
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(isMount(page.calls.front().script));
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String(R"(\"values\":[1,2])")));
    page.answer(QStringLiteral("ok"));

    core.setSpec(chartWith({5}));
    EXPECT_TRUE(isMount(page.calls.front().script)) << "different data goes in full";
}

TEST_F(Mounting, ArrowBytesArePublishedUnderANewTokenAndAnnouncedBeforeTheMount)
{
    page.makeReady(core);
    // The chart itself has no rows; they come as bytes, with a map that must reach the page in the
    // load call.
    core.setSpec(Chart {}, QByteArray("first"), {{"a", "b"}});
    // The token is copied out now because the next bytes are published under another one, and both
    // are compared at the end.
    const QString firstToken = core.publishedArrowPayload()->token;
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("loadArrowData(\"vorn-chart-data://data/") + firstToken));
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String(R"(\"a\":\"b\")")));
    // This "ok" only says that the load call was accepted. Whether the bytes were read comes
    // later, as an arrowData message carrying the token.
    page.answer(QStringLiteral("ok"));
    EXPECT_TRUE(page.calls.empty()) << "the mount waits for the page's report";
    core.receiveScriptMessage(QStringLiteral("arrowData"), QStringLiteral(R"({"token":"%1","ok":true})").arg(firstToken));
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(isMount(page.calls.front().script));
    page.answer(QStringLiteral("ok"));
    EXPECT_TRUE(core.rendererHoldsArrowTable());

    // A second report for the same token changes nothing.
    core.receiveScriptMessage(QStringLiteral("arrowData"), QStringLiteral(R"({"token":"%1","ok":false})").arg(firstToken));
    EXPECT_TRUE(page.calls.empty());

    // No rows and no new bytes: the page keeps its table.
    core.setSpec(Chart {});
    // A keep-data mount here also shows that the late report of failure above did not make the
    // core forget the table the page holds.
    EXPECT_TRUE(isKeepData(page.calls.front().script));
    page.answer(QStringLiteral("ok"));

    core.setSpec(Chart {}, QByteArray("second"), {});
    const QString secondToken = core.publishedArrowPayload()->token;
    EXPECT_NE(secondToken, firstToken);
    EXPECT_FALSE(store.payload(firstToken)) << "the previous bytes leave";
    // The new bytes can be read from the store as soon as setSpec returns, before the page has
    // answered anything.
    EXPECT_EQ(store.payload(secondToken), QByteArray("second"));
}

TEST_F(Mounting, ALoadThePageRefusesOrNeverReportsFailsAndTheChartIsStillMounted)
{
    QStringList logs;
    QObject::connect(&core, &ChartViewCore::rendererLog, [&](const QString& line) { logs.append(line); });
    page.makeReady(core);
    core.setSpec(Chart {}, QByteArray("bytes"), {});
    // A load refused outright is final: no arrowData report is awaited, the failure is logged and
    // the mount follows directly.
    page.answer(QStringLiteral("error: no loadArrowData"));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0], QStringLiteral("chart data failed to load \u2014 error: no loadArrowData"));
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(isMount(page.calls.front().script));
    page.answer(QStringLiteral("ok"));

    // Shortened so that the test waits about 50 ms for a report that never comes.
    core.setArrowLoadTimeoutMs(50);
    core.setSpec(Chart {}, QByteArray("more"), {});
    page.answer(QStringLiteral("ok"));
    EXPECT_TRUE(core.isDispatchInFlight());
    QElapsedTimer waited;
    waited.start();
    // The time-out needs a running event loop to fire, so events are processed in slices of up to
    // 20 ms. The 5 second limit ends the loop if it never fires, and the assertion below then
    // fails.
    while (page.calls.empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(page.calls.size(), 1u) << "the time-out frees the dispatch";
    EXPECT_TRUE(logs.last().startsWith(QStringLiteral("chart data failed to load \u2014 the page did not answer")));
}

// The owner hears when a chart goes to the page and when the page has it:
// rows fetched and read there, then mounted (a chart tab covers that wait
// with its loading card). A chart that follows a mount keeps the dispatch
// in flight; a failed encoding or a page that restarts frees it.
TEST_F(Mounting, TheOwnerHearsWhileAChartIsOnItsWayToThePage)
{
    // Every signal is recorded, and the whole list is compared each time, so a repeated true or
    // false would fail the test as much as a missing one.
    std::vector<bool> heard;
    QObject::connect(&core, &ChartViewCore::dispatchInFlightChanged, [&](bool inFlight) { heard.push_back(inFlight); });
    page.makeReady(core);
    core.setSpec(Chart {}, QByteArray("rows"), {});
    EXPECT_EQ(heard, std::vector<bool>({true})) << "the rows go first";
    page.answer(QStringLiteral("ok")); // the page fetches them
    core.receiveScriptMessage(QStringLiteral("arrowData"),
        QStringLiteral(R"({"token":"%1","ok":true})").arg(core.publishedArrowPayload()->token));
    EXPECT_EQ(heard, std::vector<bool>({true})) << "read, still on its way: the mount follows";
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(isMount(page.calls.front().script));
    // Installed while the first mount is still unanswered, so it has to wait for that answer.
    core.setSpec(chartWith({1}));
    page.answer(QStringLiteral("ok")); // the first mount answered, the next one goes at once
    // The end of the first mount and the start of the next are both heard, as false and then true.
    // An owner that reacts to each signal sees a brief false between two charts.
    EXPECT_EQ(heard, std::vector<bool>({true, false, true}));
    page.answer(QStringLiteral("ok"));
    EXPECT_EQ(heard, std::vector<bool>({true, false, true, false}));
    EXPECT_FALSE(core.isDispatchInFlight());
    Chart broken = chartWith({2});
    // JSON has no way to write NaN, so this margin makes the encoding fail.
    broken.margin.top = std::nan("");
    core.setSpec(broken);
    // The dispatch is announced before the chart is encoded, so a failure gives true and then
    // false although the page is never called.
    EXPECT_EQ(heard, std::vector<bool>({true, false, true, false, true, false})) << "an encoding failure frees it";
}

// Each mount tells the page where the legends stand; asking for rows draws
// the chart again keeping its rows, the chart on its way if there is one
// (never the one it replaces).
TEST_F(Mounting, TheLegendsLayoutGoesWithEveryMountAndAChangeDrawsAgain)
{
    page.makeReady(core);
    core.setSpec(chartWith({1}));
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("setLegendLayout('auto')")));
    page.answer(QStringLiteral("ok"));
    // No new chart is set here: the core draws the last one it sent again, and since its rows have
    // not changed they are not sent a second time.
    core.setLegendsInRows(true);
    ASSERT_EQ(page.calls.size(), 1u) << "drawn again at once";
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("setLegendLayout('rows')")));
    EXPECT_TRUE(isKeepData(page.calls.front().script)) << "with the rows it has";
    page.answer(QStringLiteral("ok"));

    core.setSpec(chartWith({2}, "newer"));
    ASSERT_EQ(page.calls.size(), 1u);
    // The mount on its way already carries 'rows', so a further one must follow its answer. It has
    // to be built from the chart in flight; taking the last one mounted would bring back the chart
    // with {1}.
    core.setLegendsInRows(false); // while the newer chart is on its way
    page.answer(QStringLiteral("ok"));
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("setLegendLayout('auto')")));
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("newer"))) << "the newer chart, not the one before";
    page.answer(QStringLiteral("ok"));
    ASSERT_TRUE(core.lastDispatchedSpec());
    EXPECT_EQ(*core.lastDispatchedSpec(), chartWith({2}, "newer"));
}

TEST_F(Mounting, AnswersDecideWhatHappensToTheChart)
{
    page.makeReady(core);
    core.setSpec(chartWith({1}));
    // An empty result with an error text stands for a script that could not be evaluated, as
    // opposed to a page that ran it and answered with an error.
    page.answer({}, QStringLiteral("ReferenceError"));
    EXPECT_TRUE(core.pendingSpec()) << "an evaluation error keeps the chart pending";
    // The chart kept pending is sent again by the next layout pass.
    core.layout();
    // This one error is not held against the chart: the core takes the bridge as gone, asks for it
    // again and mounts the same chart once the page says true.
    page.answer(QStringLiteral("error: bridge not ready"));
    EXPECT_FALSE(core.isBridgeReady());
    EXPECT_TRUE(page.calls.front().script.startsWith(QLatin1String("!!(window.__vornCharts")));
    page.answer(true);
    EXPECT_TRUE(isMount(page.calls.front().script));
    page.answer(QStringLiteral("ok"));

    QStringList logs;
    QObject::connect(&core, &ChartViewCore::rendererLog, [&](const QString& line) { logs.append(line); });
    core.setSpec(chartWith({2}));
    // Any other error text is taken as the page's verdict on this chart, so sending it again would
    // only fail again.
    page.answer(QStringLiteral("error: unreadable"));
    EXPECT_TRUE(page.calls.empty()) << "the chart is dropped";
    EXPECT_EQ(logs, QStringList {QStringLiteral("mount failed \u2014 error: unreadable")});
    EXPECT_TRUE(page.lines.contains(QStringLiteral("[ChartView] mount returned error: unreadable")));
}

TEST_F(Mounting, AChartInstalledDuringAMountFollowsItAndAResizeRemountsWithoutAnimation)
{
    page.makeReady(core);
    core.setDataChangeAnimation(chart::ChartAnimation::milliseconds(300, chart::ChartAnimation::Easing::easeInOut));
    core.setSpec(chartWith({1}));
    EXPECT_FALSE(page.calls.front().script.contains(QLatin1String("durationMs"))) << "the first mount has no animation";
    // A single call remains in the queue: the second chart is not sent while the first mount is
    // unanswered.
    core.setSpec(chartWith({2}));
    EXPECT_EQ(page.calls.size(), 1u);
    page.answer(QStringLiteral("ok"));
    ASSERT_EQ(page.calls.size(), 1u);
    // The second chart replaces one already drawn, so the 300 ms animation set above goes with it.
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String(R"(\"durationMs\":300)")));
    page.answer(QStringLiteral("ok"));

    // This is the size the page already has, so the layout pass sends nothing. Only the change of
    // width from 400 to 500 below causes a remount.
    core.setSize({400, 300});
    core.layout();
    EXPECT_TRUE(page.calls.empty());
    core.setSize({500, 300});
    core.layout();
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(isKeepData(page.calls.front().script));
    EXPECT_FALSE(page.calls.front().script.contains(QLatin1String("durationMs")));
}

TEST_F(Mounting, AChartThatCannotBeEncodedIsReportedAndFreesTheDispatch)
{
    QStringList logs;
    QObject::connect(&core, &ChartViewCore::rendererLog, [&](const QString& line) { logs.append(line); });
    page.makeReady(core);
    Chart broken = chartWith({1});
    broken.margin.top = std::nan("");
    core.setSpec(broken);
    // The failure happens before any script is run, so there is no answer to wait for, and the
    // dispatch must be freed by the core itself.
    EXPECT_TRUE(page.calls.empty());
    EXPECT_FALSE(core.isDispatchInFlight());
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs[0].startsWith(QStringLiteral("chart encoding failed \u2014 ")));
}

TEST_F(Mounting, AKilledRenderProcessReloadsAndMountsTheLastChartAgain)
{
    int reloads = 0;
    QObject::connect(&core, &ChartViewCore::reloadPageRequested, [&] { ++reloads; });
    page.makeReady(core);
    core.setSpec(chartWith({7}, "kept"));
    page.answer(QStringLiteral("ok"));
    // The core only asks for the reload. The test then plays the owner's part: the load starts,
    // finishes, and the bridge question is answered.
    core.renderProcessTerminated();
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(core.isRendererReady());
    core.pageLoadStarted();
    core.navigationFinished(true, {});
    page.answer(true);
    // Neither setSpec nor setSize was called again: the core keeps the last chart and the size
    // across the crash.
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("kept")));
}

// A chart that kills its render process every time is reloaded a few times,
// then given up on (and said so) until the user tries again.
TEST_F(Mounting, ARenderProcessThatKeepsDyingIsRestartedAFewTimesThenGivenUp)
{
    int reloads = 0;
    int gaveUp = 0;
    QObject::connect(&core, &ChartViewCore::reloadPageRequested, [&] { ++reloads; });
    QObject::connect(&core, &ChartViewCore::renderingGaveUp, [&] { ++gaveUp; });
    // The bridge question is left unanswered, so the page never becomes ready between crashes. A
    // finished navigation alone must not reset the count, or the limit would never be reached.
    const auto crashAfterReload = [&] {
        core.pageLoadStarted();
        core.navigationFinished(true, {});
        core.renderProcessTerminated();
    };
    core.renderProcessTerminated();
    // The crash above used the first restart, so the loop starts at 1. With a limit of 3, for
    // example, it adds two more and all three reloads are used, with none refused yet.
    for (int i = 1; i < ChartViewCore::restartsAllowed; ++i)
        crashAfterReload();
    EXPECT_EQ(reloads, ChartViewCore::restartsAllowed);
    EXPECT_FALSE(core.hasGivenUpRendering());

    // Registered while the page is down, so the handler waits, and giving up must release it with
    // false.
    std::vector<bool> heard;
    core.whenRendererReady([&](bool ready) { heard.push_back(ready); });
    const vorn::test::CapturedMessages logged(QByteArrayLiteral("com.vorntrevani.ChartView"));
    crashAfterReload();
    EXPECT_EQ(reloads, ChartViewCore::restartsAllowed) << "no reload after the last allowed one";
    EXPECT_EQ(gaveUp, 1);
    EXPECT_TRUE(core.hasGivenUpRendering());
    EXPECT_EQ(heard, std::vector<bool> {false}) << "those waiting hear that no chart will be drawn";
    EXPECT_TRUE(logged.messages().join(u'\n').contains(QStringLiteral("no longer reloaded")));
    core.renderProcessTerminated();
    EXPECT_EQ(reloads, ChartViewCore::restartsAllowed);
    EXPECT_EQ(gaveUp, 1) << "said once";

    // Trying again reloads, and the count starts anew.
    core.retryRendering();
    EXPECT_EQ(reloads, ChartViewCore::restartsAllowed + 1);
    EXPECT_FALSE(core.hasGivenUpRendering());
    // The reload asked for by hand does not use up a restart. With a limit of 3, the total is 3
    // before, 1 by hand and 3 more, which makes 7, and only the next crash gives up again.
    for (int i = 0; i < ChartViewCore::restartsAllowed; ++i)
        crashAfterReload();
    EXPECT_EQ(reloads, 2 * ChartViewCore::restartsAllowed + 1);
    crashAfterReload();
    EXPECT_EQ(gaveUp, 2);
}

TEST_F(Mounting, ReadinessHandlersRunOnceWithTheOutcome)
{
    std::vector<bool> heard;
    core.whenRendererReady([&](bool ready) { heard.push_back(ready); });
    // A failed load also settles those waiting. The handler is then dropped, so the later success
    // reaches only the one registered after it.
    core.navigationFinished(false, QStringLiteral("refused"));
    EXPECT_EQ(heard, std::vector<bool> {false});
    core.whenRendererReady([&](bool ready) { heard.push_back(ready); });
    page.makeReady(core);
    EXPECT_EQ(heard, (std::vector<bool> {false, true}));
    core.whenRendererReady([&](bool ready) { heard.push_back(ready); });
    EXPECT_EQ(heard.size(), 3u) << "called at once when ready";
}

TEST_F(Mounting, TheViewsBytesLeaveWithIt)
{
    QString token;
    {
        ChartViewCore view(store);
        FakePage other;
        other.attach(view);
        other.makeReady(view);
        view.setSpec(Chart {}, QByteArray("bytes"), {});
        token = view.publishedArrowPayload()->token;
        EXPECT_TRUE(store.payload(token));
    }
    EXPECT_FALSE(store.payload(token));
}

} // namespace
} // namespace vorn::charts::testing

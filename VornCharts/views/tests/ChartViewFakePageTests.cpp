// The chart view's mounting rules in real offscreen WebEngine, against a
// page that records every call and answers as the test says (fake-page/):
// what reaches the page, in which order, with which data, when the page is
// slow, refuses or lacks a function.

#include "VornCharts/Views/ChartView.h"

#include <ChartSpec/Chart/Chart.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace vorn::charts {
namespace {

// runJavaScript answers through a callback, so this turns the event loop until the answer comes.
// After 10 seconds it returns the text "<timeout>" instead, which toInt() reads as 0 and calls()
// reads as an empty list, so the caller's own check then fails.
QVariant js(QWebEnginePage* page, const QString& code)
{
    QVariant out;
    bool done = false;
    page->runJavaScript(code, [&](const QVariant& value) {
        out = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? out : QVariant(QStringLiteral("<timeout>"));
}

// One recorded call of a page function. The first argument of a mount is itself a string of JSON,
// so chart() parses a second time; with no arguments it gives an empty object.
struct Call {
    QString name;
    QJsonArray args;
    // The chart a mount carried.
    [[nodiscard]] QJsonObject chart() const { return QJsonDocument::fromJson(args.at(0).toString().toUtf8()).object(); }
    // Counts the values of the first column only. Each missing level of the JSON reads as empty,
    // so a chart sent without its data gives 0, and titled("x") gives 3.
    [[nodiscard]] int rows() const
    {
        const QJsonArray columns = chart().value(QStringLiteral("data")).toObject().value(QStringLiteral("columns")).toArray();
        return columns.isEmpty() ? 0 : int(columns.at(0).toObject().value(QStringLiteral("values")).toArray().size());
    }
    // The text of the first item of type "text", which is where titled() puts its title. The tests
    // tell one chart from another by it.
    [[nodiscard]] QString title() const
    {
        for (const auto item : chart().value(QStringLiteral("items")).toArray())
            if (item.toObject().value(QStringLiteral("type")) == QStringLiteral("text"))
                return item.toObject().value(QStringLiteral("text")).toString();
        return {};
    }
};

// Two calls with the same values make charts with equal data, whatever their titles; the tests of
// kept data rest on that. Empty values leave the chart's data unset, as a chart needs whose table
// comes as Arrow bytes or is already on the page.
chart::Chart titled(const std::string& title, std::vector<std::optional<double>> values = {1, 2, 3})
{
    chart::Chart chart;
    if (!values.empty())
        chart.data = chart::DataTable({chart::DataColumn::numeric("v", std::move(values))});
    chart.items.emplace_back(chart::TextItem("title", chart::ItemPosition::absolute(4, 4), title, chart::Font {}));
    return chart;
}

// A test calls make(), then mostly waitReady(), installs charts through the core, waits with
// settled() and reads back what the page recorded. The page's answers can be changed in between
// through window.__fake and window.__vornCharts.
struct FakePageView : ::testing::Test {
    std::unique_ptr<ChartView> view;
    QStringList logs;

    static void SetUpTestSuite()
    {
        // Every view loads the fake page itself: nothing comes from the pool.
        setChartPageResourcePrefix(QStringLiteral(":/fake-chart-page"));
        // The prefix is read at each request, so it does not change a page that has already
        // loaded. Pages pooled by earlier tests are dropped for that reason, and a limit of 0
        // keeps later ones from being retained.
        chartPagePool().clear();
        chartPagePool().setMaxRetained(0);
    }
    static void TearDownTestSuite()
    {
        // The prefix and the pool belong to the whole process: without this, suites that run later
        // would load the fake page too.
        setChartPageResourcePrefix(QStringLiteral(":/vorn-chart-page"));
        chartPagePool().setMaxRetained(ChartPagePool::mostRetainedPages);
    }

    void make(QSize size = {400, 300})
    {
        view = std::make_unique<ChartView>();
        view->resize(size);
        view->show();
        QObject::connect(&view->core(), &ChartViewCore::rendererLog, [this](const QString& line) { logs.append(line); });
    }
    // A failed ASSERT returns from the function it stands in, so this has to return void, and the
    // test that called it goes on to its next line.
    void waitReady() { ASSERT_TRUE(QTest::qWaitFor([&] { return view->core().isRendererReady(); }, 60000)) << "the fake page never became ready"; }
    // A snapshot of the page's record, in the order the calls were made; an empty name takes them
    // all. The list crosses as one JSON string, so numbers in args compare as JSON numbers.
    std::vector<Call> calls(const QString& only = {})
    {
        std::vector<Call> out;
        const QJsonArray all = QJsonDocument::fromJson(js(view->page(), QStringLiteral("JSON.stringify(window.__fake.calls)")).toString().toUtf8()).array();
        for (const auto value : all) {
            const QJsonObject call = value.toObject();
            if (only.isEmpty() || call.value(QStringLiteral("name")).toString() == only)
                out.push_back({call.value(QStringLiteral("name")).toString(), call.value(QStringLiteral("args")).toArray()});
        }
        return out;
    }
    // Both kinds of mount in one list, so that a test can count mounts and see from the name
    // whether the data was sent or kept.
    std::vector<Call> mounts()
    {
        std::vector<Call> out;
        for (const Call& call : calls())
            if (call.name == QLatin1String("mount") || call.name == QLatin1String("mountKeepingData"))
                out.push_back(call);
        return out;
    }
    // Both conditions count: a chart installed while another is being mounted waits as the pending
    // one, so a finished dispatch alone does not mean the last chart has reached the page.
    bool settled() { return QTest::qWaitFor([&] { return !view->core().isDispatchInFlight() && !view->core().pendingSpec(); }, 10000); }
    // Returns once the script has run or the wait has ended, so a chart installed on the next line
    // meets the changed page.
    void page(const QString& script) { js(view->page(), script); }
};

TEST_F(FakePageView, OnlyTheNewestOfThreeEarlyChartsIsMountedOnceThePageIsThere)
{
    make();
    // No event loop runs between these three calls, so the page cannot become ready before the
    // last of them.
    view->core().setSpec(titled("one"));
    view->core().setSpec(titled("two"));
    view->core().setSpec(titled("three"));
    waitReady();
    ASSERT_TRUE(settled());
    const auto mounted = mounts();
    ASSERT_EQ(mounted.size(), 1u);
    EXPECT_EQ(mounted[0].name, QStringLiteral("mount"));
    EXPECT_EQ(mounted[0].title(), QStringLiteral("three"));
    EXPECT_EQ(mounted[0].args.at(1).toString(), QStringLiteral("chart-host"));
    EXPECT_EQ(mounted[0].rows(), 3) << "small tables travel in the chart";
}

TEST_F(FakePageView, AViewWithoutASizeMountsNothingUntilItHasOne)
{
    make({0, 0});
    waitReady();
    view->core().setSpec(titled("waits"));
    // That nothing happens can only be shown by giving it time to happen; a mount sent in spite of
    // the missing size would be recorded by then.
    QTest::qWait(300);
    EXPECT_TRUE(mounts().empty());
    view->resize(300, 200);
    // No chart is installed again here: the resize alone has to bring out the one that waited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mounts().empty(); }, 5000));
    EXPECT_EQ(mounts().back().title(), QStringLiteral("waits"));
}

TEST_F(FakePageView, EqualDataStaysOnThePageAndAPageThatCannotKeepItGetsItAgain)
{
    make();
    waitReady();
    view->core().setSpec(titled("first"));
    ASSERT_TRUE(settled());
    view->core().setSpec(titled("same data, new title"));
    ASSERT_TRUE(settled());
    auto mounted = mounts();
    ASSERT_EQ(mounted.size(), 2u);
    EXPECT_EQ(mounted[1].name, QStringLiteral("mountKeepingData"));
    EXPECT_EQ(mounted[1].rows(), 0) << "the kept data is not sent again";
    EXPECT_EQ(mounted[1].title(), QStringLiteral("same data, new title")) << "the whole chart is";

    // {4, 5} differs from the {1, 2, 3} the page holds, so the chart goes with its data again.
    view->core().setSpec(titled("new data", {4, 5}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(mounts().back().name, QStringLiteral("mount"));
    EXPECT_EQ(mounts().back().rows(), 2);

    // A page without mountKeepingData answers "error: no data to reuse": the
    // same chart then goes as a full mount.
    page(QStringLiteral("delete window.__vornCharts.mountKeepingData"));
    // The values equal those on the page, so keeping them is tried first. The deleted function
    // records nothing, and the last call in the list is the full mount that followed, with its 2
    // rows.
    view->core().setSpec(titled("kept again", {4, 5}));
    ASSERT_TRUE(settled());
    mounted = mounts();
    EXPECT_EQ(mounted.back().name, QStringLiteral("mount"));
    EXPECT_EQ(mounted.back().title(), QStringLiteral("kept again"));
    EXPECT_EQ(mounted.back().rows(), 2);
    // Falling back to a full mount is ordinary work and must not show up as an error in the log.
    EXPECT_TRUE(logs.isEmpty()) << logs.join('\n').toStdString();
}

TEST_F(FakePageView, ArrowBytesAreFetchedBeforeTheMountAndThenKept)
{
    make();
    waitReady();
    const QByteArray bytes(100000, 'a');
    // The chart has no rows of its own; its table is the bytes. The map in the third argument
    // reaches the page as JSON text, checked below as the third argument of loadArrowData.
    view->core().setSpec(titled("arrow", {}), bytes, {{"a", "b"}});
    ASSERT_TRUE(settled());
    const auto loads = calls(QStringLiteral("loadArrowData"));
    ASSERT_EQ(loads.size(), 1u);
    const auto payload = view->core().publishedArrowPayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(loads[0].args.at(0).toString(), payload->url.toString());
    EXPECT_EQ(loads[0].args.at(1).toString(), payload->token);
    EXPECT_EQ(loads[0].args.at(2).toString(), QStringLiteral("{\"a\":\"b\"}"));
    EXPECT_EQ(js(view->page(), QStringLiteral("window.__fake.lastArrowBytes")).toInt(), bytes.size()) << "the page got the bytes";
    ASSERT_EQ(mounts().size(), 1u);
    // The table stays out of the chart's text: 0 rows here, though the page has fetched 100000
    // bytes.
    EXPECT_EQ(mounts()[0].rows(), 0);
    EXPECT_TRUE(view->core().rendererHoldsArrowTable());

    // Another chart without rows or bytes keeps the table on the page.
    view->core().setSpec(titled("restyled", {}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(mounts().back().name, QStringLiteral("mountKeepingData"));

    // New bytes take a new token; the old one's bytes are gone.
    const QString oldToken = payload->token;
    view->core().setSpec(titled("again", {}), QByteArray(10, 'b'), {});
    ASSERT_TRUE(settled());
    EXPECT_NE(view->core().publishedArrowPayload()->token, oldToken);
    // The scheme handler looks payloads up in this same store, so a request for the old address
    // would now end in UrlNotFound.
    EXPECT_FALSE(ChartDataStore::shared().payload(oldToken));

    // A report for a token nobody announced changes nothing.
    page(QStringLiteral("window.__fake.post('arrowData', {token: 'tnobody', ok: false, error: 'x'})"));
    // Time for the posted message to arrive, since the check that follows is that it had no
    // effect.
    QTest::qWait(200);
    EXPECT_TRUE(logs.isEmpty()) << logs.join('\n').toStdString();
}

TEST_F(FakePageView, ALoadThePageRefusesOrNeverReportsFailsAndTheChartIsStillMounted)
{
    make();
    waitReady();
    page(QStringLiteral("delete window.__vornCharts.loadArrowData"));
    view->core().setSpec(titled("refused", {}), QByteArray(10, 'x'), {});
    ASSERT_TRUE(settled());
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_EQ(logs.front(), QStringLiteral("chart data failed to load \u2014 error: no loadArrowData"));
    EXPECT_EQ(mounts().back().title(), QStringLiteral("refused"));

    // A page that never reports frees the dispatch after the time limit.
    logs.clear();
    // Has to stay well below the 10 seconds that settled() waits, or the test would give up before
    // the view does.
    view->core().setArrowLoadTimeoutMs(500);
    page(QStringLiteral("window.__vornCharts.loadArrowData = function(){ window.__fake.calls.push({name:'loadArrowData', args:[]}); return 'ok'; }"));
    view->core().setSpec(titled("silent", {}), QByteArray(10, 'y'), {});
    ASSERT_TRUE(settled());
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_TRUE(logs.front().startsWith(QStringLiteral("chart data failed to load \u2014 the page did not answer")));
    EXPECT_EQ(mounts().back().title(), QStringLiteral("silent"));
}

TEST_F(FakePageView, AChartInstalledDuringAMountFollowsItAndAResizeRemountsWithoutAnimation)
{
    make();
    waitReady();
    view->core().setDataChangeAnimation(chart::ChartAnimation::milliseconds(300, chart::ChartAnimation::Easing::easeInOut));
    view->core().setSpec(titled("first"));
    // Installed before the event loop turns, while the first chart's mount is still unanswered.
    // The page was ready for the first, so both are mounted, unlike charts installed before the
    // page is there, of which only the last is.
    view->core().setSpec(titled("second", {9}));
    ASSERT_TRUE(settled());
    auto mounted = mounts();
    ASSERT_EQ(mounted.size(), 2u);
    EXPECT_EQ(mounted[0].title(), QStringLiteral("first"));
    // isNull() is false for a missing key, so this also holds that the chart carries "animation"
    // as an explicit null.
    EXPECT_TRUE(mounted[0].chart().value(QStringLiteral("animation")).isNull()) << "a view's first mount is not animated";
    EXPECT_EQ(mounted[1].title(), QStringLiteral("second"));
    EXPECT_EQ(mounted[1].chart().value(QStringLiteral("animation")).toObject().value(QStringLiteral("durationMs")).toInt(), 300)
        << "a new table after a mount moves with the data-change animation";

    // Only the width changes, from 400 to 500. The chart is laid out again from the data on the
    // page, and the 300 ms data-change animation stays out of it.
    view->resize(500, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mounts().size() == 3; }, 5000));
    EXPECT_EQ(mounts()[2].name, QStringLiteral("mountKeepingData"));
    EXPECT_TRUE(mounts()[2].chart().value(QStringLiteral("animation")).isNull());
    view->resize(500, 300);
    QTest::qWait(300);
    EXPECT_EQ(mounts().size(), 3u) << "the same size mounts nothing";
}

TEST_F(FakePageView, TheBridgeNotReadyKeepsTheChartAndReadinessHandlersHearOnce)
{
    make();
    std::vector<bool> heard;
    view->core().whenRendererReady([&](bool ready) { heard.push_back(ready); });
    waitReady();
    EXPECT_EQ(heard, std::vector<bool> {true});
    view->core().whenRendererReady([&](bool ready) { heard.push_back(ready); });
    // Checked without turning the event loop: a handler added after readiness is called inside
    // whenRendererReady itself.
    EXPECT_EQ(heard, (std::vector<bool> {true, true})) << "once ready, at once";

    page(QStringLiteral("window.__fake.answers.mount = 'error: bridge not ready'"));
    view->core().setSpec(titled("held", {7}));
    // The page records a mount even when it answers with an error, so this shows that the refused
    // attempt was made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mounts().size() >= 1; }, 5000));
    QTest::qWait(200);
    // The refusal is lifted before bridgeReady is posted; in the other order the new attempt could
    // meet the old answer.
    page(QStringLiteral("delete window.__fake.answers.mount; window.__fake.post('bridgeReady')"));
    // Waiting for a mount would prove nothing, as the refused one is already in the list. This
    // view has had no chart accepted yet, so a value here means the held one went through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->core().lastDispatchedSpec().has_value(); }, 5000));
    EXPECT_EQ(mounts().back().title(), QStringLiteral("held"));

    // Any other refusal reaches the log and drops the chart.
    page(QStringLiteral("window.__fake.answers.mount = 'error: the page broke'"));
    view->core().setSpec(titled("dropped", {8}));
    // A dropped chart is no longer pending, so the view settles even though the mount failed.
    ASSERT_TRUE(settled());
    EXPECT_TRUE(logs.contains(QStringLiteral("mount failed \u2014 error: the page broke"))) << logs.join('\n').toStdString();
}

// A right-click outside the view's cached selection asks the page what lies
// there; a range the page holds opens its menu, highlighted while it is
// open, and that on-the-spot selection is cleared once the menu has closed.
TEST_F(FakePageView, ARightClickOnARangeThePageHoldsOpensItsMenuAndClearsItAfter)
{
    make();
    waitReady();
    // The range spans 50 to 150 across and 0 to 300 down, so the click at (100, 100) lies inside
    // it. Its interactionId, "brush", is what clearInteraction must name later.
    page(QStringLiteral(R"(window.__fake.answers.selectAtPoint = JSON.stringify({type: 'range', interactionId: 'brush', )"
                        R"(phase: 'commit', x0: 1, x1: 2, count: 1, pixelMinX: 50, pixelMaxX: 150, pixelMinY: 0, pixelMaxY: 300}))"));
    QMenu* shown = nullptr;
    QObject::connect(view.get(), &ChartView::rangeMenuShown, [&](QMenu* menu) { shown = menu; });
    // The web view passes its input to a child widget, its focus proxy; a mouse event sent to the
    // view itself would not reach the page.
    QWidget* input = view->webView()->focusProxy();
    ASSERT_TRUE(input);
    QTest::mousePress(input, Qt::RightButton, {}, QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown != nullptr; }, 5000)) << "the range menu opened";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isVisible(); }, 5000));
    EXPECT_EQ(calls(QStringLiteral("selectAtPoint")).front().args, (QJsonArray {100.0, 100.0}));
    EXPECT_FALSE(calls(QStringLiteral("highlightSelection")).empty()) << "the range is highlighted while its menu is open";
    EXPECT_TRUE(calls(QStringLiteral("clearInteraction")).empty());
    shown->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls(QStringLiteral("clearInteraction")).empty(); }, 5000)) << "the range stayed";
    EXPECT_EQ(calls(QStringLiteral("clearInteraction")).front().args, (QJsonArray {QStringLiteral("brush")}));
    const auto all = calls();
    const auto at = [&](const char* name) {
        // The position of the first call of that name. A name that was never called gives the size
        // of the list, so a missing clearSelectionHighlight fails the comparison below instead of
        // passing it.
        return std::find_if(all.begin(), all.end(), [&](const Call& call) { return call.name == QLatin1String(name); }) - all.begin();
    };
    EXPECT_LT(at("clearSelectionHighlight"), at("clearInteraction")) << "the highlight goes first, then the selection";
}

// A chart whose render process dies every time is reloaded a few times, then
// its place says so and offers another try, which draws it again.
TEST_F(FakePageView, ARenderProcessThatKeepsDyingEndsInANoticeWithTryAgain)
{
    make();
    waitReady();
    view->core().setSpec(titled("kept"));
    ASSERT_TRUE(settled());
    // The signal is emitted by hand, with no event loop between, so no reload finishes in the
    // meantime and the deaths count as following one another. The one after the loop is the first
    // beyond the allowance.
    for (int i = 0; i < ChartViewCore::restartsAllowed; ++i) {
        emit view->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
        EXPECT_FALSE(view->renderFailureNotice()) << "restart " << i + 1 << " is allowed";
    }
    emit view->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
    QWidget* notice = view->renderFailureNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    // The notice's geometry is in the view's coordinates, so equality with rect() means it starts
    // at the corner and leaves no edge uncovered.
    EXPECT_EQ(notice->geometry(), view->rect()) << "it stands over the whole chart";
    EXPECT_FALSE(view->webView()->isVisible());
    auto* text = notice->findChild<QLabel*>(QStringLiteral("ChartRenderFailedText"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), ChartView::renderFailedText());
    auto* retry = notice->findChild<QPushButton*>(QStringLiteral("ChartRenderRetryButton"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->text(), QStringLiteral("Try Again"));
    EXPECT_GE(retry->width(), retry->sizeHint().width());
    EXPECT_TRUE(retry->focusPolicy() & Qt::TabFocus) << "reached by the keyboard";
    // save() makes no folders, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    view->grab().save(QStringLiteral(VORN_SCREENSHOTS "/chart-render-failed.png"));

    QTest::mouseClick(retry, Qt::LeftButton);
    // Both changes are expected from the click itself, before any event loop turns and before the
    // page is back.
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(view->webView()->isVisible());
    waitReady();
    // Loading a page gives it a new window object, so the calls recorded before are gone with the
    // old one, and "kept" has to be mounted anew to be found.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto mounted = mounts();
        return !mounted.empty() && mounted.back().title() == QStringLiteral("kept");
    }, 10000)) << "the chart is drawn again";
}

// A chart page that does not load leaves the view with no chart; the user
// is told so in its place, and not shown the web engine's error page.
TEST(ChartPageFailure, AViewWhosePageDidNotLoadSaysSoInItsPlace)
{
    // Under this prefix the scheme handler finds no chart.html to open and fails the request with
    // UrlNotFound, which is the failed load the test needs.
    setChartPageResourcePrefix(QStringLiteral(":/no-such-chart-page"));
    chartPagePool().clear();
    chartPagePool().setMaxRetained(0);
    ChartView view;
    view.resize(480, 300);
    view.show();
    std::vector<bool> heard;
    view.core().whenRendererReady([&](bool ready) { heard.push_back(ready); });
    const bool failed = QTest::qWaitFor([&] { return view.pageFailureNotice() && view.pageFailureNotice()->isVisible(); }, 30000);
    // Put back before the ASSERT, which returns at once when it fails and would leave the wrong
    // prefix and an empty pool to the tests that follow.
    setChartPageResourcePrefix(QStringLiteral(":/vorn-chart-page"));
    chartPagePool().setMaxRetained(ChartPagePool::mostRetainedPages);
    ASSERT_TRUE(failed) << "the view stayed blank";
    QLabel* notice = view.pageFailureNotice();
    EXPECT_EQ(notice->geometry(), view.rect()) << "it stands over the whole chart";
    EXPECT_LE(notice->heightForWidth(notice->width()), view.height()) << "the whole text fits";
    EXPECT_EQ(notice->text(), ChartView::pageFailedText());
    EXPECT_FALSE(view.webView()->isVisible()) << "no error page of the web engine";
    // Exactly one entry, false: a handler registered before the load ends is told of the failure
    // once, not left waiting.
    EXPECT_EQ(heard, std::vector<bool> {false}) << "those waiting for the page hear that it failed";
    // What is painted there is the text: a grab of the view differs from one
    // of an empty label the same size.
    QLabel blank;
    // The same size and text colour role as the notice, since images of different sizes would be
    // unequal even with nothing painted.
    blank.resize(view.size());
    blank.setForegroundRole(QPalette::PlaceholderText);
    const QImage seen = view.grab().toImage();
    // Both are brought to one format without alpha, so that only visible pixels can make the
    // difference.
    EXPECT_NE(seen.convertToFormat(QImage::Format_RGB32), blank.grab().toImage().convertToFormat(QImage::Format_RGB32));
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    seen.save(QStringLiteral(VORN_SCREENSHOTS "/chart-page-failed.png"));
    // A small card's chart says it in a few words.
    view.resize(200, 80);
    // The view is visible, so the resize takes effect at once and the shorter text can be checked
    // without waiting. At 200 by 80 it also has to fit the height when wrapped.
    EXPECT_EQ(notice->text(), QStringLiteral("The chart's page did not load."));
    EXPECT_LE(notice->heightForWidth(notice->width()), view.height());
}

} // namespace
} // namespace vorn::charts

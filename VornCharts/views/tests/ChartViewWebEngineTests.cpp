// The chart view in real offscreen Qt WebEngine with our page: the every-item
// chart in all five themes, the data summary, snapshots, the attacks the
// page refuses, a render process killed by its pid, and the web engine's
// graphics context made for the first chart rather than at the start.

#include "WebEngineTestMain.h"

#include "VornCharts/Views/ChartView.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Items/ImageItem.h>
#include <ChartSpec/Themes/ChartThemes.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QOpenGLContext>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace vorn::charts {
namespace {

// Turns the asynchronous answer of runJavaScript into a return value: the callback fills out and
// sets done, while qWaitFor keeps the event loop running so that the callback can arrive. An
// answer that takes longer than ten seconds is replaced by the text "<timeout>", which then shows
// in the failed comparison.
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

// Reads the file anew at each call, so a caller may change its chart (the theme loop restyles the
// items) without the next caller seeing it.
chart::Chart completeChart()
{
    std::ifstream file(VORN_COMPLETE_CHART);
    std::stringstream text;
    text << file.rdbuf();
    return chart::Chart::fromMigratingJson(text.str());
}

// Looks at every second pixel of every second row, a quarter of the picture, so a count of 200
// stands for roughly 800 coloured pixels. White, black and grey add nothing, which tells drawn
// colour from an empty white page or plain text.
int colouredPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // The distance of red or blue from green decides: (200, 200, 200) has none and is
            // skipped, (102, 144, 207) is 42 and 63 away and counts. Fully transparent pixels are
            // left out whatever their colour.
            if (c.alpha() > 0 && (std::abs(c.red() - c.green()) > 30 || std::abs(c.blue() - c.green()) > 30))
                ++count;
        }
    return count;
}

// The sum of the brightness steps between neighbouring pixels: a picture
// drawn at its size has steep steps at its edges, one scaled up smooth ones.
double sharpness(const QImage& image)
{
    // One byte per pixel, so that row[x] below is the brightness itself.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 1; x < grey.width(); ++x) {
            const int step = std::abs(int(row[x]) - int(row[x - 1]));
            // Squared, because the plain sum cannot tell an edge from a ramp: a rise from 0 to 200
            // in one step adds 40000, the same rise in four steps of 50 adds 10000, while
            // unsquared both would add 200.
            sum += double(step) * step;
        }
    }
    return sum;
}

// Gives each test a shown view whose page is ready. The signals of its core fill logs and renders
// for the whole length of a test; neither is cleared between charts.
struct ChartViewInWebEngine : ::testing::Test {
    std::unique_ptr<ChartView> view;
    QStringList logs;
    int renders = 0;
    void SetUp() override
    {
        view = std::make_unique<ChartView>();
        view->resize(640, 400);
        view->show();
        QObject::connect(&view->core(), &ChartViewCore::rendererLog, [this](const QString& line) { logs.append(line); });
        QObject::connect(&view->core(), &ChartViewCore::renderCompleted, [this] { ++renders; });
        // The connections above are made before this wait, because the wait runs the event loop in
        // which the page loads and may already log. A fatal failure here keeps GoogleTest from
        // running the test's body.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->core().isRendererReady(); }, 60000)) << "the page never became ready";
    }
    // Hands the chart to the core and returns true once a render newer than the call has completed
    // and no dispatch is left in flight; false after ten seconds.
    bool mountAndWait(const chart::Chart& chart)
    {
        // Taken before setSpec: the comparison then accepts a render that completes at once and
        // does not mistake an earlier chart's render for this one.
        const int before = renders;
        view->core().setSpec(chart);
        return QTest::qWaitFor([&] { return renders > before && !view->core().isDispatchInFlight(); }, 10000);
    }
    // Makes the directory first, since QImage::save does not create one. The pictures are for
    // looking at; no check reads them back.
    void save(const QImage& image, const QString& name)
    {
        QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
        image.save(QStringLiteral(VORN_SCREENSHOTS) + QLatin1Char('/') + name);
    }
};

TEST_F(ChartViewInWebEngine, TheEveryItemChartRendersInAllFiveThemesAndReportsItsData)
{
    // Stays empty until the first summary arrives and afterwards holds the latest one, which is
    // the one checked after the loop.
    std::optional<ChartDataSummary> summary;
    QObject::connect(&view->core(), &ChartViewCore::didReceiveDataSummary, [&](const ChartDataSummary& s) { summary = s; });
    for (const auto& provider : chart::ChartThemeRegistry::all()) {
        const chart::ChartTheme theme = provider.theme();
        // A fresh copy for each theme, so that no theme is applied to items another theme has
        // already changed.
        chart::Chart themed = completeChart();
        // A theme without a background of its own gets white, so the previous theme's background
        // cannot remain in this chart.
        themed.background = theme.background ? theme.background : chart::Color::srgb(1, 1, 1);
        for (auto& item : themed.items)
            item = theme.themedItem(item);
        ASSERT_TRUE(mountAndWait(themed)) << std::string(provider.themeId);
        EXPECT_TRUE(logs.filter(QStringLiteral("failed")).isEmpty()) << logs.join('\n').toStdString();
        EXPECT_EQ(js(view->page(), QStringLiteral("document.querySelectorAll('svg.layer').length")).toInt(), int(themed.items.size()))
            << "one layer per visible item";
        QImage image;
        // The grab is assigned inside the condition, so image ends up holding the picture that
        // passed and that very picture is saved. It is polled because the page's report of a
        // render and the widget's visible picture are separate things.
        EXPECT_TRUE(QTest::qWaitFor([&] { return colouredPixels(image = view->webView()->grab().toImage()) > 200; }, 10000));
        // The length is passed along with the pointer, so the id need not end in a null character.
        save(image, QStringLiteral("chart-theme-%1.png").arg(QString::fromUtf8(provider.themeId.data(), int(provider.themeId.size()))));
    }
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->rowCount, 3);
    EXPECT_EQ(summary->column("region")->categoryCount, 2);

    // The snapshot is asked for by width alone: 2560 is twice the view's 1280, so the height has
    // to come out as twice 720, which is 1440.
    view->resize(1280, 720);
    ASSERT_TRUE(mountAndWait(completeChart()));
    QImage snapshot;
    bool taken = false;
    view->takeSnapshot(2560, [&](QImage image) {
        snapshot = std::move(image);
        taken = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken; }, 15000));
    EXPECT_EQ(snapshot.size(), QSize(2560, 1440));
    save(snapshot, QStringLiteral("chart-snapshot-2x.png"));
    // Drawn at that resolution, not a picture of the view made larger: its
    // edges are sharper than the view's own picture scaled up.
    const QImage upscaled = view->webView()->grab().toImage().scaled(snapshot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Smooth scaling to double size spreads an edge over more pixels: one step of 200 (40000)
    // becomes about two of 100 (20000 together). A snapshot that was merely enlarged would score
    // about the same as upscaled, so a factor of 1.3 separates the two cases.
    EXPECT_GT(sharpness(snapshot), 1.3 * sharpness(upscaled));
    EXPECT_EQ(view->webView()->size(), QSize(1280, 720)) << "the view is back at its size";
}

// The process starts without the web engine's shared graphics context (the
// OpenGL driver it loads costs the first window its time); the first chart
// makes it, where the platform can, and draws.
TEST_F(ChartViewInWebEngine, TheSharedGraphicsContextIsMadeForTheFirstChartNotAtTheStart)
{
    EXPECT_FALSE(test::graphicsContextMadeWithTheApplication()) << "the web engine made its context with the application";
    ASSERT_TRUE(mountAndWait(completeChart()));
    QImage image;
    EXPECT_TRUE(QTest::qWaitFor([&] { return colouredPixels(image = view->webView()->grab().toImage()) > 200; }, 10000));
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    // The context object must exist even where the platform has no OpenGL; whether it is usable is
    // the next question.
    ASSERT_NE(shared, nullptr);
    QOpenGLContext probe;
    // The probe finds out what this machine can do. Without OpenGL both sides are false and the
    // test still holds; with it both must be true.
    EXPECT_EQ(shared->isValid(), probe.create()) << "made as any context of this platform is";
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) << "the web views' widgets share it";
    EXPECT_EQ(test::lateAttributeWarnings(), QStringList()) << "set before the application, as Qt asks";
}

TEST_F(ChartViewInWebEngine, ThePageRefusesScriptNavigationWindowsAndForeignRequests)
{
    // The item's text is markup that would set window.pwned if the page inserted it as HTML, once
    // through the failing image and once through the script.
    chart::Chart chart;
    chart.items.emplace_back(chart::TextItem("evil", chart::ItemPosition::absolute(10, 10),
        "<img src=x onerror=\"window.pwned=1\"><script>window.pwned=1</script>", chart::Font {}));
    ASSERT_TRUE(mountAndWait(chart));
    QWebEnginePage* page = view->page();
    // Asking for typeof gives a text to compare, where the undefined value itself would come back
    // as an empty QVariant.
    EXPECT_EQ(js(page, QStringLiteral("typeof window.pwned")).toString(), QStringLiteral("undefined"));
    EXPECT_EQ(js(page, QStringLiteral("document.querySelectorAll('script').length")).toInt(), 2) << "only our two scripts";
    // The tag has to be found in the text's content: it was drawn as characters, neither run nor
    // stripped.
    EXPECT_TRUE(js(page, QStringLiteral("document.querySelector('text').textContent")).toString().contains(QLatin1String("<script>")));

    // The result is kept on window so that the next call, a separate script, can look at it.
    js(page, QStringLiteral("window.__opened = window.open('https://example.com/')"));
    QTest::qWait(300);
    // Answers 'null' when there is no window, 'blocked' when reading its address throws, and
    // otherwise the address.
    const QString opened = js(page, QStringLiteral("(function(){var w=window.__opened;if(!w)return 'null';try{return String(w.location.href)}catch(e){return 'blocked'}})()")).toString();
    EXPECT_FALSE(opened.contains(QLatin1String("example.com"))) << opened.toStdString();
    js(page, QStringLiteral("location.href = 'https://example.com/'"));
    // No signal is awaited for a navigation that does not happen, so a fixed pause lets one begin
    // before the url is compared.
    QTest::qWait(300);
    EXPECT_EQ(page->url(), chartPageUrl());

    // An XHR to the network, and eval itself, fail on the page.
    js(page, QStringLiteral("window.__probe='wait'; var r=new XMLHttpRequest(); r.open('GET','https://example.com/'); "
                            "r.onload=function(){window.__probe='loaded'}; r.onerror=function(){window.__probe='refused'}; r.send();"));
    // The request ends later than the script that sends it; either handler replaces 'wait', and
    // the check after this tells which one ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(page, QStringLiteral("window.__probe")).toString() != QLatin1String("wait"); }, 5000));
    EXPECT_EQ(js(page, QStringLiteral("window.__probe")).toString(), QStringLiteral("refused"));
    EXPECT_EQ(js(page, QStringLiteral("(function(){try{eval('1');return 'ran'}catch(e){return 'blocked'}})()")).toString(),
        QStringLiteral("blocked"));

    // Another origin reaching the data scheme gets nothing, even with the
    // token: a page of another site in a profile that serves our schemes.
    view->core().setSpec(chart::Chart {}, QByteArray("secret"), {});
    // The address exists only once the core has published the bytes. They need not be valid Arrow
    // data, because the checks are about who may fetch them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->core().publishedArrowPayload().has_value(); }, 5000));
    const QString url = view->core().publishedArrowPayload()->url.toString();
    {
        // The profile is declared before the page that uses it, so at the end of this block the
        // page is destroyed first, as Qt requires.
        QWebEngineProfile otherProfile;
        // Built on the shared stores rather than on empty ones, so a refusal is not simply the
        // result of a store with nothing in it.
        ChartSchemeHandler handler(ChartDataStore::shared(), ChartAssetStore::shared());
        otherProfile.installUrlSchemeHandler(chartDataScheme, &handler);
        QWebEnginePage foreign(&otherProfile);
        bool loaded = false;
        QObject::connect(&foreign, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        // The base URL gives the page the origin of that other site without any request to the
        // network.
        foreign.setHtml(QStringLiteral("<p>other</p>"), QUrl(QStringLiteral("https://evil.example/")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 10000));
        js(&foreign, QStringLiteral("window.__probe='wait'; var r=new XMLHttpRequest(); r.open('GET','%1'); "
                                    "r.onload=function(){window.__probe='loaded:'+r.status}; r.onerror=function(){window.__probe='refused'}; r.send();")
                         .arg(url));
        EXPECT_TRUE(QTest::qWaitFor([&] { return js(&foreign, QStringLiteral("window.__probe")).toString() != QLatin1String("wait"); }, 5000));
        EXPECT_EQ(js(&foreign, QStringLiteral("String(window.__probe)")).toString(), QStringLiteral("refused"));
    }
    // The page's own request for its data is served.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->core().isDispatchInFlight(); }, 10000));
    // Either outcome shows that the bytes arrived or were tried: the renderer holds a table, or it
    // logged exactly one failure to load them.
    EXPECT_TRUE(view->core().rendererHoldsArrowTable() || logs.filter(QStringLiteral("failed to load")).size() == 1)
        << "the page fetched its own bytes (which are no Arrow stream here)";

    // Assets: an HTML file is no image and is refused; an SVG with script is
    // shown as a picture, and its script never runs.
    const QUuid owner = QUuid::createUuid();
    // The first asset is refused with its honest type. The second is HTML under an image type, so
    // the declared type alone must not be enough to get in.
    EXPECT_NE(ChartAssetStore::shared().registerAsset("<html><script>parent.pwned=1</script></html>", QStringLiteral("text/html"),
                  QStringLiteral("page"), owner),
        ChartAssetStore::Refusal::none);
    EXPECT_NE(ChartAssetStore::shared().registerAsset("<html><body>x</body></html>", QStringLiteral("image/svg+xml"),
                  QStringLiteral("disguised"), owner),
        ChartAssetStore::Refusal::none);
    ASSERT_EQ(ChartAssetStore::shared().registerAsset(
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" onload=\"top.pwned=1\">"
                  "<script>top.pwned=1</script><rect width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>",
                  QStringLiteral("image/svg+xml"), QStringLiteral("scripted"), owner),
        ChartAssetStore::Refusal::none);
    // The item refers to the asset by the name it was registered under, "scripted", so the
    // registration has to come first.
    chart::Chart pictured;
    pictured.items.emplace_back(chart::ImageItem("picture", chart::ItemPosition::absolute(200, 100), "scripted", 100, 100));
    ASSERT_TRUE(mountAndWait(pictured));
    QImage shown;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The point lies 50 right of and 50 below the position (200, 100), the middle of a picture
        // 100 wide and high. Pure red there can only come from the SVG's rectangle.
        shown = view->webView()->grab().toImage();
        return shown.pixelColor(250, 150) == QColor(255, 0, 0);
    }, 10000)) << "the picture is drawn";
    EXPECT_EQ(js(page, QStringLiteral("typeof window.pwned")).toString(), QStringLiteral("undefined")) << "its script never ran";
    // The store is shared beyond this test, so the claims made under owner are given back.
    ChartAssetStore::shared().releaseClaims(owner);
}

TEST_F(ChartViewInWebEngine, TheWheelScrollsWhatHoldsTheChartAndARightClickInASelectionOpensItsMenu)
{
    QScrollArea area;
    area.resize(400, 300);
    auto* content = new QWidget;
    // Far taller than the 300 of the area, so there is something to scroll; 380 wide leaves room
    // for the scroll bar within 400.
    content->resize(380, 1200);
    view->setParent(content);
    view->setGeometry(0, 0, 380, 250);
    area.setWidget(content);
    area.show();
    // Changing a widget's parent hides it, so the view has to be shown again.
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    chart::Chart chart;
    chart.items.emplace_back(chart::TextItem("t", chart::ItemPosition::absolute(10, 10), "scroll me", chart::Font {}));
    ASSERT_TRUE(mountAndWait(chart));
    // The web view passes its input to an inner widget, its focus proxy; the events are sent
    // there, as real ones would be.
    QWidget* input = view->webView()->focusProxy();
    ASSERT_TRUE(input);
    const QPointF at(100, 100);
    // An angle delta of -120 is one notch of a common mouse wheel, turned towards the user, which
    // scrolls down.
    QWheelEvent wheel(at, input->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(input, &wheel);
    EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the wheel over the chart scrolls the area";

    // A committed range caches its rectangle: a right-click inside opens the
    // range menu.
    chart::RangeEvent range;
    range.interactionId = "brush";
    range.phase = chart::InteractionPhase::commit;
    range.pixelMinX = 50;
    range.pixelMaxX = 150;
    range.pixelMinY = 0;
    range.pixelMaxY = 200;
    // Fed straight into the core, as if the page had reported a finished brush. The rectangle
    // spans 50 to 150 across and 0 to 200 down, so the click at (100, 100) falls inside it.
    view->core().routeInteractionEvent(chart::InteractionEvent {range});
    QMenu* shown = nullptr;
    // Connected before the press, because mousePress delivers its event directly and shown is
    // checked right after it.
    QObject::connect(view.get(), &ChartView::rangeMenuShown, [&](QMenu* menu) { shown = menu; });
    QTest::mousePress(input, Qt::RightButton, {}, QPoint(100, 100));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->objectName(), QStringLiteral("ChartContextMenu"));
    shown->close();
    // The area owns content and, through it, the view. Taking the view out here leaves the
    // fixture's unique_ptr as its one owner; otherwise both would delete it.
    view->setParent(nullptr);
}

// A view that zoomed its page (a canvas card at 200 %) hands it back to the
// pool at 1: the next view draws its chart at its own size.
TEST_F(ChartViewInWebEngine, APageGoesBackToThePoolUnzoomed)
{
    ChartWebPage* page = view->page();
    ASSERT_TRUE(page);
    page->setZoomFactor(2.0);
    // The first view must be gone before the next one is made, so that its page is back in the
    // pool when a page is wanted.
    view.reset();
    ChartView next;
    next.resize(640, 400);
    next.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next.core().isRendererReady(); }, 60000));
    ASSERT_TRUE(next.page());
    EXPECT_EQ(next.page()->zoomFactor(), 1.0);
}

// A page handed back shows nothing: the next view (a new chart tab before
// its first column) must not show the chart another view drew on it, a
// distribution's counts or a canvas card's bars, as though it were its own.
TEST_F(ChartViewInWebEngine, APageGoesBackToThePoolBlank)
{
    chart::Chart chart;
    chart.items.emplace_back(chart::TextItem("kept", chart::ItemPosition::absolute(10, 10), "another view's chart", chart::Font {}));
    ASSERT_TRUE(mountAndWait(chart));
    ChartWebPage* page = view->page();
    ASSERT_TRUE(page);
    view.reset();
    ChartView next;
    next.resize(640, 400);
    next.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next.core().isRendererReady(); }, 60000));
    // Without this the check below could pass on a fresh page that never showed the first chart.
    ASSERT_EQ(next.page(), page) << "the pool hands the page it was given back";
    // The next view was given no chart, so anything counted here would be left from the first.
    // Both svg and canvas are looked for under the host element.
    EXPECT_EQ(js(page, QStringLiteral("document.querySelectorAll('#chart-host svg, #chart-host canvas').length")).toInt(), 0)
        << "the last view's chart is still drawn";
}

TEST_F(ChartViewInWebEngine, AKilledRenderProcessComesBackWithTheLastChart)
{
    chart::Chart chart;
    chart.items.emplace_back(chart::TextItem("kept", chart::ItemPosition::absolute(10, 10), "still here", chart::Font {}));
    ASSERT_TRUE(mountAndWait(chart));
    const qint64 pid = view->page()->renderProcessPid();
    // Checked before the kill: a pid of 0 would send the signal to the test's own process group.
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    // The loss has to be seen first. Until it is noticed the core still counts as ready, and the
    // next wait would pass at once on the old state.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->core().isRendererReady(); }, 10000));
    // No chart is set after the kill, so the one that comes back was kept and sent again on the
    // view's side.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->core().isRendererReady() && !view->core().isDispatchInFlight(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The page may not have drawn its text yet; an empty text then stands for "not there" and
        // the wait goes on.
        return js(view->page(), QStringLiteral("document.querySelector('text') ? document.querySelector('text').textContent : ''"))
            .toString()
            .contains(QLatin1String("still here"));
    }, 10000));
}

} // namespace
} // namespace vorn::charts

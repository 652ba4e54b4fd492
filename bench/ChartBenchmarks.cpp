// The chart view against the chart page it drives, in real offscreen Qt
// WebEngine (`make bench-charts`):
//
// - Arrow/Points-1M: a scatter of 1,000,000 points handed over as Arrow IPC
//   bytes (the frame preview's own writer) — setSpec to the renderCompleted
//   message — against the page's own reading of those bytes and drawing of
//   the chart until its frame was made, measured by the page in the same run
//   (its lastRenderTimings). What lies between the two is the bridge: the
//   bytes registered with the data scheme, the page calls, the fetch, the
//   messages back. Goal: at most 1.25 ×.
// - JSON/Points-10k: the same with 10,000 rows inside the chart's JSON
//   (encoding, escaping and the script call on our side; JSON.parse on the
//   page's). Goal: at most 1.25 ×.
// - KeepData/…: a chart with the data already on the page (another opacity):
//   the view sends mountKeepingData, the page redraws. Goal: at most 1.1 ×
//   the page's redraw.
//
// Before the timings, the memory that each pooled view costs: the
// proportional set size of this process and the web engine's helper
// processes, with 0, 1, 5 and 10 pages preloaded by the pool.
//
// Offscreen, no display needed; as root the web engine's sandbox is turned
// off for this process (QTWEBENGINE_DISABLE_SANDBOX), as in the tests.

#include "ChartPageProcess.h"
#include "Paired.h"

#include <CVornCore/Preview/CPreviewEngine.h>

#include <ChartSpec/Chart/Chart.h>

#include "VornCharts/JavaScriptText.h"
#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

using namespace vornbench;
using namespace vorn;

namespace {

constexpr int arrowPoints = 1'000'000;
constexpr int jsonRows = 10'000;

// Runs the event loop until `condition` holds, as the application's own
// loop runs: QTest::qWaitFor sleeps 10 ms between its turns, and the scheme
// handler's bytes reach the page one piece per turn, so a wait of that kind
// would measure its own naps.
bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return condition();
}

QVariant runScript(QWebEnginePage* page, const QString& code)
{
    QVariant out;
    bool done = false;
    page->runJavaScript(code, [&](const QVariant& value) {
        out = value;
        done = true;
    });
    if (!waitUntil([&] { return done; }, 60000))
        throw std::runtime_error("the page did not answer a script");
    return out;
}

// The scatter every case draws: two linear axes and one point mark over the
// columns x and y, its opacity given.
chart::Chart scatter(double opacity)
{
    const std::string json = R"({"version":2,"coordinateSystem":"cartesian",
        "margin":{"top":16,"right":16,"bottom":40,"left":56},"background":{"r":1,"g":1,"b":1,"a":1},
        "data":{"columns":[]},"interactions":[],"animation":null,"items":[
        {"type":"axis","id":"x-axis","zIndex":0,"visible":true,"position":{"type":"absolute","x":0,"y":0},"size":null,
         "axisEdge":"bottom","scaleType":"linear","domain":{"type":"auto"},"label":"x","tickCount":{"type":"auto","maxDensityPx":80},
         "tickFormat":{"type":"automatic"},"grid":null},
        {"type":"axis","id":"y-axis","zIndex":0,"visible":true,"position":{"type":"absolute","x":0,"y":0},"size":null,
         "axisEdge":"left","scaleType":"linear","domain":{"type":"auto"},"label":"y","tickCount":{"type":"auto","maxDensityPx":80},
         "tickFormat":{"type":"automatic"},"grid":null},
        {"type":"point","id":"points","zIndex":1,"visible":true,"position":{"type":"absolute","x":0,"y":0},"size":null,
         "x":{"type":"field","field":"x"},"y":{"type":"field","field":"y"},
         "markerSize":{"type":"constant","value":4},"shape":{"type":"constant","shape":"circle"},
         "fill":{"type":"constant","color":{"r":0.35,"g":0.34,"b":0.84,"a":1}},"stroke":null,"strokeWidth":0,
         "opacity":{"type":"constant","value":)"
        + std::to_string(opacity) + R"(},"label":null}]})";
    return chart::Chart::fromMigratingJson(json);
}

// A million points as the frame preview writes them: Arrow IPC in batches
// of 2,048 rows.
QByteArray arrowBytes()
{
    cvorn::CPreviewEngine engine("", "");
    const auto outcome = engine.previewQueryAsArrowIPC(
        {"", "SELECT i::DOUBLE AS x, sin(i / 5000.0) * 100 + (hash(i) % 1000) / 20.0 AS y FROM range(" + std::to_string(arrowPoints) + ") t(i)", {}},
        arrowPoints);
    if (!outcome.isSuccess())
        throw std::runtime_error("the Arrow bytes could not be made: " + cvorn::GetOutcomeError(outcome).message);
    const cvorn::CArrowIPCResult* result = outcome.getValue().get();
    return QByteArray(reinterpret_cast<const char*>(result->data), qsizetype(result->size));
}

chart::DataTable jsonTable(int seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 10);
    std::vector<std::optional<double>> x(jsonRows);
    std::vector<std::optional<double>> y(jsonRows);
    for (int i = 0; i < jsonRows; ++i) {
        x[i] = i;
        y[i] = std::sin(i / 500.0) * 100 + noise(random);
    }
    return chart::DataTable({chart::DataColumn::numeric("x", std::move(x)), chart::DataColumn::numeric("y", std::move(y))});
}

struct PageTimings {
    double parseMs = 0;
    double fetchMs = 0;
    double arrowParseMs = 0;
    double drawMs = 0;
    double mountedAt = 0; // ms since 1970
    double drawnAt = 0;
};

double wallClockMs() { return double(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count()) / 1000; }

// VORN_BENCH_PARTS=1 prints each run's parts.
bool explain() { return qEnvironmentVariableIntValue("VORN_BENCH_PARTS") != 0; }

// One chart view, shown offscreen at 1280 × 720, ready for charts.
class Bench {
public:
    Bench()
    {
        m_view.resize(1280, 720);
        m_view.show();
        QObject::connect(&m_view.core(), &charts::ChartViewCore::renderCompleted, [this] { ++m_renders; });
        QObject::connect(&m_view.core(), &charts::ChartViewCore::rendererLog, [](const QString& line) {
            std::fprintf(stderr, "renderer: %s\n", qPrintable(line));
        });
        if (!waitUntil([&] { return m_view.core().isRendererReady(); }, 60000))
            throw std::runtime_error("the chart page never became ready");
    }

    // setSpec (with Arrow bytes when given) to renderCompleted, in
    // milliseconds, and the page's own timings of that run.
    std::pair<double, PageTimings> mount(const chart::Chart& chart, const std::optional<QByteArray>& bytes)
    {
        const int before = m_renders;
        QElapsedTimer clock;
        const double startedAt = wallClockMs();
        clock.start();
        if (bytes)
            m_view.core().setSpec(chart, *bytes, {});
        else
            m_view.core().setSpec(chart);
        const double handedOverMs = double(clock.nsecsElapsed()) / 1e6;
        if (!waitUntil([&] { return m_renders > before; }, 120000))
            throw std::runtime_error("the chart was not drawn");
        const double heardAt = wallClockMs();
        const double ours = double(clock.nsecsElapsed()) / 1e6;
        // The mount's answer may come just after the page's message.
        if (!waitUntil([&] { return !m_view.core().isDispatchInFlight(); }, 60000))
            throw std::runtime_error("the mount was not answered");
        const PageTimings page = timings();
        if (explain())
            std::printf("  run: %.1f ms in all; setSpec returned after %.1f, the page's mount began at %.1f; page: fetch %.1f, Arrow read %.1f, JSON read %.1f, "
                        "draw to frame %.1f; its message back %.1f ms\n",
                ours, handedOverMs, page.mountedAt - startedAt, bytes ? page.fetchMs : 0.0, bytes ? page.arrowParseMs : 0.0, page.parseMs, page.drawMs,
                heardAt - page.drawnAt);
        return {ours, page};
    }

    PageTimings timings()
    {
        const QJsonObject object
            = QJsonDocument::fromJson(runScript(m_view.page(), QStringLiteral("window.__vornCharts.lastRenderTimings()")).toString().toUtf8())
                  .object();
        return {object.value(QStringLiteral("parseMs")).toDouble(), object.value(QStringLiteral("fetchMs")).toDouble(),
            object.value(QStringLiteral("arrowParseMs")).toDouble(), object.value(QStringLiteral("drawMs")).toDouble(),
            object.value(QStringLiteral("mountedAt")).toDouble(), object.value(QStringLiteral("drawnAt")).toDouble()};
    }

private:
    charts::ChartView m_view;
    int m_renders = 0;
};

// The proportional set size of this process and every process below it
// (the web engine's zygote, its render and GPU processes), in megabytes.
double processTreeMegabytes()
{
    std::map<int, int> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1)
            parents[pid] = fields[1].toInt();
    }
    std::set<int> tree {int(QCoreApplication::applicationPid())};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, parent] : parents)
            if (tree.count(parent) && tree.insert(pid).second)
                grew = true;
    }
    double kilobytes = 0;
    for (const int pid : tree) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                kilobytes += line.mid(4).trimmed().split(' ').front().toDouble();
    }
    return kilobytes / 1024;
}

// Lets the pool load `count` pages, then settles.
void preparePages(int count)
{
    auto& pool = charts::chartPagePool();
    pool.setMaxRetained(count);
    pool.prepare(count);
    waitUntil([&] { return pool.availableCount() >= count && pool.loadedCount() >= count; }, 120000);
    waitUntil([] { return false; }, 1500);
}

void reportPoolMemory()
{
    // The web engine itself starts with the first page: its browser side is
    // counted with the first view.
    charts::chartPagePool().setMaxRetained(1);
    waitUntil([] { return false; }, 500);
    const double none = processTreeMegabytes();
    preparePages(1);
    const double one = processTreeMegabytes();
    preparePages(5);
    const double five = processTreeMegabytes();
    preparePages(10);
    const double ten = processTreeMegabytes();
    std::printf("Memory of pooled chart views (proportional set size of this process and the web engine's processes)\n");
    std::printf("  no page %.0f MB; 1 page %.0f MB; 5 pages %.0f MB; 10 pages %.0f MB\n", none, one, five, ten);
    std::printf("  the first pooled view: %.1f MB (it starts the web engine and its render process); each further view: %.1f MB\n\n",
        one - none, (ten - one) / 9);
    // The chart view of the timings takes one of these.
    charts::chartPagePool().setMaxRetained(charts::ChartPagePool::mostRetainedPages);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    vornbench::prepareChartPageProcess();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    try {
        const std::string before = loadAverage();
        reportPoolMemory();

        const QByteArray bytes = arrowBytes();
        Bench bench;
        const chart::Chart points = scatter(0.6);
        const chart::Chart pointsAgain = scatter(0.7);
        chart::Chart tableA = scatter(0.6);
        tableA.data = jsonTable(1);
        chart::Chart tableB = scatter(0.6);
        tableB.data = jsonTable(2);
        chart::Chart tableAgain = scatter(0.7);
        tableAgain.data = tableA.data;
        if (explain()) {
            // The view's own steps before the script leaves, for the JSON case.
            QElapsedTimer clock;
            for (int i = 0; i < 3; ++i) {
                clock.start();
                const std::string json = tableA.jsonString();
                const double encode = double(clock.nsecsElapsed()) / 1e6;
                clock.start();
                const QString escaped = charts::escapeForJavaScriptString(std::string_view(json));
                const double escape = double(clock.nsecsElapsed()) / 1e6;
                clock.start();
                const bool same = tableA.data == tableAgain.data;
                const double compare = double(clock.nsecsElapsed()) / 1e6;
                clock.start();
                chart::Chart copy = tableA;
                const double copying = double(clock.nsecsElapsed()) / 1e6;
                std::printf("  JSON of 10,000 rows: encode %.2f ms (%zu bytes), escape %.2f ms, data compared %.2f ms (%d), chart copied %.2f ms\n",
                    encode, json.size(), escape, compare, int(same), copying);
            }
        }
        // Warm the page up once on each road.
        (void)bench.mount(points, bytes);
        (void)bench.mount(tableB, std::nullopt);

        const char* label = "setSpec to renderCompleted / the page's own parse and draw";
        registerComparison({"Arrow/Points-1M",
            "Arrow: 1,000,000 points (" + std::to_string(bytes.size() / (1024 * 1024)) + " MB) — " + label, {}, {},
            [&] {
                const auto [ours, page] = bench.mount(points, bytes);
                return SameRunSamples {{ours, {}}, {page.arrowParseMs + page.parseMs + page.drawMs, {}}};
            },
            7, 1.25, {}});
        registerComparison({"KeepData/Arrow-1M", "Arrow: a remount keeping the 1,000,000 points — setSpec to renderCompleted / the page's redraw",
            {}, {},
            [&, flip = false, primed = false]() mutable {
                if (!std::exchange(primed, true))
                    (void)bench.mount(points, bytes);
                flip = !flip;
                const auto [ours, page] = bench.mount(flip ? pointsAgain : points, std::nullopt);
                return SameRunSamples {{ours, {}}, {page.parseMs + page.drawMs, {}}};
            },
            7, 1.1, {}});
        registerComparison({"JSON/Points-10k", "JSON: 10,000 rows in the chart — " + std::string(label), {}, {},
            [&, flip = false]() mutable {
                // Alternating two tables, so every mount carries its data.
                flip = !flip;
                const auto [ours, page] = bench.mount(flip ? tableA : tableB, std::nullopt);
                return SameRunSamples {{ours, {}}, {page.parseMs + page.drawMs, {}}};
            },
            15, 1.25, {}});
        registerComparison({"KeepData/JSON-10k", "JSON: a remount keeping the 10,000 rows — setSpec to renderCompleted / the page's redraw",
            {}, {},
            [&, flip = false, primed = false]() mutable {
                if (!std::exchange(primed, true))
                    (void)bench.mount(tableA, std::nullopt);
                flip = !flip;
                const auto [ours, page] = bench.mount(flip ? tableAgain : tableA, std::nullopt);
                return SameRunSamples {{ours, {}}, {page.parseMs + page.drawMs, {}}};
            },
            15, 1.1, {}});

        benchmark::RunSpecifiedBenchmarks();
        printComparisons("The chart view against its page's own work",
            "1280 x 720 offscreen; load before: " + before + ", after: " + loadAverage());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-chart-bench: %s\n", error.what());
        return 1;
    }
    charts::chartPagePool().clear();
    benchmark::Shutdown();
    return 0;
}

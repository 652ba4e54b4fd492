/*
 * Opens the tab, performs one user action at a time on it and times each until the chart view has
 * finished drawing. The constructor blocks until the frame has a schema and the renderer is ready,
 * so the timing methods can act at once. untilDrawn and bind share one scheme: they note the
 * render count, act, and poll under longestStallMs until the count has grown and no dispatch is in
 * flight. pageWork reads the timings of the last chart, so it belongs right after the draw it
 * should describe. Timeouts and failed steps are thrown as std::runtime_error.
 */
#pragma once
// One exploration tab over a Parquet file of sales rows, with the real engine
// and a real chart page in offscreen Qt WebEngine, for the benchmarks that
// time what a user meets on a chart tab.
//
// The data is made with DuckDB on first use and kept in the build folder's
// bench-data/exploration-v2 (about 110 MB for ten million rows).
//
// Main thread only; the application object must outlive the scene.

#include "BareDuckDB.h"
#include "BenchData.h"
#include "DocumentScene.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ExplorationViews/ExplorationChartDropOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include "VornCharts/Views/ChartView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace vornbench {

inline std::string dataPath(int64_t rows)
{
    // The row count is part of the name, so each size has its own file. The file is kept between
    // runs: a change to the SELECT below reaches an existing data folder only under a new folder
    // name.
    const std::string path = std::string(VORN_BENCH_DATA_DIR) + "/exploration-v2/sales-" + std::to_string(rows) + ".parquet";
    // DuckDB lists count from 1, hence the + 1: row 7 gives 7 % 8 + 1 = 8, 'plains'. Regions take
    // turns, so ten million rows make eight groups of 1,250,000. Prices run from 0.00 to 999.99
    // and are never negative, which the query benchmark's bounds rely on.
    writeOnce(BareDuckDB(),
        "SELECT i AS id, ['north','south','east','west','central','coast','hills','plains'][i % 8 + 1] AS region, "
        "['web','store','phone','partner','mail'][(hash(i) % 5)::INTEGER + 1] AS channel, "
        "round((hash(i) % 100000) / 100.0, 2) AS price FROM range(" + std::to_string(rows) + ") t(i)",
        path, "FORMAT parquet");
    return path;
}

inline QVariant runScript(QWebEnginePage* page, const QString& code, const DocumentScene& scene)
{
    QVariant out;
    bool done = false;
    // The answer comes later through the callback, so the wait below has to keep the event loop
    // turning. Scripts run one at a time this way, each with up to 60 seconds.
    page->runJavaScript(code, [&](const QVariant& value) {
        out = value;
        done = true;
    });
    if (!scene.runUntil([&] { return done; }, 60000))
        throw std::runtime_error("the page did not answer a script");
    return out;
}

// One chart tab over a file, shown offscreen at 1280 × 800.
class ExplorationScene {
public:
    explicit ExplorationScene(int64_t rows)
        : m_path(dataPath(rows))
        , m_scene(vorn::AnyFlowSource(vorn::LocalFlowSource(vorn::Uuid::random(), vorn::FileUrl(m_path))), true)
    {
        m_scene.controller->computeFrame(true);
        // The chart below is made on this frame's id, and its columns are known only once the
        // computation has left a schema.
        if (!m_scene.waitForIdle() || !m_scene.frame->state()->schema)
            throw std::runtime_error("the frame was not computed");
        m_exploration = vorn::DataChart::make(m_scene.document.get(), "Bench Chart", m_scene.frame->id());
        m_page = std::make_unique<vorn::ExplorationPage>(*m_scene.document, m_exploration);
        m_page->resize(1280, 800);
        m_page->show();
        // The handler captures this, so the scene has to stay at the address where it was built.
        // It is connected before the first binding, so that no render the benchmarks wait for is
        // missed.
        QObject::connect(&m_page->chartView()->core(), &vorn::charts::ChartViewCore::renderCompleted, [this] { ++m_renders; });
        QObject::connect(&m_page->chartView()->core(), &vorn::charts::ChartViewCore::rendererLog, [](const QString& line) {
            std::fprintf(stderr, "renderer: %s\n", qPrintable(line));
        });
        // Starting the web page is waited for here, which keeps its cost out of the first timed
        // action.
        if (!m_scene.runUntil([&] { return m_page->chartView()->core().isRendererReady(); }, 120000))
            throw std::runtime_error("the chart page never became ready");
    }

    [[nodiscard]] vorn::ExplorationContentController& controller() const { return *m_page->controller(); }
    [[nodiscard]] vorn::ExplorationPage& page() const { return *m_page; }
    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] const DocumentScene& scene() const { return m_scene; }
    [[nodiscard]] const std::shared_ptr<vorn::DataChart>& exploration() const { return m_exploration; }

    // `act` until the chart view drew a chart after it and `also` holds:
    // milliseconds, and the main thread's longest stall meanwhile.
    std::pair<double, double> untilDrawn(const std::function<void()>& act, const std::function<bool()>& also = {})
    {
        // Taken before the action, so that an earlier drawing cannot end the wait: with 3 renders
        // so far, only a fourth counts.
        const int before = m_renders;
        const auto start = Clock::now();
        act();
        double nextReport = 5000;
        // The predicate returns true while there is more to wait for. A new render is not enough
        // by itself: a dispatch still in flight, or a condition of the caller that does not hold
        // yet, keeps the wait going.
        const double stall = longestStallMs([&] {
            const bool drawn = m_renders > before;
            const bool dispatching = m_page->chartView()->core().isDispatchInFlight();
            const bool holds = !also || also();
            // Progress goes to stderr at about 5, 10, 15 seconds and so on, showing which of the
            // conditions is still open when a run hangs.
            if (millisecondsSince(start) > nextReport) {
                nextReport += 5000;
                std::fprintf(stderr, "waiting %.0f ms: drawn %d, dispatching %d, condition %d, chart view visible %d\n",
                    millisecondsSince(start), int(drawn), int(dispatching), int(holds), int(m_page->chartView()->isVisible()));
            }
            if (millisecondsSince(start) > 300000)
                throw std::runtime_error("the chart was not drawn");
            return !(drawn && !dispatching && holds);
        });
        return {millisecondsSince(start), stall};
    }

    // The binding until the chart view drew its chart: milliseconds, and the
    // main thread's longest stall meanwhile.
    std::pair<double, double> bind(vorn::ExplorationShelfKey shelf, std::optional<std::string> column)
    {
        // Use this only for a binding that leads to a drawing: the wait needs a new render as well
        // as the shelf's answer, and gives up after 300 seconds.
        const int before = m_renders;
        bool answered = false;
        bool committed = false;
        const auto start = Clock::now();
        // The callback writes into locals of this call. The wait cannot end normally before it has
        // run, because answered is one of its conditions.
        controller().shelves().bindColumn(shelf, column, std::nullopt, [&](bool c) {
            answered = true;
            committed = c;
        });
        double nextReport = 5000;
        const double stall = longestStallMs([&] {
            if (millisecondsSince(start) > nextReport) {
                nextReport += 5000;
                std::fprintf(stderr, "waiting %.0f ms: answered %d, renders %d (before %d), dispatch %d, loading %d, notice %s\n",
                    millisecondsSince(start), int(answered), m_renders, before,
                    int(m_page->chartView()->core().isDispatchInFlight()), int(controller().loading().isLoading()),
                    controller().loading().notice() ? qPrintable(controller().loading().notice()->title) : "none");
            }
            if (millisecondsSince(start) > 300000)
                throw std::runtime_error("the chart was not drawn");
            return !(answered && m_renders > before && !m_page->chartView()->core().isDispatchInFlight());
        });
        const double ms = millisecondsSince(start);
        // Set VORN_BENCH_PARTS to a non-zero integer to see each binding's figures; unset or not a
        // number reads as 0.
        if (qEnvironmentVariableIntValue("VORN_BENCH_PARTS") != 0)
            std::fprintf(stderr, "  bound %s: %.1f ms, longest stall %.1f ms\n", column ? column->c_str() : "(none)", ms, stall);
        if (!committed)
            throw std::runtime_error("the binding was not committed");
        return {ms, stall};
    }

    // The page's own reading and drawing of the last chart (milliseconds).
    double pageWork()
    {
        // The script's answer is taken as JSON text. A missing timing counts as 0, and an answer
        // that is no JSON object makes the whole sum 0. Parts of 12, 3 and 20 ms give 35.
        const QJsonObject timings = QJsonDocument::fromJson(
            runScript(m_page->chartView()->page(), QStringLiteral("window.__vornCharts.lastRenderTimings()"), m_scene)
                .toString()
                .toUtf8())
                                        .object();
        return timings.value(QStringLiteral("arrowParseMs")).toDouble() + timings.value(QStringLiteral("parseMs")).toDouble()
            + timings.value(QStringLiteral("drawMs")).toDouble();
    }

    // A column dragged over the plot for `ms` milliseconds, a move every
    // 16 ms: the main thread's longest stall meanwhile.
    double dragOverChart(int ms)
    {
        vorn::ExplorationChartDropOverlay* overlay = m_page->dropOverlay();
        // Owned here for the whole drag, since the overlay is only handed a reference.
        std::unique_ptr<QMimeData> drag(vorn::makeColumnDragData({"price"}, m_scene.frame->id()));
        const QRectF plot = overlay->plotArea().adjusted(60, 60, -60, -60);
        overlay->dragEntered(*drag, plot.center());
        int step = 0;
        QTimer mover;
        QObject::connect(&mover, &QTimer::timeout, [&] {
            ++step;
            // One sweep takes 60 moves, about 960 ms, from the bottom left towards the top right,
            // and then starts over. Step 30 gives t = 0.5, the middle of the plot.
            const qreal t = (step % 60) / 60.0;
            overlay->dragMoved(QPointF(plot.left() + t * plot.width(), plot.top() + (1 - t) * plot.height()));
        });
        mover.start(16);
        const auto start = Clock::now();
        // Nothing ends this wait but the time. The timer's moves arrive while it runs, so their
        // handling is what the stall measures.
        const double stall = longestStallMs([&] { return millisecondsSince(start) < ms; });
        mover.stop();
        overlay->dragLeft();
        return stall;
    }

private:
    // The order of these members matters: m_scene is built from m_path, and m_page, declared after
    // the document and the chart it shows, is destroyed before them.
    std::string m_path;
    DocumentScene m_scene;
    std::shared_ptr<vorn::DataChart> m_exploration;
    std::unique_ptr<vorn::ExplorationPage> m_page;
    int m_renders = 0;
};

} // namespace vornbench

// Charts leaving their tab, on a document with the real engine and the real
// chart page in offscreen Qt WebEngine (`make bench-chart-export`):
//
// - Export/PNG-2x: a 1280 × 720 chart exported from the export sheet at 2×,
//   until the 2560 × 1440 PNG is written to its file, against the sheet's
//   own chart view photographing that chart 2560 pixels wide (through the
//   stage's capture, as the page gives pictures only at simple multiples of
//   its width), in pairs.
//   Goal: at most 1.3 ×.
// - Canvas/Recompute-20: a frame of 100,000 rows drawn by 20 connected
//   charts on the canvas (each its city column's rows): a filter step added
//   to the frame until every card shows its new picture, against DuckDB
//   running the 20 charts' queries over the filtered file plus the
//   page's own reading and drawing of each chart (its lastRenderTimings),
//   in the same run. Goal: at most 1.3 ×. Beside it, the most chart web
//   views alive at once (never more than the pool keeps) and the main
//   thread's longest stall (goal < 50 ms).
//
// The data is made with DuckDB on first use and kept in the build folder's
// bench-data/chart-export-v1.

#include "ChartPageProcess.h"
#include "BareDuckDB.h"
#include "BenchData.h"
#include "DocumentScene.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/ChartExport/ChartExportOptions.h"
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"
#include "VornTrevani/ChartExportViews/ChartExportSheet.h"
#include "VornTrevani/ChartExportViews/ChartExportStage.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/InitialChart.h"
#include "VornTrevani/ExplorationViews/ChartPictureRenderer.h"

#include <ChartSpec/Themes/ChartThemes.h>
#include <CVornCore/Sql/SqlQuoting.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Transforms/FilterTransform.h>

#include "VornCharts/ChartViewCore.h"
#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace vorn;
using namespace vornbench;

namespace {

constexpr int chartCount = 20;
constexpr int64_t recomputeRows = 100000;

std::string dataPath()
{
    const std::string path = std::string(VORN_BENCH_DATA_DIR) + "/chart-export-v1/sales-" + std::to_string(recomputeRows) + ".parquet";
    writeOnce(BareDuckDB(),
        "SELECT i AS id, 'city ' || (i % 40) AS city, round((hash(i) % 100000) / 100.0, 2) AS amount FROM range("
            + std::to_string(recomputeRows) + ") t(i)",
        path, "FORMAT parquet");
    return path;
}

std::string completeChart()
{
    std::ifstream file(VORN_COMPLETE_CHART);
    std::stringstream text;
    text << file.rdbuf();
    if (text.str().empty())
        throw std::runtime_error("the chart fixture did not read");
    return text.str();
}

int liveWebViews()
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<QWebEngineView*>(widget))
            ++count;
    return count;
}

// The export sheet over one chart, its stage drawn.
class ExportScene {
public:
    ExportScene()
        : m_scene(AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(dataPath()))))
    {
        m_settings = std::make_unique<QSettings>(m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        m_chart = DataChart::make(m_scene.document.get(), "Bench Chart");
        m_chart->setChartSpecJSON(completeChart());
        m_scene.document->setItems({m_chart});
        m_sheet = std::make_unique<ChartExportSheet>(*m_scene.document, m_chart, nullptr, m_settings.get());
        ChartExportOptions& options = m_sheet->optionsPanel()->options();
        options.applySize(1280, 720);
        options.setFormat(ChartExportFormat::png);
        options.setScale(2);
        options.setTransparent(false);
        m_sheet->show();
        if (!m_scene.runUntil([&] { return m_sheet->stage()->hasRendered(); }, 120000))
            throw std::runtime_error("the export stage never drew its chart");
        // The thumbnail's first capture settles before the timings.
        m_scene.runUntil([] { return false; }, 1500);
    }

    // A written export closes the sheet: it shows again, drawn, before each run.
    void showDrawn()
    {
        if (m_sheet->isVisible())
            return;
        m_sheet->show();
        if (!m_scene.runUntil([&] { return m_sheet->stage()->hasRendered(); }, 60000))
            throw std::runtime_error("the export stage did not draw again");
        m_scene.runUntil([] { return false; }, 1000);
    }

    Sample exportOnce()
    {
        showDrawn();
        QFile::remove(path());
        bool done = false;
        const auto connection = QObject::connect(m_sheet.get(), &ChartExportSheet::exported, [&] { done = true; });
        const auto start = Clock::now();
        m_sheet->exportTo(path());
        const bool finished = m_scene.runUntil([&] { return done || m_sheet->failureAlert(); }, 60000);
        const double ms = millisecondsSince(start);
        QObject::disconnect(connection);
        if (!finished || m_sheet->failureAlert() || QImage(path()).size() != QSize(2560, 1440))
            throw std::runtime_error("the export did not write a 2560 × 1440 PNG");
        return {ms, std::nullopt};
    }

    Sample snapshotOnce()
    {
        showDrawn();
        QImage picture;
        bool done = false;
        const auto start = Clock::now();
        // The page gives pictures only at simple multiples of its width: the
        // stage's capture photographs at one and brings it to the width.
        m_sheet->stage()->capture(2560, [&](QImage image) {
            picture = std::move(image);
            done = true;
        });
        if (!m_scene.runUntil([&] { return done; }, 60000) || picture.isNull())
            throw std::runtime_error("the chart view gave no snapshot");
        return {millisecondsSince(start), std::nullopt};
    }

private:
    [[nodiscard]] QString path() const { return m_folder.filePath(QStringLiteral("chart.png")); }

    QTemporaryDir m_folder;
    DocumentScene m_scene;
    std::unique_ptr<QSettings> m_settings;
    std::shared_ptr<DataChart> m_chart;
    std::unique_ptr<ChartExportSheet> m_sheet;
};

// A frame and its 20 connected charts on the canvas, every card pictured.
class CanvasScene {
public:
    CanvasScene()
        : m_path(dataPath())
        , m_scene(AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(m_path))), true, {CanvasConnections::managerType()})
    {
        m_scene.controller->computeFrame(true);
        if (!m_scene.waitForIdle() || !m_scene.frame->state()->schema)
            throw std::runtime_error("the frame was not computed");
        m_scene.frame->setRect(QRectF(0, 0, 300, 200));
        std::vector<DocumentItemPtr> items;
        for (int i = 0; i < chartCount; ++i) {
            auto chart = DataChart::make(m_scene.document.get(), "Chart " + std::to_string(i + 1), m_scene.frame->id());
            const auto drawn = makeInitialChart(ExplorationShelfKey::bottom, "city", chart::DataKind::categorical,
                ExplorationChartType::automatic, chart::ChartThemeRegistry::theme(""), chart->name());
            if (!drawn)
                throw std::runtime_error("no initial chart");
            chart->setChartSpecJSON(drawn->jsonString());
            chart->setShelfLayout(layoutBindingColumn(chart->shelfLayout(), ExplorationShelfKey::bottom, std::string("city")));
            const QRectF rect(340 + (i % 5) * 320, (i / 5) * 220, 300, 200);
            chart->setCanvasLink(CanvasChartLink{Uuid::random(), rect, double(i + 2)});
            m_charts.push_back(chart);
            items.push_back(chart);
        }
        m_scene.document->itemsManager()->addItem(items, false);
        for (const auto& chart : m_charts)
            if (!canvasConnections(*m_scene.document)->connectElements(m_scene.frame->id(), chart->id()))
                throw std::runtime_error("a chart did not connect");

        m_zoom.canvasCenter = QPointF(960, 440);
        m_surface = std::make_unique<CanvasSurface>(*m_scene.document, &m_zoom);
        m_renderer = new ChartPictureRenderer(*m_scene.document, m_surface.get(), m_surface.get());
        QPointer<ChartPictureRenderer> pictures = m_renderer;
        m_surface->setChartPictureMaker([pictures](const Uuid& chartId, QSizeF size, std::function<void(QImage)> done) {
            if (pictures)
                pictures->render(chartId, size, std::move(done));
            else
                done(QImage());
        });
        m_surface->resize(1920, 1080);
        m_surface->show();
        if (!m_scene.runUntil([&] { return allPictured({}); }, 300000))
            throw std::runtime_error("the cards never showed their pictures");
    }

    // A filter step added to the frame until every card shows its new
    // picture: our time and DuckDB's plus the page's, and the stall.
    std::pair<SameRunSamples, double> recompute()
    {
        const double threshold = 5.0 + 40.0 * (m_round++ % 10);
        const std::map<Uuid, qint64> before = pictureKeys();
        m_drawMs.clear();
        m_roundStartMounts = m_mounts;
        FilterRule rule;
        rule.column = "amount";
        rule.comparisonOperator = ComparisonOperator::GREATER_THAN;
        rule.values = {OptionalDatabaseValue(AnyDatabaseValue(threshold))};
        FlowDataFramePtr flow = m_scene.frame->flowDataFrame();
        std::vector<AnyTransform> steps{AnyTransform(FilterTransform({rule}))};
        auto filtered = FlowDataFrame::make(flow->id(), flow->name(), flow->source(), steps);

        const auto start = Clock::now();
        m_scene.frame->replaceFlowDataFrame(filtered);
        const double stall = longestStallMs([&] {
            if (millisecondsSince(start) > 300000)
                throw std::runtime_error("the cards were not redrawn");
            return !(allPictured(before) && !m_renderer->isDrawing() && m_renderer->waitingCount() == 0);
        }, [&] {
            m_mostWebViews = std::max(m_mostWebViews, liveWebViews());
            timeEachDraw();
        });
        const double ours = millisecondsSince(start);
        m_scene.runUntil([&] { return m_pendingTimings == 0; }, 30000);
        if (m_drawMs.size() < size_t(chartCount))
            throw std::runtime_error("fewer charts drawn than on the canvas: " + std::to_string(m_drawMs.size()));
        double pageMs = 0;
        for (const auto& entry : m_drawMs)
            pageMs += entry.second;

        BareDuckDB duck;
        // Each chart reads its city column of the filtered rows.
        const std::string sql = "SELECT city FROM read_parquet(" + cvorn::quoteFilePath(m_path) + ") WHERE amount > "
            + std::to_string(threshold);
        const auto engineStart = Clock::now();
        for (int i = 0; i < chartCount; ++i)
            duck.run(sql);
        const double engine = millisecondsSince(engineStart);
        if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS"))
            std::printf("  round: ours %.0f ms; DuckDB %.0f ms, page %.0f ms over %zu charts\n", ours, engine, pageMs, m_drawMs.size());
        return {SameRunSamples{{ours, std::nullopt}, {engine + pageMs, std::nullopt}}, stall};
    }

    [[nodiscard]] int mostWebViews() const { return m_mostWebViews; }

private:
    // The renderer draws the charts in a few views it keeps: each view
    // reports the page's own time of its draws, one entry for each chart it
    // was given (its rows mounted; a later draw of the same rows replaces
    // the entry, so each chart counts one draw).
    void timeEachDraw()
    {
        for (charts::ChartView* view : m_surface->findChildren<charts::ChartView*>(QStringLiteral("ChartPictureView"))) {
            if (view->property("benchTimed").toBool())
                continue;
            view->setProperty("benchTimed", true);
            const int serial = ++m_views;
            QPointer<charts::ChartView> guard(view);
            QObject::connect(&view->core(), &charts::ChartViewCore::didReceiveDataSummary, view, [this, serial] { ++m_mounts[serial]; });
            QObject::connect(&view->core(), &charts::ChartViewCore::renderCompleted, view, [this, guard, serial] {
                // Only the draws of rows mounted this round count.
                if (!guard || m_mounts[serial] <= m_roundStartMounts[serial])
                    return;
                ++m_pendingTimings;
                const std::pair<int, int> draw {serial, m_mounts[serial]};
                guard->page()->runJavaScript(QStringLiteral("window.__vornCharts.lastRenderTimings()"), [this, draw](const QVariant& value) {
                    const QJsonObject timings = QJsonDocument::fromJson(value.toString().toUtf8()).object();
                    m_drawMs[draw] = timings.value(QStringLiteral("arrowParseMs")).toDouble()
                        + timings.value(QStringLiteral("parseMs")).toDouble() + timings.value(QStringLiteral("drawMs")).toDouble();
                    --m_pendingTimings;
                });
            });
        }
    }

    [[nodiscard]] std::map<Uuid, qint64> pictureKeys() const
    {
        std::map<Uuid, qint64> keys;
        for (const auto& chart : m_charts)
            if (const CanvasElementItem* card = m_surface->element(chart->id()); card && !card->picture().isNull())
                keys[chart->id()] = card->picture().cacheKey();
        return keys;
    }

    // Every card shows a picture other than the one it showed before.
    [[nodiscard]] bool allPictured(const std::map<Uuid, qint64>& before) const
    {
        for (const auto& chart : m_charts) {
            const CanvasElementItem* card = m_surface->element(chart->id());
            if (!card || card->picture().isNull())
                return false;
            if (const auto it = before.find(chart->id()); it != before.end() && it->second == card->picture().cacheKey())
                return false;
        }
        return true;
    }

    std::string m_path;
    DocumentScene m_scene;
    std::vector<std::shared_ptr<DataChart>> m_charts;
    CanvasZoomController m_zoom;
    std::unique_ptr<CanvasSurface> m_surface;
    ChartPictureRenderer* m_renderer = nullptr;
    std::map<std::pair<int, int>, double> m_drawMs; // the page's time of each chart drawn this round, by view and mount
    std::map<int, int> m_mounts;                     // the charts each view has been given
    std::map<int, int> m_roundStartMounts;           // … when this round began
    int m_views = 0;
    int m_pendingTimings = 0;
    int m_round = 0;
    int m_mostWebViews = 0;
};

} // namespace

int main(int argc, char** argv)
{
    vornbench::prepareChartPageProcess();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    try {
        const std::string load = loadAverage();
        auto exports = std::make_shared<ExportScene>();
        registerComparison(Comparison{"Export/PNG-2x",
            "A 1280 × 720 chart exported at 2× — export until the 2560 × 1440 PNG is written / the chart view's snapshot at 2560",
            [scene = exports.get()] { return scene->exportOnce(); }, [scene = exports.get()] { return scene->snapshotOnce(); }, {}, 7,
            1.3, std::nullopt});

        auto canvas = std::make_shared<CanvasScene>();
        auto stalls = std::make_shared<std::vector<double>>();
        registerComparison(Comparison{"Canvas/Recompute-20",
            "A filter step on a 100,000-row frame redrawing its 20 connected canvas charts — until every card is redrawn / "
            "DuckDB's 20 chart queries plus the page's drawing of each",
            {}, {},
            [scene = canvas.get(), stalls] {
                auto [samples, stall] = scene->recompute();
                stalls->push_back(stall);
                return samples;
            },
            5, 1.3, std::nullopt});

        benchmark::RunSpecifiedBenchmarks();
        printComparisons("load before: " + load + "; after: " + loadAverage());
        if (!stalls->empty()) {
            const double longest = *std::max_element(stalls->begin(), stalls->end());
            std::printf("Canvas/Recompute-20: longest main-thread stall %.1f ms (goal < 50 ms) %s; most chart web views alive %d "
                        "(the pool keeps %d) %s\n",
                longest, longest < 50 ? "met" : "MISSED", canvas->mostWebViews(), charts::chartPagePool().maxRetained(),
                canvas->mostWebViews() <= charts::chartPagePool().maxRetained() ? "met" : "MISSED");
        }
        // The registered comparisons outlive main: the scenes go while the application stands.
        canvas.reset();
        exports.reset();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "chart export benchmark failed: %s\n", error.what());
        charts::chartPagePool().clear();
        return 1;
    }
    charts::chartPagePool().clear();
    benchmark::Shutdown();
    return 0;
}

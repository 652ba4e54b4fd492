// The exploration tab's bottom pane and structure outline as the user meets
// them, on a document with the real engine and a real chart page in
// offscreen Qt WebEngine (`make bench-exploration-query`):
//
// - Query/Run-10M: a GROUP BY over the tab's frame of 10,000,000 rows, run
//   from the bottom pane until its preview is shown and painted, against
//   DuckDB running the same GROUP BY over the file. Goal: at most 1.15 ×.
// - Query/Apply-10M: Apply of that query's preview until the chart is drawn
//   from its dynamic frame, against DuckDB running the chart's own query over
//   the GROUP BY plus the page's reading and drawing of that chart in the
//   same run (its lastRenderTimings). Goal: at most 1.3 ×.
// - Outline/Reload-300: the structure outline of a chart of 300 items
//   reloaded and painted. Goal: < 16 ms.
//
// Each run's query differs a little from the last (a bound no row reaches),
// so no side answers from a result it kept; DuckDB runs first in every
// other pair.

#include "ChartPageProcess.h"
#include "ExplorationScene.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentDivider.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"

#include <CVornCore/Sql/SqlQuoting.h>

#include "VornCharts/Views/ChartWebEngine.h"
#include "VornEditor/Views/VornEditorView.h"

#include <QAbstractButton>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace vorn;
using namespace vornbench;

namespace {

// price never goes below 0: each bound changes the text, not the rows.
std::string groupBy(const std::string& from, int run)
{
    return "SELECT region, SUM(price) AS price FROM " + from + " WHERE price > -" + std::to_string(run + 1)
        + " GROUP BY region";
}

class QueryPane {
public:
    explicit QueryPane(ExplorationScene& scene)
        : m_scene(scene)
        , m_frameReference("frame_reference('" + scene.scene().frame->flowDataFrame()->id().toString() + "')")
        , m_file("read_parquet(" + cvorn::quoteLiteral(scene.path()) + ")")
    {
        // The bottom pane opened as the user opens it, from the divider.
        if (page().bottomSplit()->isCollapsed())
            page().contentDivider()->toggleButton()->button()->click();
        if (!m_scene.scene().runUntil([&] { return !page().bottomSplit()->isCollapsed() && panel().isVisible(); }, 30000))
            throw std::runtime_error("the bottom pane did not open");
    }

    [[nodiscard]] ExplorationPage& page() const { return m_scene.page(); }
    [[nodiscard]] ExplorationQueryPanel& panel() const { return *page().queryPanel(); }
    [[nodiscard]] const std::string& file() const { return m_file; }

    // Types the query of run `run` and waits until the pane can run it.
    void type(int run)
    {
        const QString text = QString::fromStdString(groupBy(m_frameReference, run));
        panel().editor()->setText(text);
        if (!m_scene.scene().runUntil([&] { return panel().queryText() == text && panel().runButton()->isEnabled(); }, 30000))
            throw std::runtime_error("the pane did not take the query");
    }

    // Run until the preview shows and has painted: milliseconds.
    double run()
    {
        ExplorationQueryPreviewOverlay* overlay = page().queryPreviewOverlay();
        const auto start = Clock::now();
        panel().runQuery();
        if (!m_scene.scene().runUntil([&] { return overlay->isVisible() && !panel().isRunningQuery(); }, 300000))
            throw std::runtime_error("the preview did not show");
        overlay->repaint();
        return millisecondsSince(start);
    }

    void clear()
    {
        panel().clearResults();
        (void)m_scene.scene().runUntil([&] { return !page().queryPreviewOverlay()->isVisible(); }, 30000);
    }

private:
    ExplorationScene& m_scene;
    std::string m_frameReference;
    std::string m_file;
};

double outlineReload(const std::vector<chart::ChartItem>& items, ExplorationStructureView& view)
{
    const auto start = Clock::now();
    view.reload(items);
    view.repaint();
    return millisecondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    vornbench::prepareChartPageProcess();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    try {
        const std::string before = loadAverage();
        BareDuckDB duck;

        ExplorationScene scene(10'000'000);
        // region on X, price summed on Y: the chart the query then feeds.
        scene.controller().shelves().bindColumn(ExplorationShelfKey::bottom, "region");
        if (!scene.scene().runUntil([&] { return scene.controller().loading().notice().has_value(); }, 300000))
            throw std::runtime_error("region alone on X was neither paused nor drawn");
        (void)scene.bind(ExplorationShelfKey::left, "price");
        // A chart the user made is one of the document's items; a query is
        // applied only to such a chart.
        scene.scene().document->itemsManager()->addItem({scene.exploration()}, false);
        QueryPane pane(scene);
        int runs = 0;

        registerComparison({"Query/Run-10M",
            "A GROUP BY over 10,000,000 rows run from the bottom pane until its preview painted / DuckDB running it",
            {}, {},
            [&] {
                const int run = ++runs;
                // Each side goes first in every other pair: neither always
                // meets the file and the processor as the other left them.
                const auto theirs = [&] { return timed([&] { (void)duck.run(groupBy(pane.file(), run)); }); };
                const Sample before = run % 2 == 0 ? theirs() : Sample {};
                pane.type(run);
                const double ms = pane.run();
                pane.clear();
                const Sample after = run % 2 == 0 ? before : theirs();
                return SameRunSamples {{ms, {}}, {after.milliseconds, {}}};
            },
            7, 1.15, {}});

        double applyStall = 0;
        registerComparison({"Query/Apply-10M",
            "Apply of that GROUP BY's preview until the chart is drawn from it / DuckDB's chart query over the "
            "GROUP BY plus the page's draw",
            {}, {},
            [&] {
                const int run = ++runs;
                const auto chartQuery = [&] {
                    return timed([&] {
                        (void)duck.run("SELECT region, SUM(price) AS \"SUM(price)\" FROM (" + groupBy(pane.file(), run)
                            + ") GROUP BY region");
                    });
                };
                // DuckDB goes first in every other pair (the page's draw is
                // read after ours in each).
                const Sample first = run % 2 == 0 ? chartQuery() : Sample {};
                pane.type(run);
                (void)pane.run();
                const auto [ms, stall] = scene.untilDrawn([&] { pane.panel().applyQuery(); },
                    [&] { return scene.exploration()->dynamicFrameId().has_value(); });
                applyStall = std::max(applyStall, stall);
                const double page = scene.pageWork();
                const Sample theirs = run % 2 == 0 ? first : chartQuery();
                // Back to the tab's own frame for the next run (not timed).
                (void)scene.untilDrawn([&] { pane.panel().removeQuery(); },
                    [&] { return !scene.exploration()->dynamicFrameId().has_value(); });
                return SameRunSamples {{ms, {}}, {theirs.milliseconds + page, {}}};
            },
            7, 1.3, {}});

        benchmark::RunSpecifiedBenchmarks();
        printComparisons("The chart tab's bottom pane against DuckDB and its page's own work",
            "1280 x 800 offscreen; load before: " + before + ", after: " + loadAverage());
        std::printf("Longest main-thread stall while an applied query was drawn: %.1f ms (goal < 50 ms)\n", applyStall);

        // The outline of 300 items: texts, a reload after each change of the
        // chart as the sidebar does.
        std::vector<chart::ChartItem> items;
        for (int i = 0; i < 300; ++i)
            items.push_back(chart::TextItem("text-" + std::to_string(i), chart::ItemPosition::absolute(10, 10 + i),
                "Note " + std::to_string(i), chart::Font {}));
        ExplorationStructureView outline;
        outline.resize(280, 800);
        outline.show();
        std::vector<double> reloads;
        for (int i = 0; i < 30; ++i) {
            items[size_t(i)].as<chart::TextItem>()->text = "Note " + std::to_string(i) + " edited";
            reloads.push_back(outlineReload(items, outline));
            QApplication::processEvents();
        }
        std::sort(reloads.begin(), reloads.end());
        const double median = reloads[reloads.size() / 2];
        const double longest = reloads.back();
        std::printf("Outline/Reload-300: median %.2f ms, longest %.2f ms (goal < 16 ms) %s\n", median, longest,
            longest < 16 ? "met" : "MISSED");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-exploration-query-bench: %s\n", error.what());
        return 1;
    }
    charts::chartPagePool().clear();
    benchmark::Shutdown();
    return 0;
}

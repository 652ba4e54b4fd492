// The exploration's chart tab as the user meets it, on a document with the
// real engine and a real chart page in offscreen Qt WebEngine
// (`make bench-exploration`):
//
// - Shelf/BI-10M: a text column put on X (region and channel in turn)
//   beside price on Y in BI mode, over a 10-million-row Parquet file, from the binding to the chart view's
//   renderCompleted (the shelves resolved by the page, the GROUP BY run on a
//   worker, the chart resolved, committed and drawn), against DuckDB running
//   the same GROUP BY plus the page's own reading and drawing of that chart
//   in the same run (its lastRenderTimings). Goal: at most 1.25 ×.
// - Raw/Points-1M: price put on Y beside id on X with BI mode off, over a
//   file of 1,000,000 rows (the point limit: all of them are drawn), against
//   DuckDB selecting the two columns plus the page's reading and drawing.
//   Goal: at most 1.25 ×.
// - The main thread's longest stall during both, and while a column is
//   dragged over the chart for two seconds (a move every 16 ms, the page
//   asked for the mark under the pointer each time). Goal: < 50 ms.
//
// The data is made with DuckDB on first use and kept in the build folder's
// bench-data/exploration-v2 (about 110 MB).

#include "ChartPageProcess.h"
#include "ExplorationScene.h"
#include "Paired.h"

#include <CVornCore/Sql/SqlQuoting.h>

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

using namespace vorn;
using namespace vornbench;

namespace {

std::string literal(const std::string& text) { return cvorn::quoteLiteral(text); }

double g_longestStall = 0;

} // namespace

int main(int argc, char** argv)
{
    vornbench::prepareChartPageProcess();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    try {
        const std::string before = loadAverage();
        BareDuckDB duck;

        ExplorationScene grouped(10'000'000);
        // region on X, then price on Y: BI mode (the default) sums price by
        // region. Alone, either column is a raw chart of ten million points,
        // which the point limit pauses until the user asks for all of them
        // (its binding waits for that): the first binding is not waited for,
        // the second supersedes its paused load.
        grouped.controller().shelves().bindColumn(ExplorationShelfKey::bottom, "region");
        if (!grouped.scene().runUntil([&] { return grouped.controller().loading().notice().has_value(); }, 300000))
            throw std::runtime_error("region alone on X was neither paused nor drawn");
        (void)grouped.bind(ExplorationShelfKey::left, "price");
        // The change timed: the text column on X replaced by the other one
        // (region by channel, then back), price summed on Y by it.
        const auto groupBy = [&](const std::string& column) {
            return "SELECT " + column + ", SUM(price) AS \"SUM(price)\" FROM read_parquet(" + literal(grouped.path())
                + ") GROUP BY " + column;
        };
        bool onChannel = false;
        registerComparison({"Shelf/BI-10M",
            "A shelf change in BI mode (a text column dropped on X beside price on Y) over 10,000,000 rows — binding to "
            "renderCompleted / DuckDB's GROUP BY plus the page's draw",
            {}, {},
            [&] {
                onChannel = !onChannel;
                const std::string column = onChannel ? "channel" : "region";
                const auto [ms, stall] = grouped.bind(ExplorationShelfKey::bottom, column);
                g_longestStall = std::max(g_longestStall, stall);
                const double page = grouped.pageWork();
                const Sample theirs = timed([&] { (void)duck.run(groupBy(column)); });
                return SameRunSamples {{ms, {}}, {theirs.milliseconds + page, {}}};
            },
            7, 1.25, {}});

        ExplorationScene raw(1'000'000);
        raw.controller().shelves().setBIModeEnabled(false);
        (void)raw.bind(ExplorationShelfKey::bottom, "id");
        (void)raw.bind(ExplorationShelfKey::left, "price");
        (void)raw.bind(ExplorationShelfKey::left, std::nullopt);
        const std::string select = "SELECT id, price FROM read_parquet(" + literal(raw.path()) + ")";
        registerComparison({"Raw/Points-1M",
            "1,000,000 raw points (id on X, price dropped on Y, BI mode off) — binding to renderCompleted / DuckDB "
            "selecting them plus the page's draw",
            {}, {},
            [&] {
                const auto [ms, stall] = raw.bind(ExplorationShelfKey::left, "price");
                g_longestStall = std::max(g_longestStall, stall);
                const double page = raw.pageWork();
                const Sample theirs = timed([&] { (void)duck.run(select); });
                (void)raw.bind(ExplorationShelfKey::left, std::nullopt);
                return SameRunSamples {{ms, {}}, {theirs.milliseconds + page, {}}};
            },
            7, 1.25, {}});

        benchmark::RunSpecifiedBenchmarks();

        // The raw chart with its million points, a column dragged over it.
        (void)raw.bind(ExplorationShelfKey::left, "price");
        const double dragStall = raw.dragOverChart(2000);
        printComparisons("The chart tab against DuckDB and its page's own work",
            "1280 x 800 offscreen; load before: " + before + ", after: " + loadAverage());
        std::printf("Longest main-thread stall: %.1f ms during the shelf changes and raw loads, %.1f ms while a column "
                    "was dragged over 1,000,000 points for 2 s (goal < 50 ms)\n",
            g_longestStall, dragStall);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-exploration-bench: %s\n", error.what());
        return 1;
    }
    charts::chartPagePool().clear();
    benchmark::Shutdown();
    return 0;
}

// A frame's distributions as the user meets them, on a document with the
// real engine, over a 10-million-row, 40-column frame (numbers, dates,
// true/false and text), painted offscreen:
// - opening: from the frame's computation with distributions until every
//   card in view shows this run's values and chart (the columns out of
//   sight may still be counted), against the engine's calls
//   those cards need (the schema, then each visible column's value counts
//   and, for numbers and dates, its chart) made one after another in the
//   same run (goal: at most 1.3 times), paired;
// - scrolling every card into view and back: the main thread's longest
//   stall (goal: under 50 ms) and the most cards holding a chart view at
//   once against the cards in view plus one card's width either side.
//
// `make bench-distributions` (BENCH_ARGS go to Google Benchmark).

#include "DocumentScene.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"

#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using namespace vorn;

namespace {

constexpr int64_t rowCount = 10'000'000;

// Ten columns of each kind: numbers, dates, true/false, text.
std::string wideQuery()
{
    std::string select;
    for (int k = 0; k < 10; ++k) {
        const std::string n = std::to_string(k);
        const std::string m = std::to_string(7 + 13 * k);
        select += (select.empty() ? "" : ", ") + ("hash(i + " + n + ") % 100000 AS num" + n);
        select += ", DATE '2020-01-01' + CAST((i * " + m + ") % 2000 AS INTEGER) AS day" + n;
        select += ", (i % " + m + ") < 3 AS flag" + n;
        select += ", 'code ' || ((i * " + m + ") % 40) AS text" + n;
    }
    return "SELECT " + select + " FROM range(" + std::to_string(rowCount) + ") t(i)";
}

struct Scene : vornbench::DocumentScene {
    std::unique_ptr<DataFrameDistributions> view;

    Scene()
        : DocumentScene(AnyFlowSource(UserProvidedQueryFlowSource(wideQuery(), {}, {})), true)
    {
        controller->setView(FrameView::distributions);
        view = std::make_unique<DataFrameDistributions>(*frame, ContainerType::Tab);
        view->resize(1600, 700);
        view->show();
        QApplication::processEvents();
        if (!waitForIdle())
            std::fprintf(stderr, "the first computation did not end\n");
    }

    // Every card in view shows its values and its chart.
    [[nodiscard]] bool visibleCardsDrawn() const
    {
        const std::vector<std::string> visible = view->visibleColumns();
        if (visible.empty() || view->items().empty())
            return false;
        for (const std::string& name : visible) {
            const DistributionColumnItem* card = view->item(name);
            if (!card || !card->valueModel()->reader() || !card->chart()->model() || !card->chart()->statusLabel()->isHidden())
                return false;
        }
        return true;
    }

    // The engine's calls for the cards in view, one after another.
    void engineCallsForVisibleCards() const
    {
        const ExternalCredentials credentials;
        const AnalysisFrame snapshot(*frame->flowDataFrame());
        const Schema schema = engine().getSchema(snapshot, credentials);
        for (const std::string& name : view->visibleColumns()) {
            const auto column = std::find_if(schema.columns.begin(), schema.columns.end(),
                [&](const SchemaItem& item) { return item.name == name; });
            if (column == schema.columns.end())
                continue;
            benchmark::DoNotOptimize(engine().getValueCounts(snapshot, name, credentials, frame->recordLimit));
            if (column->type.isDate())
                benchmark::DoNotOptimize(
                    engine().getTimeDistribution(snapshot, name, TimeBucketGranularity::day, credentials));
            else if (column->type.isNumeric())
                benchmark::DoNotOptimize(engine().getBinnedDistribution(snapshot, name, credentials));
        }
    }
};

std::unique_ptr<Scene> g_scene;

Scene& scene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

void registerOpening()
{
    vornbench::Comparison comparison;
    comparison.name = "Open/Paired";
    comparison.label = "10M rows x 40 columns, cards in view drawn: pipeline over its engine calls";
    comparison.pairs = 3;
    comparison.goal = 1.3;
    comparison.sameRun = [] {
        Scene& s = scene();
        vornbench::SameRunSamples samples;
        s.invalidate();
        samples.theirs = vornbench::timed([&] { s.engineCallsForVisibleCards(); });
        s.invalidate();
        // What the cards show now: drawn means drawn anew, from this run.
        std::map<std::string, DistributionChartDataPtr> before;
        for (const std::string& name : s.view->visibleColumns())
            if (const auto chart = s.frame->state()->distributions->charts.find(name);
                chart != s.frame->state()->distributions->charts.end())
                before[name] = chart->second;
        const auto start = vornbench::Clock::now();
        s.controller->computeFrame(true);
        // The columns out of sight may still be counted: the cards in view
        // are what the user waits for.
        const bool drawn = s.runUntil([&] {
            const FrameStatePtr state = s.frame->state();
            if (!state->distributions->columns || !s.visibleCardsDrawn())
                return false;
            for (const std::string& name : s.view->visibleColumns()) {
                const auto chart = state->distributions->charts.find(name);
                if (chart == state->distributions->charts.end() || chart->second == before[name])
                    return false;
                const auto& counted = *state->distributions->columns;
                if (std::none_of(counted.begin(), counted.end(),
                        [&](const ValueCountsColumnPtr& column) { return column && column->name() == name; }))
                    return false;
            }
            return true;
        });
        samples.ours = vornbench::Sample {vornbench::millisecondsSince(start), std::nullopt};
        if (!drawn || !s.waitForIdle())
            std::fprintf(stderr, "the cards in view were not drawn\n");
        return samples;
    };
    vornbench::registerComparison(std::move(comparison));
}

// Every card scrolled into view and back, a card's width at a time.
void BM_ScrollEveryCard(benchmark::State& state)
{
    Scene& s = scene();
    QScrollBar* bar = s.view->scrollArea()->horizontalScrollBar();
    // The cards that meet the viewport widened by a card either side (cards
    // of 300 with 8 between them), one more for a partial one.
    const int reach = s.view->scrollArea()->viewport()->width() + 2 * DataFrameDistributions::itemWidth;
    const int budget = (reach + DataFrameDistributions::itemWidth + 7) / (DataFrameDistributions::itemWidth + 8) + 1;
    double longest = 0;
    int mostViews = 0;
    for (auto _ : state) {
        int position = 0;
        int direction = 1;
        bool done = false;
        QTimer step;
        step.setInterval(16);
        QObject::connect(&step, &QTimer::timeout, [&] {
            position += direction * DataFrameDistributions::itemWidth / 2;
            if (position >= bar->maximum()) {
                position = bar->maximum();
                direction = -1;
            } else if (position <= 0 && direction < 0) {
                position = 0;
                done = true;
            }
            bar->setValue(position);
            // Without the chart page (offscreen) no web view is made: what
            // counts is how many cards hold one (attached charts).
            int attached = 0;
            for (const DistributionColumnItem* card : s.view->items())
                attached += card->chart()->isAttached() ? 1 : 0;
            mostViews = std::max(mostViews, attached);
        });
        step.start();
        longest = std::max(longest, vornbench::longestStallMs([&] { return !done; }));
        step.stop();
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["stall_goal_ms"] = 50;
    state.counters["most_chart_views"] = mostViews;
    state.counters["chart_view_budget"] = budget;
}

BENCHMARK(BM_ScrollEveryCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerOpening();
    benchmark::RunSpecifiedBenchmarks();
    vornbench::printComparisons(vornbench::loadAverage());
    g_scene.reset();
    benchmark::Shutdown();
    return 0;
}

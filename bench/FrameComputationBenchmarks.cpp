// The frame computation as the user meets it, on a document with the real
// engine and its managers:
// - first preview rows: from a frame change (a computation with
//   distributions, as a change of steps starts) until the frame holds its new
//   preview and its first row reads, against the engine calls those rows
//   need (the schema, then the rows: the count of every row follows them)
//   made directly one after another (goal: at most 1.1 times), as medians
//   of each side's runs and paired (a run of each side per pair, the median
//   of the pairs' ratios: the figure to trust on a shared machine);
// - the main thread's longest stall while a 10-million-row frame recomputes,
//   measured by a probe timer every millisecond (goal: under 50 ms);
// - cancel latency: from the user's cancel of a running computation until
//   the engine is idle and the frame's loading flag is down (goal: 250 ms).
//
// `make bench-frame-computation` (BENCH_ARGS go to Google Benchmark).

#include "DocumentScene.h"
#include "Paired.h"
#include "RatioReporter.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using namespace vorn;

namespace {

using Clock = std::chrono::steady_clock;

std::string rowsQuery(int64_t rows)
{
    return "SELECT i AS id, i % 97 AS k, hash(i) % 100000 AS v, 'region ' || (i % 8) AS region, "
           "DATE '2020-01-01' + CAST(i % 1000 AS INTEGER) AS day FROM range("
        + std::to_string(rows) + ") t(i)";
}

// A document with the pipeline's managers and one frame over a query.
struct Scene : vornbench::DocumentScene {
    explicit Scene(const std::string& query) : DocumentScene(AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {}))) { }
};

constexpr int64_t previewRows = 2'000'000;
constexpr int64_t stallRows = 10'000'000;

// The engine calls of the first rows, made directly; false without a first row.
bool engineFirstPreview(const Scene& scene, const AnalysisFrame& snapshot)
{
    const ExternalCredentials credentials;
    const Schema schema = scene.engine().getSchema(snapshot, credentials);
    auto stream = scene.engine().getPreviewAsArrow(snapshot, credentials, scene.frame->recordLimit, true);
    ArrowPreviewData data(std::move(stream), scene.frame->recordLimit);
    benchmark::DoNotOptimize(schema.columns.size());
    return data.stringValue(0, 0).has_value();
}

// A computation of the frame until its new first row reads; false when it
// never comes.
bool pipelineFirstPreview(const Scene& scene, const std::shared_ptr<ArrowPreviewData>& before)
{
    scene.controller->computeFrame(true);
    return scene.runUntil([&] {
        return scene.frame->state()->arrowPreview != before && scene.frame->state()->arrowPreview->stringValue(0, 0).has_value();
    });
}

void BM_EngineFirstPreview(benchmark::State& state)
{
    Scene scene(rowsQuery(previewRows));
    const AnalysisFrame snapshot(*scene.frame->flowDataFrame());
    for (auto _ : state) {
        state.PauseTiming();
        scene.invalidate();
        state.ResumeTiming();
        if (!engineFirstPreview(scene, snapshot))
            state.SkipWithError("no first row");
    }
}

void BM_PipelineFirstPreview(benchmark::State& state)
{
    Scene scene(rowsQuery(previewRows));
    for (auto _ : state) {
        state.PauseTiming();
        scene.invalidate();
        const auto before = scene.frame->state()->arrowPreview;
        state.ResumeTiming();
        const bool arrived = pipelineFirstPreview(scene, before);
        state.PauseTiming();
        if (!arrived || !scene.waitForIdle())
            state.SkipWithError("the computation did not end");
        state.ResumeTiming();
    }
}

// The scenes of the paired comparison: made on first use, released before
// the application object goes.
struct PairedScenes {
    Scene pipeline{rowsQuery(previewRows)};
    Scene engine{rowsQuery(previewRows)};
    AnalysisFrame snapshot{*engine.frame->flowDataFrame()};
};
std::unique_ptr<PairedScenes> g_paired;

// The same two sides paired (Paired.h): on a shared machine the load of
// other processes then falls on both. The time of a side is its work alone
// (the invalidation before it and the computation's later stages after it
// left out).
void registerPairedFirstPreview()
{
    using Sides = PairedScenes;
    const auto scenes = []() -> Sides& {
        if (!g_paired)
            g_paired = std::make_unique<Sides>();
        return *g_paired;
    };
    vornbench::Comparison comparison;
    comparison.name = "FirstPreview/Paired";
    comparison.label = "first preview rows: pipeline over engine alone";
    comparison.pairs = 31;
    comparison.goal = 1.1;
    comparison.ours = [scenes] {
        Sides& s = scenes();
        s.pipeline.invalidate();
        const auto before = s.pipeline.frame->state()->arrowPreview;
        const auto start = Clock::now();
        const bool arrived = pipelineFirstPreview(s.pipeline, before);
        const vornbench::Sample sample{vornbench::millisecondsSince(start), std::nullopt};
        if (!arrived || !s.pipeline.waitForIdle())
            std::fprintf(stderr, "the computation did not end\n");
        return sample;
    };
    comparison.theirs = [scenes] {
        Sides& s = scenes();
        s.engine.invalidate();
        return vornbench::timed([&] {
            if (!engineFirstPreview(s.engine, s.snapshot))
                std::fprintf(stderr, "no first row\n");
        });
    };
    vornbench::registerComparison(std::move(comparison));
}

void BM_MainThreadStallDuringRecomputation(benchmark::State& state)
{
    Scene scene(rowsQuery(stallRows));
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.invalidate();
        state.ResumeTiming();
        QElapsedTimer sinceTick;
        double stall = 0;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        sinceTick.start();
        probe.start();
        scene.controller->computeFrame(true);
        if (!scene.waitForIdle())
            state.SkipWithError("the computation did not end");
        probe.stop();
        longest = std::max(longest, stall);
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["goal_ms"] = 50;
}

void BM_CancelLatency(benchmark::State& state)
{
    // A computation that would run for minutes unless cancelled.
    Scene scene("SELECT count(*) AS n FROM range(2000000000000) t(i) WHERE hash(i) % 7 = 3");
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.invalidate();
        scene.controller->computeFrame(true);
        const auto task = frameRunner(*scene.frame).activePreviewTask();
        const bool started = scene.runUntil([&] { return scene.engine().hasActiveTasks(); }, 60000);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the engine never started");
            break;
        }
        const auto start = Clock::now();
        task->progress()->cancel();
        const bool ended = scene.runUntil([&] { return !scene.frame->state()->isLoadingPreview && !scene.engine().hasActiveTasks(); }, 60000);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!ended) {
            state.SkipWithError("the cancel never reached the engine");
            break;
        }
        worst = std::max(worst, ms);
    }
    state.counters["worst_cancel_ms"] = worst;
    state.counters["goal_ms"] = 250;
}

BENCHMARK(BM_EngineFirstPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
BENCHMARK(BM_PipelineFirstPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
BENCHMARK(BM_MainThreadStallDuringRecomputation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CancelLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    vornbench::RatioReporter reporter({{"first preview rows: pipeline over engine alone", "BM_PipelineFirstPreview",
        "BM_EngineFirstPreview", 1.1}});
    registerPairedFirstPreview();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    vornbench::printComparisons(vornbench::loadAverage());
    g_paired.reset();
    benchmark::Shutdown();
    return 0;
}

// The frame computation as the user meets it, on a document with the real
// engine and its managers:
// - first preview rows: from a frame change (a computation with
//   distributions, as a change of steps starts) until the frame holds its new
//   preview and its first row reads, against the same engine calls made
//   directly one after another (goal: at most 1.1 times);
// - the main thread's longest stall while a 10-million-row frame recomputes,
//   measured by a probe timer every millisecond (goal: under 50 ms);
// - cancel latency: from the user's cancel of a running computation until
//   the engine is idle and the frame's loading flag is down (goal: 250 ms).
//
// `make bench-frame-computation` (BENCH_ARGS go to Google Benchmark).

#include "RatioReporter.h"

#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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
struct Scene {
    QTemporaryDir cache;
    std::unique_ptr<Document> document;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataFrameController> controller;

    explicit Scene(const std::string& query)
    {
        DocumentServices services;
        services.makeFrameController = DataFrameController::maker();
        const std::string folder = cache.path().toStdString();
        DocumentFeatures features{{},
            {DocumentCoreEngineManager::managerType(
                 [folder] { return std::make_shared<PreviewEngine>(EngineCacheFolders{folder + "/p", folder + "/c"}); }),
                DocumentActivityCenterManager::managerType(), DocumentAutoRefreshCoordinator::managerType(),
                DocumentAdvisoryCenterManager::managerType()}};
        document = std::make_unique<Document>(services, features);
        frame = DataFrame::make(document.get(),
            FlowDataFrame::make(Uuid::random(), "bench", AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {}))),
            QRectF(0, 0, 100, 100));
        // Not added to the document's items: no automatic first computation.
        controller = DataFrameController::make(*frame, document.get());
    }

    [[nodiscard]] PreviewEngine& engine() const { return *coreEngineManager(*document)->engine(); }

    void invalidate() const { engine().invalidateFrame(*frame->flowDataFrame()); }

    bool runUntil(const std::function<bool()>& done, int timeoutMs = 600000) const
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return true;
    }

    // The computation and everything it started have ended.
    bool waitForIdle() const
    {
        return runUntil([&] {
            const auto task = frame->activePreviewTask.lock();
            return (!task || task->hasEnded()) && !frame->state()->isLoadingPreview && !frame->state()->isLoadingDistributions
                && !engine().hasActiveTasks();
        });
    }
};

constexpr int64_t previewRows = 2'000'000;
constexpr int64_t stallRows = 10'000'000;

void BM_EngineFirstPreview(benchmark::State& state)
{
    Scene scene(rowsQuery(previewRows));
    const AnalysisFrame snapshot(*scene.frame->flowDataFrame());
    const ExternalCredentials credentials;
    for (auto _ : state) {
        state.PauseTiming();
        scene.invalidate();
        state.ResumeTiming();
        const Schema schema = scene.engine().getSchema(snapshot, credentials);
        const FrameShape shape = scene.engine().getShape(snapshot, credentials);
        auto stream = scene.engine().getPreviewAsArrow(snapshot, credentials, scene.frame->recordLimit, true);
        ArrowPreviewData data(std::move(stream), int64_t(shape.nRows), scene.frame->recordLimit);
        benchmark::DoNotOptimize(schema.columns.size());
        if (!data.stringValue(0, 0))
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
        scene.controller->computeFrame(true);
        const bool arrived = scene.runUntil([&] {
            return scene.frame->state()->arrowPreview != before && scene.frame->state()->arrowPreview->stringValue(0, 0).has_value();
        });
        state.PauseTiming();
        if (!arrived || !scene.waitForIdle())
            state.SkipWithError("the computation did not end");
        state.ResumeTiming();
    }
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
        const auto task = scene.frame->activePreviewTask.lock();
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
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

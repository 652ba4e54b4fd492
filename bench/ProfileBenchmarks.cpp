// A frame's profile as the user meets it, on a document with the real
// engine and the profile controller, over 10 million generated rows:
// - the profile from the tab: from the tab's run of the sixteen default
//   cases until every case has answered and every card has its chart data
//   (the tab's own fetches included), against the sixteen cases alone made
//   directly in the engine under the same bound (three at a time), paired
//   (goal: at most 1.2 times);
// - a preview asked while a profile runs, against the same preview alone
//   (goal: at most 1.5 times), paired;
// - cancel latency: from the user's Stop until the engine is idle (goal:
//   250 ms).
//
// `make bench-profile` (BENCH_ARGS go to Google Benchmark).

#include "DocumentScene.h"
#include "Paired.h"

#include "VornTrevani/Profile/ProfileCardChart.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileTabModel.h"

#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

using namespace vorn;

namespace {

using vornbench::Clock;

constexpr int64_t profileRows = 10'000'000;

std::string rowsQuery(int64_t rows, int64_t salt = 0)
{
    return "SELECT i AS id, i % 97 AS k, (hash(i + " + std::to_string(salt)
        + ") % 100000) * 0.01 AS v, 'region ' || (i % 8) AS region, i % 3 = 0 AS flag, "
          "DATE '2020-01-01' + CAST(i % 1000 AS INTEGER) AS day FROM range("
        + std::to_string(rows) + ") t(i)";
}

struct Scene : vornbench::DocumentScene {
    explicit Scene(const std::string& query)
        : DocumentScene(AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {})), true,
              {ProfileController::managerType()})
    {
    }
    [[nodiscard]] ProfileController& profiles() const { return *profileController(*document); }
};

// Every card that can draw a chart has its data.
bool everyCardFilled(const ProfileTabModel& model)
{
    if (model.fetcher().fetchesUnderWay() > 0 || model.columns().empty())
        return false;
    for (const ProfileColumnData& column : model.columns())
        if (!profileCardChartData(column))
            return false;
    return true;
}

// The tab's profile: the default cases and the cards' data.
vornbench::Sample profileFromTheTab(Scene& scene)
{
    scene.invalidate();
    const auto start = Clock::now();
    // A new tab: its chart data come from the frame's charts or its fetches.
    ProfileTabModel model(scene.frame, scene.profiles());
    model.runDefaultCases();
    const bool done = scene.runUntil(
        [&] { return !scene.profiles().activeJob(scene.frame->id()) && everyCardFilled(model); });
    const vornbench::Sample sample{vornbench::millisecondsSince(start), std::nullopt};
    if (!done)
        std::fprintf(stderr, "the profile never filled every card\n");
    return sample;
}

// The sixteen cases straight in the engine, three at a time.
vornbench::Sample casesAlone(Scene& scene)
{
    scene.invalidate();
    const AnalysisFrame snapshot(*scene.frame->flowDataFrame());
    QThreadPool pool;
    pool.setMaxThreadCount(ProfileController::maxConcurrentCases);
    std::atomic<int> failures = 0;
    const auto start = Clock::now();
    for (const ProfileCase& profileCase : defaultProfileCases())
        pool.start([&, profileCase] {
            try {
                benchmark::DoNotOptimize(scene.engine().executeProfileCase(snapshot, profileCase, {}));
            } catch (const std::exception&) {
                ++failures;
            }
        });
    pool.waitForDone();
    const vornbench::Sample sample{vornbench::millisecondsSince(start), std::nullopt};
    if (failures > 0)
        std::fprintf(stderr, "%d cases failed\n", failures.load());
    return sample;
}

// The frame's work has ended and nothing new starts for a moment (its
// charts follow its preview).
bool settled(Scene& scene)
{
    for (int quiet = 0; quiet < 3;) {
        if (!scene.waitForIdle())
            return false;
        const bool stillIdle = !scene.runUntil([&] { return scene.engine().hasActiveTasks(); }, 100);
        quiet = stillIdle ? quiet + 1 : 0;
    }
    return true;
}

// Made on first use, gone before the application object.
std::unique_ptr<Scene> g_scene;

Scene& profileScene()
{
    if (!g_scene) {
        g_scene = std::make_unique<Scene>(rowsQuery(profileRows));
        // The frame's own computation (preview, charts) ends first, as it
        // has when the user opens the profile tab. It starts from the main
        // loop: before its schema has arrived the engine is idle only
        // because nothing has started yet, and its work would then run
        // during the first measurement (and be counted as the profile's).
        const bool previewed = g_scene->runUntil([] { return g_scene->frame->state()->schema != nullptr; });
        if (!previewed || !settled(*g_scene))
            std::fprintf(stderr, "the frame never settled\n");
    }
    return *g_scene;
}

// A preview that reads every row (sorted), of a flow no cache holds.
vornbench::Sample previewOnce(Scene& scene, int64_t salt)
{
    const auto flow = FlowDataFrame::make(Uuid::random(), "preview",
        AnyFlowSource(UserProvidedQueryFlowSource(
            "SELECT * FROM (" + rowsQuery(profileRows / 2, salt) + ") ORDER BY v DESC", {}, {})));
    return vornbench::timed([&] { benchmark::DoNotOptimize(scene.engine().getPreview(*flow, {}, 1000)); });
}

void registerComparisons()
{
    vornbench::Comparison profile;
    profile.name = "ProfileFromTheTab";
    profile.label = "sixteen cases and every card, 10M rows: the tab over the cases alone";
    profile.pairs = 3;
    profile.goal = 1.2;
    profile.ours = [] { return profileFromTheTab(profileScene()); };
    profile.theirs = [] { return casesAlone(profileScene()); };
    vornbench::registerComparison(std::move(profile));

    static std::atomic<int64_t> salt = 1;
    vornbench::Comparison preview;
    preview.name = "PreviewDuringAProfile";
    preview.label = "a 5M-row sorted preview: during a profile over alone";
    preview.pairs = 3;
    preview.goal = 1.5;
    preview.ours = [] {
        Scene& scene = profileScene();
        scene.invalidate();
        settled(scene);
        scene.profiles().startJob(scene.frame, defaultProfileCases());
        // The profile's calls are running.
        scene.runUntil([&] { return scene.engine().totalActiveTasks() >= 2; }, 60000);
        const vornbench::Sample sample = previewOnce(scene, salt++);
        scene.profiles().cancelJob(scene.frame->id());
        scene.runUntil([&] { return !scene.profiles().activeJob(scene.frame->id()) && !scene.engine().hasActiveTasks(); });
        return sample;
    };
    preview.theirs = [] {
        Scene& scene = profileScene();
        settled(scene);
        return previewOnce(scene, salt++);
    };
    vornbench::registerComparison(std::move(preview));
}

void BM_ProfileCancelLatency(benchmark::State& state)
{
    Scene& scene = profileScene();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.invalidate();
        settled(scene);
        scene.profiles().startJob(scene.frame, defaultProfileCases());
        const bool started = scene.runUntil([&] { return scene.engine().totalActiveTasks() >= 2; }, 60000);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the profile never reached the engine");
            break;
        }
        const auto start = Clock::now();
        scene.profiles().cancelJob(scene.frame->id());
        const bool ended = scene.runUntil([&] { return !scene.engine().hasActiveTasks(); }, 60000);
        const double ms = vornbench::millisecondsSince(start);
        if (!ended) {
            state.SkipWithError("the cancel never reached the engine");
            break;
        }
        worst = std::max(worst, ms);
        state.PauseTiming();
        scene.runUntil([&] { return !scene.profiles().activeJob(scene.frame->id()); });
        state.ResumeTiming();
    }
    state.counters["worst_cancel_ms"] = worst;
    state.counters["goal_ms"] = 250;
}

// Each default case alone, cancelled halfway through: how long its call
// goes on after the cancel (the evidence for which stage keeps the engine
// busy). Printed, not compared.
void BM_CaseCancelLatency(benchmark::State& state)
{
    Scene& scene = profileScene();
    const AnalysisFrame snapshot(*scene.frame->flowDataFrame());
    const std::vector<ProfileCase> cases = defaultProfileCases();
    for (auto _ : state) {
        for (const ProfileCase& profileCase : cases) {
            scene.invalidate();
            const auto aloneStart = Clock::now();
            try {
                benchmark::DoNotOptimize(scene.engine().executeProfileCase(snapshot, profileCase, {}));
            } catch (const std::exception&) {
            }
            const double alone = vornbench::millisecondsSince(aloneStart);
            scene.invalidate();
            auto call = std::make_shared<AnalysisFrame>(snapshot);
            call->id = Uuid::random();
            call->record = cvorn::CFlowDataFrame(call->id.toString(), snapshot.record.name(),
                snapshot.record.source(), snapshot.record.transforms());
            std::atomic<bool> ended = false;
            std::thread worker([&] {
                try {
                    benchmark::DoNotOptimize(scene.engine().executeProfileCase(*call, profileCase, {}));
                } catch (const std::exception&) {
                }
                ended = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(alone / 2)));
            const auto cancelStart = Clock::now();
            scene.engine().cancelTasks(*call);
            while (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const double returned = vornbench::millisecondsSince(cancelStart);
            worker.join();
            std::fprintf(stderr, "case %-28s alone %7.0f ms, cancelled at %6.0f ms: returned after %6.0f ms%s\n",
                profileCase.name.c_str(), alone, alone / 2, returned, ended ? "" : " (never)");
        }
    }
}

BENCHMARK(BM_CaseCancelLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK(BM_ProfileCancelLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerComparisons();
    benchmark::RunSpecifiedBenchmarks();
    vornbench::printComparisons(vornbench::loadAverage());
    g_scene.reset();
    benchmark::Shutdown();
    return 0;
}

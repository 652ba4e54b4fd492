// vorn-bench-pipelines: frames of 10, 100, 1,000 and 10,000 steps over one
// small CSV file (1,000 rows), through the application's preview engine:
// - Prepare/<steps>: the frame's schema (compiled and prepared; a long
//   pipeline's segments are stored without rows);
// - Preview/<steps>: its first 100 rows.
// The cost should grow in proportion to the steps (the "per step" counter
// stays flat); the goal is a 1,000-step preview under 2 s. Afterwards each
// size is prepared and previewed once more in a process of its own, which
// prints its peak resident memory (`--peak <steps>`).
//
// The steps repeat a cycle of eight that keeps the frame's columns: a filter,
// upper case, trim, a cast, a rename there and back, a custom column and its
// deletion; some fold into one SELECT, some cannot.
//
//   make bench-pipelines [BENCH_ARGS=…]

#include "LongPipeline.h"

#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int steps[] = {10, 100, 1000, 10000};
constexpr int32_t previewLimit = 100;

// A private folder with the CSV file and the engine's cache folders.
struct Workspace {
    std::string folder;
    std::string csv;

    Workspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-pipelines-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no private folder can be made");
        folder = pattern;
        csv = folder + "/rows.csv";
        std::ofstream out(csv);
        out << "n,label\n";
        for (int i = 0; i < 1000; ++i)
            out << i << ", row " << i << " \n";
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    [[nodiscard]] std::unique_ptr<vorn::PreviewEngine> engine() const
    {
        auto engine = std::make_unique<vorn::PreviewEngine>(vorn::EngineCacheFolders::inside(folder + "/cache"));
        // Each request does its work: no preview is kept between iterations.
        engine->setDiskCaching(false);
        return engine;
    }
};

void prepareAndPreview(const vorn::PreviewEngine& engine, const vorn::FlowDataFrame& frame, bool preview)
{
    const vorn::Schema schema = engine.getSchema(frame, {});
    benchmark::DoNotOptimize(schema);
    if (preview) {
        const auto rows = engine.getPreview(frame, {}, previewLimit);
        if (rows->nRows() != previewLimit)
            throw std::runtime_error("the preview lacks rows");
    }
}

// The process's peak resident memory. Not getrusage's ru_maxrss: Linux
// carries that across exec, so a spawned child would report its parent's peak.
long peakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    throw std::runtime_error("the peak resident memory cannot be read");
}

// Peak memory: one size prepared and previewed in a process of its own.
int peak(int count)
{
    const Workspace workspace;
    const auto engine = workspace.engine();
    prepareAndPreview(*engine, *vornbench::longPipelineFrame(workspace.csv, count), true);
    std::printf("%6d steps: peak resident memory %.0f MB\n", count, double(peakResidentKilobytes()) / 1024.0);
    return 0;
}

void reportPeaks()
{
    std::printf("Peak resident memory, prepare and preview, each size in a process of its own:\n");
    std::fflush(stdout);
    for (const int count : steps) {
        std::string program = "/proc/self/exe";
        std::string flag = "--peak";
        std::string size = std::to_string(count);
        char* argv[] = {program.data(), flag.data(), size.data(), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("the peak-memory process cannot be started");
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("the peak-memory process failed for " + size + " steps");
    }
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "--peak") == 0)
            return peak(std::atoi(argv[2]));
        int count = argc;
        benchmark::Initialize(&count, argv);
        if (benchmark::ReportUnrecognizedArguments(count, argv))
            return 1;

        const Workspace workspace;
        const auto engine = workspace.engine();
        std::vector<vorn::FlowDataFramePtr> frames;
        for (const int size : steps) {
            frames.push_back(vornbench::longPipelineFrame(workspace.csv, size));
            const vorn::FlowDataFrame& frame = *frames.back();
            for (const bool preview : {false, true}) {
                auto* benchmark = benchmark::RegisterBenchmark(
                    (std::string(preview ? "Preview/" : "Prepare/") + std::to_string(size)).c_str(),
                    [&engine, &frame, preview, size](benchmark::State& state) {
                        for (auto _ : state)
                            prepareAndPreview(*engine, frame, preview);
                        // Steps per second, inverted: the time per step (shown in seconds, "500us").
                        state.counters["per step"] = benchmark::Counter(
                            double(size), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
                    });
                benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
                if (size >= 1000)
                    benchmark->Iterations(1);
            }
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        reportPeaks();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-bench-pipelines: %s\n", error.what());
        return 1;
    }
}

// vorn-bench-memory <mode> <arguments…>: one measured piece of work in a
// process of its own, so that its peak resident memory is that work's.
// Prints "ms=<milliseconds> peak_mb=<megabytes>" on standard output.
//
//   checkpoint-held <parquet file> <empty folder>
//       the checkpoint of a frame over the file written the way it was
//       before: every row fetched into memory, then written (a preview of all
//       rows cached on disk);
//   checkpoint-streamed <parquet file> <empty folder>
//       the same checkpoint as the engine writes it: a COPY that streams the
//       rows into the file;
//   preview-all <file> <empty folder>
//       every row of a frame over the file through getPreview, after a
//       schema request (untimed) that learns the file's layout;
//   select-all <SELECT statement>
//       the statement on bare DuckDB, its rows materialized;
//   distributions <file> <empty folder> <milliseconds>
//       what the application computes for a frame it opens, on the engine
//       alone: the schema, the first 50,000 rows, then side by side the
//       shape, every column's value counts (one after the other), the
//       charts of its numeric and date columns (one after the other) and the
//       checkpoint, after which those analyses start again. The
//       peak is read <milliseconds> after the start, whatever is still
//       running, and the process ends there.

#include "VornCore/Preview/BinnedDistributionColumn.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/FrameShape.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Preview/TimeBucketGranularity.h"
#include "VornCore/Preview/TimeValueCountsColumn.h"

#include "CVornCore/Duck/DuckDB.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

vorn::FlowDataFramePtr frameOver(const std::string& path)
{
    return vorn::FlowDataFrame::make(
        vorn::Uuid::random(), "Sales", vorn::AnyFlowSource(vorn::LocalFlowSource(vorn::Uuid::random(), vorn::FileUrl(path))));
}

// The peak resident memory of this process's own address space (VmHWM).
// Not getrusage's ru_maxrss: Linux carries that over an exec from the
// address space the process had before, and a process spawned by a large
// one (posix_spawn shares the parent's memory until the exec) would report
// the parent's peak.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

size_t parquetFilesIn(const std::string& folder)
{
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.path().extension() == ".parquet";
    return files;
}

// The application's analyses of a new frame, on the engine alone, until
// `deadline`: prints the peak then and ends the process.
[[noreturn]] void runDistributions(const std::string& path, const std::string& folder, std::chrono::milliseconds window)
{
    const auto deadline = std::chrono::steady_clock::now() + window;
    // Never destroyed: the process ends while its threads still run.
    auto* engine = new vorn::PreviewEngine(vorn::EngineCacheFolders::inside(folder));
    const vorn::FlowDataFramePtr frame = frameOver(path);
    const vorn::ExternalCredentials credentials;
    const auto analysed = std::make_shared<const vorn::AnalysisFrame>(*frame);
    const vorn::Schema schema = engine->getSchema(*analysed, credentials);
    (void)engine->getPreview(*frame, credentials, 50000);
    const auto before = [deadline] { return std::chrono::steady_clock::now() < deadline; };
    // One round of the analyses, side by side as the application runs them.
    const auto analyse = [=] {
        std::thread([=] { (void)engine->getShape(*analysed, credentials); }).detach();
        std::thread([=] {
            for (const vorn::SchemaItem& column : schema.columns)
                if (before() && !column.isUnsupportedType())
                    (void)engine->getValueCounts(*analysed, column.name, credentials, 50000);
        }).detach();
        std::thread([=] {
            for (const vorn::SchemaItem& column : schema.columns) {
                if (!before())
                    break;
                if (column.type.isDate())
                    (void)engine->getTimeDistribution(*analysed, column.name, vorn::TimeBucketGranularity::day, credentials);
                else if (column.type.isNumeric())
                    (void)engine->getBinnedDistribution(*analysed, column.name, credentials);
            }
        }).detach();
    };
    analyse();
    // The application's checkpoint of a new local file runs beside them, and
    // once written the frame's analyses start again over it (the first
    // round's calls in flight go on).
    std::thread([=] {
        engine->autoCreateCheckpoints(*analysed, credentials);
        if (before())
            analyse();
    }).detach();
    std::this_thread::sleep_until(deadline);
    std::printf("ms=%.3f peak_mb=%.1f\n", double(window.count()), peakMegabytes());
    std::fflush(stdout);
    std::quick_exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    using Clock = std::chrono::steady_clock;
    try {
        Clock::time_point start;
        bool done = false;
        if (mode == "checkpoint-held" || mode == "checkpoint-streamed" || mode == "preview-all") {
            if (argc != 4)
                return 2;
            const std::string folder = argv[3];
            vorn::PreviewEngine engine(vorn::EngineCacheFolders::inside(folder));
            const auto frame = frameOver(argv[2]);
            const vorn::ExternalCredentials credentials;
            if (mode == "checkpoint-streamed") {
                start = Clock::now();
                engine.createCheckpoint(*frame, credentials);
                done = parquetFilesIn(folder) == 1;
            } else if (mode == "checkpoint-held") {
                engine.setDiskCaching(true);
                start = Clock::now();
                (void)engine.getPreviewAsArrow(*frame, credentials, std::numeric_limits<int32_t>::max(), true);
                done = parquetFilesIn(folder) == 1;
            } else {
                engine.setDiskCaching(false);
                (void)engine.getSchema(*frame, credentials);
                start = Clock::now();
                done = engine.getPreview(*frame, credentials, std::numeric_limits<int32_t>::max())->nRows() > 0;
            }
        } else if (mode == "distributions") {
            if (argc != 5)
                return 2;
            runDistributions(argv[2], argv[3], std::chrono::milliseconds(std::stoll(argv[4])));
        } else if (mode == "select-all") {
            const cvorn::DuckDatabase database;
            const cvorn::DuckConnection connection(database);
            start = Clock::now();
            done = connection.query(argv[2]).rowCount() > 0;
        } else {
            return 2;
        }
        const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("ms=%.3f peak_mb=%.1f\n", milliseconds, peakMegabytes());
        return done ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-bench-memory: %s\n", error.what());
        return 1;
    }
}

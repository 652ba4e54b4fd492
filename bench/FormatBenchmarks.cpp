// Export and read benchmarks of the file formats (see FormatBenchmarks.h).
//
// Exports: ExportEngine writing the frame over the data set's Parquet file
// (no steps) to Parquet and to CSV, against `COPY (SELECT * FROM
// read_parquet(…)) TO …` with the same options on bare DuckDB. Goal: ours at
// most 1.1 times DuckDB's time.
//
// Reads: the row count of a frame over a 100,000-row sheet and over a
// 10-million-row Arrow file, the first time the file is seen (its Parquet
// copy is made) and once the copy exists, against the same frame over the
// same rows as Parquet.

#include "FormatBenchmarks.h"

#include "BareDuckDB.h"

#include "CVornCore/Sql/SqlQuoting.h"
#include "VornCore/Export/ExportEngine.h"
#include "VornCore/Export/LocalExportConfig.h"
#include "VornCore/Preview/PreviewEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vornbench {

namespace {

namespace fs = std::filesystem;

struct FormatFixture {
    std::unique_ptr<vorn::PreviewEngine> engine;
    std::unique_ptr<vorn::ExportEngine> exporter;
    vorn::ExternalCredentials credentials;
    std::unique_ptr<BareDuckDB> duck;
    std::string out;
    std::string sheet;          // 100,000 rows as .xlsx
    std::string sheetParquet;   // the same rows as Parquet
    std::string arrow;          // the data set as an Arrow file
    std::string parquet;        // the data set
};

FormatFixture* fixture = nullptr;

vorn::FlowDataFramePtr frameOver(const std::string& path, std::optional<vorn::AnySourceOption> option = std::nullopt)
{
    return vorn::FlowDataFrame::make(vorn::Uuid::random(), "Sales",
        vorn::AnyFlowSource(vorn::LocalFlowSource(vorn::Uuid::random(), vorn::FileUrl(path), std::move(option))));
}

void exportOnce(const vorn::FlowDataFrame& frame, const std::string& path, vorn::ExportFormatOptions format)
{
    fixture->exporter->exportFrame(frame, vorn::LocalExportConfig(vorn::FileUrl(path), std::move(format)), fixture->credentials);
}

void oursExport(benchmark::State& state, vorn::ExportFormatOptions format, const std::string& name)
{
    const auto frame = frameOver(fixture->parquet);
    const std::string target = fixture->out + "/" + name;
    for (auto _ : state) {
        exportOnce(*frame, target, format);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
}

void duckCopy(benchmark::State& state, const std::string& name, const std::string& options)
{
    const std::string target = fixture->out + "/" + name;
    const std::string sql = "COPY (SELECT * FROM read_parquet(" + cvorn::quoteLiteral(fixture->parquet) + ")) TO "
        + cvorn::quoteLiteral(target) + " " + options;
    for (auto _ : state) {
        (void)fixture->duck->run(sql);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
}

// The frame's row count; a first read forgets the file's copy first.
void oursCount(benchmark::State& state, const vorn::FlowDataFramePtr& frame, bool firstRead)
{
    uint64_t rows = 0;
    for (auto _ : state) {
        if (firstRead) {
            state.PauseTiming();
            fixture->engine->invalidateAllCaches();
            state.ResumeTiming();
        }
        rows = fixture->engine->getShape(*frame, fixture->credentials).nRows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

} // namespace

std::vector<RatioReporter::Comparison> registerFormatBenchmarks(const BenchData& data, const std::string& workFolder)
{
    static FormatFixture instance;
    fixture = &instance;
    fs::create_directories(workFolder);
    fs::permissions(workFolder, fs::perms::owner_all, fs::perm_options::replace);
    const auto cacheHome = fs::path(workFolder) / "engine-cache";
    instance.engine = std::make_unique<vorn::PreviewEngine>(vorn::EngineCacheFolders::inside(cacheHome.string()));
    instance.engine->setDiskCaching(false);
    instance.engine->invalidateAllCaches();
    instance.exporter = std::make_unique<vorn::ExportEngine>(*instance.engine);
    instance.duck = std::make_unique<BareDuckDB>();
    instance.out = workFolder + "/out";
    fs::create_directories(instance.out);
    instance.parquet = data.parquetPath;

    // Inputs, made once with our own writers.
    instance.sheetParquet = workFolder + "/sheet-100k.parquet";
    instance.sheet = workFolder + "/sheet-100k.xlsx";
    instance.arrow = workFolder + "/sales-10m.arrow";
    if (!fs::exists(instance.sheetParquet))
        (void)instance.duck->run("COPY (SELECT * FROM read_parquet(" + cvorn::quoteLiteral(data.parquetPath)
            + ") LIMIT 100000) TO " + cvorn::quoteLiteral(instance.sheetParquet) + " (FORMAT parquet)");
    if (!fs::exists(instance.sheet))
        exportOnce(*frameOver(instance.sheetParquet), instance.sheet, vorn::ExcelExportOptions{true});
    if (!fs::exists(instance.arrow))
        exportOnce(*frameOver(data.parquetPath), instance.arrow, vorn::ArrowIPCExportOptions{});

    const auto slow = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    slow(benchmark::RegisterBenchmark("Export/Parquet/Vorn",
        [](benchmark::State& s) { oursExport(s, vorn::ParquetExportOptions{}, "sales.parquet"); }));
    slow(benchmark::RegisterBenchmark("Export/Parquet/DuckDB",
        [](benchmark::State& s) { duckCopy(s, "sales.parquet", "(FORMAT PARQUET, COMPRESSION 'SNAPPY')"); }));
    slow(benchmark::RegisterBenchmark("Export/CSV/Vorn",
        [](benchmark::State& s) { oursExport(s, vorn::CSVExportOptions{}, "sales.csv"); }));
    slow(benchmark::RegisterBenchmark("Export/CSV/DuckDB",
        [](benchmark::State& s) { duckCopy(s, "sales.csv", "(FORMAT CSV, DELIMITER ',', HEADER TRUE)"); }));

    static const auto sheetFrame = frameOver(instance.sheet,
        vorn::AnySourceOption(vorn::ExcelSourceOption("Sales", true, false, false, false, false, false)));
    static const auto sheetParquetFrame = frameOver(instance.sheetParquet);
    static const auto arrowFrame = frameOver(instance.arrow);
    static const auto parquetFrame = frameOver(instance.parquet);
    slow(benchmark::RegisterBenchmark("Read/Sheet100k/VornFirstRead", [](benchmark::State& s) { oursCount(s, sheetFrame, true); }));
    slow(benchmark::RegisterBenchmark("Read/Sheet100k/Vorn", [](benchmark::State& s) { oursCount(s, sheetFrame, false); }));
    slow(benchmark::RegisterBenchmark("Read/Sheet100k/Parquet", [](benchmark::State& s) { oursCount(s, sheetParquetFrame, false); }));
    slow(benchmark::RegisterBenchmark("Read/Arrow10M/VornFirstRead", [](benchmark::State& s) { oursCount(s, arrowFrame, true); }));
    slow(benchmark::RegisterBenchmark("Read/Arrow10M/Vorn", [](benchmark::State& s) { oursCount(s, arrowFrame, false); }));
    slow(benchmark::RegisterBenchmark("Read/Arrow10M/Parquet", [](benchmark::State& s) { oursCount(s, parquetFrame, false); }));

    return {
        {"export 10M rows to Parquet", "Export/Parquet/Vorn", "Export/Parquet/DuckDB", 1.1},
        {"export 10M rows to CSV", "Export/CSV/Vorn", "Export/CSV/DuckDB", 1.1},
        {"100k-row sheet, first read (copy made)", "Read/Sheet100k/VornFirstRead", "Read/Sheet100k/Parquet", std::nullopt},
        {"100k-row sheet, copy made", "Read/Sheet100k/Vorn", "Read/Sheet100k/Parquet", std::nullopt},
        {"10M-row Arrow file, first read (copy made)", "Read/Arrow10M/VornFirstRead", "Read/Arrow10M/Parquet", std::nullopt},
        {"10M-row Arrow file, copy made", "Read/Arrow10M/Vorn", "Read/Arrow10M/Parquet", std::nullopt},
    };
}

void reportCheckpointMemory(const BenchData& data, const std::string& workFolder)
{
    for (const char* mode : {"held", "streamed"}) {
        const std::string folder = workFolder + "/memory-" + mode;
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string program = VORN_BENCH_MEMORY_PROGRAM;
        std::vector<std::string> arguments = {program, mode, data.parquetPath, folder};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("vorn-bench-memory cannot be started");
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error(std::string("vorn-bench-memory failed in mode ") + mode);
        fs::remove_all(folder);
    }
}

} // namespace vornbench

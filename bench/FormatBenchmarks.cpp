// Export and read comparisons of the file formats (see FormatBenchmarks.h).
//
// Exports: ExportEngine writing the frame over the data set's Parquet file
// (no steps) to Parquet and to CSV, against `COPY (SELECT * FROM
// read_parquet(…)) TO …` with the same options on bare DuckDB. Ours hands
// the file to the disk before it moves it into place (a crash never leaves
// half a file where the user asked for one), which `COPY` does not: the goal
// (at most 1.1 times DuckDB's time) is against the "/Flushed" pairs, whose
// DuckDB side flushes the file too; the pairs against a bare COPY say what
// the flush costs (no goal).
//
// Reads: the row count of a frame over a 100,000-row sheet and over the data
// set as an Arrow file, the first time the file is seen (its Parquet copy is
// made) and once the copy exists, against the same frame over the same rows
// as Parquet; and the first read of Arrow files of 1, 4 and 8 million rows
// whose text column is coded by a dictionary of half as many values (as
// apache-arrow's writer codes every text column), against the same values
// written plain: the time a read takes grows with the rows, not their square.

#include "FormatBenchmarks.h"

#include "BareDuckDB.h"
#include "MemoryProbe.h"
#include "Paired.h"

#include "ArrowCodedColumns.h"

#include "CVornCore/Sql/SqlQuoting.h"
#include "VornCore/Export/ExportEngine.h"
#include "VornCore/Export/LocalExportConfig.h"
#include "VornCore/Preview/FrameShape.h"
#include "VornCore/Preview/PreviewEngine.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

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

// Whether a comparison's DuckDB side flushes its file as ours does. Then
// neither side leaves the disk more to write than the other, and runs
// follow each other as a user's would, with no sync between them; against
// a bare COPY, which leaves its file to the page cache, each run is
// followed by a sync (untimed): a gigabyte left dirty by such a run, or the
// discards of the file just removed, otherwise fell on the next run, of
// either side (five pairs of the CSV export read from 0.36 to 6.5 ×).
enum class Flush { no, yes };

void removeOutput(const std::string& target, Flush flush)
{
    fs::remove(target);
    if (flush == Flush::no)
        ::sync();
}

std::function<Sample()> oursExport(vorn::ExportFormatOptions format, const std::string& name, Flush flush)
{
    return [format, name, flush] {
        static const auto frame = frameOver(fixture->parquet);
        const std::string target = fixture->out + "/" + name;
        const Sample sample = timed([&] { exportOnce(*frame, target, format); });
        removeOutput(target, flush);
        return sample;
    };
}

// A document's first export: an engine made anew (a document just opened)
// shows the frame's first rows, and a second later (the user choosing where
// to save) the export starts, timed until it returns. The engine's making,
// the rows and its end are not timed.
std::function<Sample()> oursFirstExport(vorn::ExportFormatOptions format, const std::string& name)
{
    return [format, name] {
        static const auto frame = frameOver(fixture->parquet);
        const std::string target = fixture->out + "/" + name;
        const fs::path cache = fs::path(fixture->out).parent_path() / "first-export-engine";
        fs::remove_all(cache);
        Sample sample;
        {
            vorn::PreviewEngine engine(vorn::EngineCacheFolders::inside(cache.string()));
            engine.setDiskCaching(false);
            const vorn::ExportEngine exporter(engine);
            benchmark::DoNotOptimize(engine.getPreview(*frame, fixture->credentials, 1000));
            std::this_thread::sleep_for(std::chrono::seconds(1));
            sample = timed([&] {
                exporter.exportFrame(*frame, vorn::LocalExportConfig(vorn::FileUrl(target), format), fixture->credentials);
            });
        }
        removeOutput(target, Flush::yes);
        fs::remove_all(cache);
        return sample;
    };
}

// Waits until the file, its bytes and its size, is on the disk.
void flushToDisk(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

std::function<Sample()> duckCopy(const std::string& name, const std::string& options, Flush flush)
{
    return [name, options, flush] {
        const std::string target = fixture->out + "/" + name;
        const std::string sql = "COPY (SELECT * FROM read_parquet(" + cvorn::quoteLiteral(fixture->parquet) + ")) TO "
            + cvorn::quoteLiteral(target) + " " + options;
        const Sample sample = timed([&] {
            (void)fixture->duck->run(sql);
            if (flush == Flush::yes)
                flushToDisk(target);
        });
        removeOutput(target, flush);
        return sample;
    };
}

// The frame's row count; a first read forgets the file's copy first.
std::function<Sample()> oursCount(vorn::FlowDataFramePtr frame, bool firstRead)
{
    return [frame, firstRead] {
        if (firstRead)
            fixture->engine->invalidateAllCaches();
        return timed([&] { benchmark::DoNotOptimize(fixture->engine->getShape(*frame, fixture->credentials).nRows); });
    };
}

// Writes `bytes` to `path`, whole or not at all.
void writeWhole(const std::string& path, const std::string& bytes)
{
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + partial);
    }
    fs::rename(partial, path);
}

// The files of `rows` rows of an id and a text coded by a dictionary of half
// as many texts, and of the same rows plain (ArrowCodedColumns.h), in
// `folder`, written once: their paths.
std::pair<std::string, std::string> codedTextFiles(const std::string& folder, int64_t rows)
{
    const std::string label = rowCountLabel(rows);
    const std::string coded = folder + "/coded-texts-v1-" + label + ".arrow";
    const std::string plain = folder + "/plain-texts-v1-" + label + ".arrow";
    if (!fs::exists(coded) || !fs::exists(plain)) {
        // One batch, as a table made whole in memory is written.
        const cvorn::testing::CodedColumnFiles files = cvorn::testing::codedColumnFiles({rows, rows / 2, 0});
        writeWhole(coded, files.coded);
        writeWhole(plain, files.plain);
    }
    return {coded, plain};
}

// Bare DuckDB's side of a document's first export: a database opened anew
// reads the file's first rows, and a second later its first COPY runs, then
// the file is flushed, timed together. The database's opening, the rows and
// its close are not timed. A new database's first COPY takes most of its
// memory fresh from the system, which a database that just copied the same
// rows (duckCopy) has at hand.
std::function<Sample()> duckFirstCopy(const std::string& name, const std::string& options)
{
    return [name, options] {
        const std::string target = fixture->out + "/" + name;
        const std::string source = "read_parquet(" + cvorn::quoteLiteral(fixture->parquet) + ")";
        const std::string sql = "COPY (SELECT * FROM " + source + ") TO " + cvorn::quoteLiteral(target) + " " + options;
        Sample sample;
        {
            const BareDuckDB duck;
            (void)duck.run("SELECT * FROM " + source + " LIMIT 1000");
            std::this_thread::sleep_for(std::chrono::seconds(1));
            sample = timed([&] {
                (void)duck.run(sql);
                flushToDisk(target);
            });
        }
        removeOutput(target, Flush::yes);
        return sample;
    };
}

} // namespace

void registerFormatBenchmarks(const BenchData& data, const std::string& workFolder)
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
    instance.arrow = workFolder + "/sales.arrow";
    if (!fs::exists(instance.sheetParquet))
        (void)instance.duck->run("COPY (SELECT * FROM read_parquet(" + cvorn::quoteLiteral(data.parquetPath)
            + ") LIMIT 100000) TO " + cvorn::quoteLiteral(instance.sheetParquet) + " (FORMAT parquet)");
    if (!fs::exists(instance.sheet))
        exportOnce(*frameOver(instance.sheetParquet), instance.sheet, vorn::ExcelExportOptions{true});
    if (!fs::exists(instance.arrow))
        exportOnce(*frameOver(data.parquetPath), instance.arrow, vorn::ArrowIPCExportOptions{});

    const std::string size = data.rowsLabel() + " rows";
    const int pairs = 5;
    // A flush of a gigabyte takes this disk from 0.1 to 0.8 s, on either side,
    // so the exports take nine pairs, after one unmeasured run of each side
    // (the engine's first export of a file took 2.7 s where the next 0.5).
    const auto exportComparison = [](std::string name, std::string label, std::function<Sample()> oursSide,
                                      std::function<Sample()> theirsSide, std::optional<double> goal) {
        Comparison made{std::move(name), std::move(label), std::move(oursSide), std::move(theirsSide), {}, 9, goal,
            std::nullopt};
        made.warmUpMilliseconds = 1; // reached by any run: one of each side
        registerComparison(std::move(made));
    };
    // The goal is against a COPY and a flush, as ours does both; against a
    // bare COPY the ratio is what the flush costs on top (no goal).
    exportComparison("Export/Parquet", "export " + size + " to Parquet, against a bare COPY (no goal)",
        oursExport(vorn::ParquetExportOptions{}, "sales.parquet", Flush::no),
        duckCopy("sales.parquet", "(FORMAT PARQUET, COMPRESSION 'SNAPPY')", Flush::no), std::nullopt);
    exportComparison("Export/CSV", "export " + size + " to CSV, against a bare COPY (no goal)",
        oursExport(vorn::CSVExportOptions{}, "sales.csv", Flush::no),
        duckCopy("sales.csv", "(FORMAT CSV, DELIMITER ',', HEADER TRUE)", Flush::no), std::nullopt);
    exportComparison("Export/Parquet/Flushed", "export " + size + " to Parquet, against COPY and fsync",
        oursExport(vorn::ParquetExportOptions{}, "sales.parquet", Flush::yes),
        duckCopy("sales.parquet", "(FORMAT PARQUET, COMPRESSION 'SNAPPY')", Flush::yes), 1.1);
    exportComparison("Export/CSV/Flushed", "export " + size + " to CSV, against COPY and fsync",
        oursExport(vorn::CSVExportOptions{}, "sales.csv", Flush::yes),
        duckCopy("sales.csv", "(FORMAT CSV, DELIMITER ',', HEADER TRUE)", Flush::yes), 1.1);

    // A document's first export, whose database is made as the export
    // starts unless it is ready before: against the first COPY of a bare
    // database opened as the document was (the goal), and against COPY in
    // a database that has copied the same rows before (no goal: what a new
    // database's first use of memory costs on top).
    const std::string parquetOptions = "(FORMAT PARQUET, COMPRESSION 'SNAPPY')";
    const std::string csvOptions = "(FORMAT CSV, DELIMITER ',', HEADER TRUE)";
    exportComparison("Export/Parquet/FirstOfADocument",
        "a document's first export of " + size + " to Parquet, against a new database's first COPY and fsync",
        oursFirstExport(vorn::ParquetExportOptions{}, "sales.parquet"), duckFirstCopy("sales.parquet", parquetOptions),
        1.1);
    exportComparison("Export/CSV/FirstOfADocument",
        "a document's first export of " + size + " to CSV, against a new database's first COPY and fsync",
        oursFirstExport(vorn::CSVExportOptions{}, "sales.csv"), duckFirstCopy("sales.csv", csvOptions), 1.1);
    exportComparison("Export/Parquet/FirstOfADocument/AgainstACopyBefore",
        "a document's first export of " + size + " to Parquet, against COPY and fsync after a COPY (no goal)",
        oursFirstExport(vorn::ParquetExportOptions{}, "sales.parquet"),
        duckCopy("sales.parquet", parquetOptions, Flush::yes), std::nullopt);
    exportComparison("Export/CSV/FirstOfADocument/AgainstACopyBefore",
        "a document's first export of " + size + " to CSV, against COPY and fsync after a COPY (no goal)",
        oursFirstExport(vorn::CSVExportOptions{}, "sales.csv"), duckCopy("sales.csv", csvOptions, Flush::yes),
        std::nullopt);

    const auto sheetFrame = frameOver(instance.sheet,
        vorn::AnySourceOption(vorn::ExcelSourceOption("Sales", true, false, false, false, false, false)));
    const auto sheetParquetFrame = frameOver(instance.sheetParquet);
    const auto arrowFrame = frameOver(instance.arrow);
    const auto parquetFrame = frameOver(instance.parquet);
    registerComparison({"Read/Sheet100k/FirstRead", "100k-row sheet, first read (copy made), against Parquet",
        oursCount(sheetFrame, true), oursCount(sheetParquetFrame, false), {}, pairs, std::nullopt, std::nullopt});
    registerComparison({"Read/Sheet100k", "100k-row sheet, copy made, against Parquet", oursCount(sheetFrame, false),
        oursCount(sheetParquetFrame, false), {}, pairs, std::nullopt, std::nullopt});
    registerComparison({"Read/Arrow/FirstRead", size + " Arrow file, first read (copy made), against Parquet",
        oursCount(arrowFrame, true), oursCount(parquetFrame, false), {}, pairs, std::nullopt, std::nullopt});
    registerComparison({"Read/Arrow", size + " Arrow file, copy made, against Parquet", oursCount(arrowFrame, false),
        oursCount(parquetFrame, false), {}, pairs, std::nullopt, std::nullopt});

    // A first read of each (its copy made) at three sizes, sides
    // alternating: what a dictionary costs beside the plain texts, and how
    // the time grows with the rows (each side's median, in the report).
    for (const int64_t rows : {int64_t(1'000'000), int64_t(4'000'000), int64_t(8'000'000)}) {
        const auto [coded, plain] = codedTextFiles(workFolder, rows);
        const std::string label = rowCountLabel(rows);
        registerComparison({"Read/Arrow/Dictionary/" + label,
            label + " rows of texts coded by a dictionary of " + rowCountLabel(rows / 2)
                + ", first read, against the same texts plain",
            oursCount(frameOver(coded), true), oursCount(frameOver(plain), true), {}, pairs, 1.5, std::nullopt});
    }
}

void reportCheckpointMemory(const BenchData& data, const std::string& workFolder)
{
    std::printf("\nCheckpoint of %lld rows, peak resident memory:\n", static_cast<long long>(data.rowCount));
    // The old way holds every row (about 700 bytes each here): past half the
    // machine's memory it would only swap or be killed, taking the machine's
    // other work with it.
    constexpr double heldBytesPerRow = 700;
    const double memoryBytes = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
    const bool heldFits = double(data.rowCount) * heldBytesPerRow <= memoryBytes / 2;
    for (const char* mode : {"checkpoint-held", "checkpoint-streamed"}) {
        if (!heldFits && std::string(mode) == "checkpoint-held") {
            std::printf("  %-22s not measured: holding every row needs about %.0f GB of this machine's %.0f GB\n", mode,
                double(data.rowCount) * heldBytesPerRow / 1e9, memoryBytes / 1e9);
            continue;
        }
        const std::string folder = workFolder + "/memory-" + mode;
        fs::remove_all(folder);
        fs::create_directories(folder);
        const Sample sample = measureInOwnProcess({mode, data.parquetPath, folder});
        std::printf("  %-22s %8.0f MB in %8.0f ms\n", mode, sample.peakMegabytes.value_or(0), sample.milliseconds);
        fs::remove_all(folder);
    }
}

} // namespace vornbench

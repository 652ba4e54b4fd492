// The import's sheets as a user waits for them, on a document with the real
// engine, the sheets made as the window makes them (offscreen):
// - a workbook of 40 sheets of 100,000 rows: from opening the import-tables
//   sheet until it shows the first sheet's preview and size, against the
//   engine reading that sheet alone with the same options (goal: 1.2 times);
// - a 1 GB CSV separated by semicolons, its texts holding commas: from opening the discovery sheet until its options show, against the
//   engine's discovery session stepped to its result (goal: 1.1 times);
// - the main thread's longest stall during either, measured by a probe timer
//   every millisecond (goal: under 50 ms).
//
// Each side starts with the engine's caches emptied, so every sheet read
// makes its Parquet copy again. The data is generated once into
// VORN_BENCH_DATA_DIR (about 1.2 GB). `make bench-import` (BENCH_ARGS go to
// Google Benchmark).

#include "BareDuckDB.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "XlsxFixture.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Import/ImportDiscovery.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Import/ImportTablePreview.h"
#include "VornTrevani/ImportViews/ImportDiscoverySheet.h"
#include "VornTrevani/ImportViews/ImportTablesSheet.h"
#include "VornTrevani/ImportViews/ImportTablesViewer.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/CSVDiscovery.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace vorn;
using namespace vornbench;

namespace {

namespace fs = std::filesystem;

// The workbook is written only when its file does not exist yet, so a change to these sizes takes
// effect only after the old file in the data folder is deleted. The sheet count also drives the
// list of names given to the import sheet in main.
constexpr int sheetCount = 40;
constexpr int sheetRows = 100'000;
constexpr int64_t csvBytes = int64_t(1) << 30;

// The rows of one sheet: an id, a text, a number and a date serial.
std::string sheetXml(int sheet)
{
    // The header takes row 1. Every text is an inline string, held in its own cell, so the rows
    // need no shared string table.
    std::string xml = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>id</t></is></c><c r="B1" t="inlineStr"><is><t>name</t></is></c>)"
                      R"(<c r="C1" t="inlineStr"><is><t>amount</t></is></c><c r="D1" t="inlineStr"><is><t>day</t></is></c></row>)";
    // Room for 130 bytes a row, 13,000,000 in all, so that appending 100,000 rows does not keep
    // moving a growing string.
    xml.reserve(size_t(sheetRows) * 130);
    for (int i = 0; i < sheetRows; ++i) {
        // Rows count from 1 and the header has the first, so index 0 is written to row 2 and the
        // last index, 99,999, to row 100,001.
        const std::string r = std::to_string(i + 2);
        // Index 100 in sheet 1 gives row 102 with id 101, name "s1 n3", amount 3700.25 (3700 %
        // 10007) and day 43100. The values depend on the indices alone, so each generation gives
        // the same cells. The largest product, 99,999 × 37 = 3,699,963, fits an int.
        xml += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(i + 1) + "</v></c><c r=\"B" + r
            + "\" t=\"inlineStr\"><is><t>s" + std::to_string(sheet) + " n" + std::to_string(i % 97) + "</t></is></c><c r=\"C" + r
            + "\"><v>" + std::to_string((i * 37) % 10007) + ".25</v></c><c r=\"D" + r + "\" s=\"1\"><v>"
            + std::to_string(43000 + i % 2000) + "</v></c></row>";
    }
    return xml;
}

// All sheets are held in memory before the archive is written: at 13 MB reserved for each of 40,
// over 500 MB at once.
void writeWorkbook(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> sheets;
    for (int i = 1; i <= sheetCount; ++i)
        sheets.emplace_back("Sheet " + std::to_string(i), sheetXml(i));
    // Written under another name and renamed only when whole. main takes an existing file as
    // finished, so a run broken off halfway must not leave one under the final name.
    const std::string partial = path + ".partial";
    if (!cvorn::testing::writeZip(partial, cvorn::testing::workbookParts(sheets)))
        throw std::runtime_error("the workbook could not be written");
    fs::rename(partial, path);
}

// About 1 GB of semicolon-separated rows whose texts hold commas.
void writeCsv(const std::string& path)
{
    const BareDuckDB duck;
    // 80 bytes is an estimate of one row, which makes 13,421,772 rows and a size only near 1 GB.
    // Row 1 begins "1;city 1, region 1;5.29;2020-01-02;note, ". The empty QUOTE leaves the texts
    // bare, so each row has two commas beside its four semicolons and the delimiter has to be told
    // from them.
    const int64_t rows = csvBytes / 80;
    const std::string partial = path + ".partial";
    (void)duck.run("COPY (SELECT i AS id, 'city ' || (i % 211) || ', region ' || (i % 7) AS place, "
                   "round((i * 37) % 100003 / 7.0, 2) AS amount, DATE '2020-01-01' + CAST(i % 1500 AS INTEGER) AS day, "
                   "'note, ' || md5(CAST(i % 5000 AS VARCHAR)) AS note FROM range("
        + std::to_string(rows) + ") t(i)) TO " + cvorn::quoteLiteral(partial) + " (FORMAT csv, DELIMITER ';', HEADER true, QUOTE '')");
    fs::rename(partial, path);
}

// A document with the pipeline's managers, as a project window has it.
struct Scene {
    // Declared first and so destroyed last: the engine's cache folder must still be there while
    // the document goes.
    QTemporaryDir cache;
    std::unique_ptr<Document> document;
    // Parent of the sheets the benchmark opens. Being declared after the document, it goes first,
    // and a sheet still open goes with it while the document it refers to is alive.
    QWidget window;

    Scene()
    {
        DocumentServices services;
        services.makeFrameController = DataFrameController::maker();
        // Copied into the engine's maker by value, as the maker may be called after this
        // constructor has returned and its locals are gone.
        const std::string folder = cache.path().toStdString();
        DocumentFeatures features{{},
            {DocumentCoreEngineManager::managerType(
                 [folder] { return std::make_shared<PreviewEngine>(EngineCacheFolders::inside(folder)); }),
                DocumentActivityCenterManager::managerType(), DocumentAutoRefreshCoordinator::managerType(),
                DocumentAdvisoryCenterManager::managerType()}};
        document = std::make_unique<Document>(services, features);
        window.resize(1200, 800);
        window.show();
    }

    // The one engine behind both sides of a comparison, so emptying its caches before either side
    // gives the two the same start. It relies on the core engine manager being among the features
    // above; nothing here checks for null.
    [[nodiscard]] PreviewEngine& engine() const { return *coreEngineManager(*document)->engine(); }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object is made, since Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Qt has taken its own arguments out by now and Google Benchmark takes its own here; whatever
    // remains is reported as unrecognised and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        const fs::path data = fs::path(VORN_BENCH_DATA_DIR) / "import";
        fs::create_directories(data);
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
        const std::string workbook = (data / "forty-sheets.xlsx").string();
        const std::string csv = (data / "semicolons-1gb.csv").string();
        // Only the file's presence is tested, not its contents or size.
        if (!fs::exists(workbook)) {
            std::fprintf(stderr, "Writing a workbook of %d sheets of %d rows …\n", sheetCount, sheetRows);
            writeWorkbook(workbook);
        }
        if (!fs::exists(csv)) {
            std::fprintf(stderr, "Writing a CSV of about 1 GB …\n");
            writeCsv(csv);
        }
        // Shifting right by 20 divides by 1,048,576 and drops the fraction.
        const std::string workbookSize = std::to_string(fs::file_size(workbook) >> 20) + " MB";
        const std::string csvSize = std::to_string(fs::file_size(csv) >> 20) + " MB";

        // The scene and the variables after it are captured by reference in the comparisons, so
        // they have to live until the benchmarks have run. That is why all of it stays in this one
        // block.
        Scene scene;
        // Shared by both comparisons and only ever raised, so the figure printed at the end is the
        // worst of all their rounds.
        double stall = 0;
        uint64_t previewedRows = 0;
        std::string discoveredDelimiter;

        ImportTablesItem item;
        std::vector<std::string> names;
        // These must be the names writeWorkbook gave the sheets, "Sheet 1" to "Sheet 40", or the
        // import sheet would ask for sheets the workbook does not have.
        for (int i = 1; i <= sheetCount; ++i)
            names.push_back("Sheet " + std::to_string(i));
        item.excelItems.push_back({QString::fromStdString(workbook), names});
        // The sheet's own read options of a workbook's sheet.
        const std::optional<AnySourceOption> firstSheetOptions
            = TableToImport(QString::fromStdString(workbook), "Sheet 1").sourceOptions;

        registerComparison({.name = "ImportTables/FirstPreview/40x100k",
            .label = "import-tables sheet of a " + workbookSize + " workbook (40 sheets × 100k rows) until the first sheet "
                "previews, vs the engine reading that sheet",
            .ours = [&] {
                // Done before the clock starts, as on the other side, so emptying the caches
                // counts for neither.
                scene.engine().invalidateAllCaches();
                const auto start = Clock::now();
                QPointer<ImportTablesSheet> sheet = new ImportTablesSheet(
                    *scene.document, item, [](Document&, const std::vector<std::shared_ptr<DataFrame>>&) {}, &scene.window);
                // The sheet reads the first sheet once its groups are built.
                bool read = false;
                // Connected before the sheet is opened, so that a load finishing early cannot be
                // missed and leave the loop below waiting for ever.
                QObject::connect(&sheet->viewer()->loader(), &ImportTablePreviewLoader::loaded, [&read] { read = true; });
                sheet->open();
                // Runs the event loop until the preview has loaded, so this call is both the wait
                // and the stall probe.
                const double longest = longestStallMs([&] { return !read; });
                const Sample sample{millisecondsSince(start), std::nullopt};
                // The signal alone is not taken as success: without a shape there is no size to
                // show, and the round throws instead of counting a failed read as a fast one.
                if (!sheet->viewer()->loader().preview().shape)
                    throw std::runtime_error("the first sheet could not be read");
                previewedRows = sheet->viewer()->loader().preview().shape->nRows;
                stall = std::max(stall, longest);
                sheet->reject();
                // If closing has already deleted the sheet, the QPointer is null and this does
                // nothing.
                delete sheet;
                return sample;
            },
            .theirs = [&] {
                scene.engine().invalidateAllCaches();
                // Made outside the timed part, so only the engine's reading is measured, with the
                // options the import sheet would use for the same sheet.
                const auto frame = FlowDataFrame::make(Uuid::random(), "Sheet 1",
                    AnyFlowSource(LocalFlowSource(FileUrl(workbook), firstSheetOptions)));
                return timed([&] {
                    const ExternalCredentials credentials;
                    // Both calls are needed to match the other side, which waits for the size as
                    // well as for the rows of the preview.
                    const FrameShape shape = scene.engine().getShape(*frame, credentials);
                    const auto rows = scene.engine().getPreview(*frame, credentials, importPreviewRowLimit);
                    benchmark::DoNotOptimize(shape.nRows);
                    benchmark::DoNotOptimize(rows.get());
                });
            },
            .pairs = 5,
            .goal = 1.2});

        registerComparison({.name = "Discovery/UntilOptions/Semicolons-1GB",
            .label = "discovery sheet over a " + csvSize + " semicolon CSV until its options show, vs the engine's session alone",
            .ours = [&] {
                const auto start = Clock::now();
                QPointer<ImportDiscoverySheet> sheet = new ImportDiscoverySheet(*scene.document, nullptr,
                    QString::fromStdString(csv), [](Document&, const QString&, const QString&, const QStringList&) {},
                    &scene.window);
                sheet->open();
                // Ends when discovery stops for whatever reason; success and failure are told
                // apart below, after the time has been taken.
                const double longest = longestStallMs([&] { return sheet->controller().isDiscovering(); });
                const Sample sample{millisecondsSince(start), std::nullopt};
                stall = std::max(stall, longest);
                // A failure does not stop the run. It shows as "(failed)" in place of the
                // delimiter in the closing lines.
                if (const auto* success = std::get_if<ImportDiscoverySuccess>(&sheet->controller().state()))
                    discoveredDelimiter = success->option.delimiter;
                else
                    discoveredDelimiter = "(failed)";
                // The session ends on its worker before the next pair.
                QPointer<ImportDiscoverySheet> ending = sheet;
                sheet->reject();
                // Either ending will do: the sheet is deleted, which clears the pointer, or its
                // controller reports the session over. Events are handled for at most 5 ms a turn.
                // Without the wait, a session still reading the file would slow the engine's side,
                // timed next.
                while (ending && !ending->controller().hasSessionEnded())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                delete ending;
                return sample;
            },
            .theirs = [&] {
                const auto engine = coreEngineManager(*scene.document)->csvDiscoveryEngine();
                return timed([&] {
                    const auto session = engine->makeDiscoverySession(FileUrl(csv));
                    // Steps the session on this thread with no event loop in between, which makes
                    // it the floor for the sheet's time. Finishing the session is part of the
                    // measured time.
                    for (;;) {
                        const CSVDiscoveryStep step = session->step();
                        if (step.done)
                            break;
                    }
                    session->finish();
                });
            },
            .pairs = 9,
            .goal = 1.1});

        const std::string before = loadAverage();
        // The comparisons registered above run here, so the row count and the delimiter have
        // values only after this call; they stay 0 and empty if their comparison did not run.
        benchmark::RunSpecifiedBenchmarks();
        printComparisons("load before: " + before + ", after: " + loadAverage());
        std::printf("The first sheet previewed %llu rows; discovery found the delimiter \"%s\".\n",
            static_cast<unsigned long long>(previewedRows), discoveredDelimiter.c_str());
        std::printf("The main thread's longest stall while the sheets worked: %.1f ms (goal < 50 ms)\n", stall);
        // Lets the pool's remaining jobs end before the scene and then the application are
        // destroyed on return.
        backgroundPool().waitForDone();
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-import-bench: %s\n", error.what());
        return 1;
    }
}

// Exporting a frame: the formats' names and extensions, the destinations a
// frame is offered, the refusal to write onto a file the frame reads, and
// exports through the document's activity centre against the real engine,
// read back.

#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportDestinations.h"
#include "VornTrevani/Export/ExportFormat.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Export/LocalExportConfig.h>
#include <VornCore/Preview/Schema.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>

namespace vorn {
namespace {

using test::processEventsUntil;

// Checks the naming rules on plain values and then runs real exports. The tests before FrameExport
// only call functions and compare results. FrameExport gives every test a new document and output
// folder; its exports go through startFrameExport, which hands back a task while the work goes on
// elsewhere. Events must therefore be processed until the task has ended before its status, the
// document's error sheet and the files in the folder can be relied on.
struct ExtensionCase {
    // Becomes part of the generated test's name, so it must be unique among the cases and use only
    // letters, digits or underscores.
    const char* name;
    QString path;
    OutputFormat format;
    QString expected;
};

class ExportExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExportExtension, IsAddedWhenTheNameDoesNotNameTheFormat)
{
    EXPECT_EQ(pathWithExportExtension(GetParam().path, GetParam().format), GetParam().expected);
}

// A foreign extension is kept and the format's own is added after it: out.txt as JSON Lines
// becomes out.txt.jsonl. An alias such as tsv for CSV is left alone, and the dot in the folder
// v1.2 does not count as an extension.
INSTANTIATE_TEST_SUITE_P(Cases, ExportExtension,
    testing::Values(ExtensionCase{"JsonLines", "/tmp/out", OutputFormat::json, "/tmp/out.jsonl"},
        ExtensionCase{"AnotherExtensionGetsTheFormats", "/tmp/out.txt", OutputFormat::json, "/tmp/out.txt.jsonl"},
        ExtensionCase{"AnotherFormatsExtensionGetsThisOnes", "/tmp/orders.arrow", OutputFormat::excel,
            "/tmp/orders.arrow.xlsx"},
        ExtensionCase{"ItsOwnExtensionInAnyCase", "/tmp/orders.XLSX", OutputFormat::excel, "/tmp/orders.XLSX"},
        ExtensionCase{"AnAliasOfItsOwn", "/tmp/orders.tsv", OutputFormat::csv, "/tmp/orders.tsv"},
        ExtensionCase{"Parquet", "/tmp/a/b", OutputFormat::parquet, "/tmp/a/b.parquet"},
        ExtensionCase{"Csv", "/tmp/sales", OutputFormat::csv, "/tmp/sales.csv"},
        ExtensionCase{"Excel", "/tmp/sales", OutputFormat::excel, "/tmp/sales.xlsx"},
        ExtensionCase{"Arrow", "/tmp/sales", OutputFormat::arrowIPC, "/tmp/sales.arrow"},
        ExtensionCase{"DottedFolder", "/tmp/v1.2/sales", OutputFormat::csv, "/tmp/v1.2/sales.csv"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ExportFormat, ANameFollowsTheChosenFormatOnlyWhenItNamesAFormat)
{
    // Here the extension is replaced, not added to as pathWithExportExtension does.
    EXPECT_EQ(nameForFormat("orders.arrow", OutputFormat::excel), "orders.xlsx");
    EXPECT_EQ(nameForFormat("orders.PQ", OutputFormat::csv), "orders.csv");
    EXPECT_EQ(nameForFormat("orders", OutputFormat::csv), "orders") << "nothing to replace";
    // The ending .txt belongs to no export format, so the name is left as it is.
    EXPECT_EQ(nameForFormat("v1.2 report.txt", OutputFormat::csv), "v1.2 report.txt");
    EXPECT_EQ(outputFormatOfExtension("Feather"), OutputFormat::arrowIPC);
    EXPECT_EQ(outputFormatOfExtension("ndjson"), OutputFormat::json);
    EXPECT_EQ(outputFormatOfExtension("json"), std::nullopt) << "a JSON document is not JSON Lines";
    EXPECT_EQ(outputFormatOfExtension(""), std::nullopt);
}

TEST(ExportFormat, PickerOrderAndExcelLimit)
{
    // The given order does not matter: CSV comes first in the argument and second in the result.
    EXPECT_EQ(formatsInPickerOrder({OutputFormat::csv, OutputFormat::parquet}),
        (std::vector<OutputFormat>{OutputFormat::parquet, OutputFormat::csv}));
    EXPECT_EQ(formatsInPickerOrder(allFileFormats()),
        (std::vector<OutputFormat>{OutputFormat::parquet, OutputFormat::csv, OutputFormat::json, OutputFormat::excel,
            OutputFormat::arrowIPC}));
    // An unknown row count is treated as too many. The limit itself, 1048576, still fits and one
    // more does not.
    EXPECT_TRUE(exceedsExcelRowLimit(std::nullopt));
    EXPECT_FALSE(exceedsExcelRowLimit(1048576));
    EXPECT_TRUE(exceedsExcelRowLimit(1048577));

    FileExportChoices choices;
    // The CSV and Parquet settings are both filled in before a format is chosen; formatOptions
    // then picks the one that targetFormat names and leaves the other untouched.
    choices.csvOptions.delimiter = CSVDelimiterOption::semicolon;
    choices.parquetOptions.compression = ParquetCompressionFormat::zstd;
    choices.targetFormat = OutputFormat::csv;
    EXPECT_EQ(std::get<CSVExportOptions>(choices.formatOptions()).delimiter, CSVDelimiterOption::semicolon);
    choices.targetFormat = OutputFormat::parquet;
    EXPECT_EQ(std::get<ParquetExportOptions>(choices.formatOptions()).compression, ParquetCompressionFormat::zstd)
        << "each format keeps its own settings";
    choices.targetFormat = OutputFormat::arrowIPC;
    EXPECT_TRUE(std::holds_alternative<ArrowIPCExportOptions>(choices.formatOptions()));
}

TEST(FileExportChoices, TheAnalyticsNameTheFormatAndItsSettings)
{
    FileExportChoices choices;
    choices.parquetOptions.partitionKeys = {"city"};
    // No target format has been set, so this also fixes Parquet as the default.
    QVariantMap properties = choices.analyticsProperties();
    EXPECT_EQ(properties.value("export_type").toString(), "parquet");
    EXPECT_EQ(properties.value("export_options").toMap().value("partitionKeys").toStringList(), QStringList{"city"});
    for (OutputFormat format : {OutputFormat::json, OutputFormat::arrowIPC}) {
        choices.targetFormat = format;
        properties = choices.analyticsProperties();
        EXPECT_EQ(properties.value("export_type").toString(), fileExtension(format));
        EXPECT_EQ(properties.value("export_options"), QVariant(QVariantList())) << "an empty list";
    }
}

class FrameExport : public testing::Test {
protected:
    FrameExport() { QDir().mkpath(out.path()); }

    // Starts the export and waits for its task and the main-thread work after it.
    std::shared_ptr<ActivityTask> exportTo(const std::shared_ptr<DataFrame>& frame, const QString& path,
        ExportFormatOptions format)
    {
        // The format is moved into a configuration that is const and shared, so nothing can change
        // it while the export runs.
        auto task = startFrameExport(frame->flowDataFrame(),
            std::make_shared<const LocalExportConfig>(FileUrl(path.toStdString()), std::move(format)), *fixture.document);
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value;
        // the test for null below keeps the wait from using a missing task.
        EXPECT_TRUE(task);
        if (task) {
            EXPECT_TRUE(processEventsUntil([&] { return task->hasEnded(); }, 30000));
        }
        // The end of the task does not mean that its follow-up on the main thread has run. Without
        // this a caller could look for the error sheet too early.
        test::processEventsFor(50);
        return task;
    }

    std::shared_ptr<DataFrame> readBack(const QString& path)
    {
        // The file joins the same document as a frame of its own. It may settle with an error, so
        // callers test its shape before they use it.
        auto frame = fixture.addFileFrame(path, "back");
        EXPECT_TRUE(test::settleFrame(fixture, *frame));
        return frame;
    }

    QStringList leftovers() const
    {
        // Hidden entries are listed so that a partial file with a leading dot is noticed too. The
        // dot entries are left out, or the list could never be empty.
        return QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    test::PipelineDocument fixture;
    // Declared after the document, so the folder is deleted first when the test ends.
    QTemporaryDir out;
};

TEST_F(FrameExport, EveryFileFormatReadsBackWithTheFramesRows)
{
    const QString source = fixture.writeFile("orders.csv", test::generatedCsv(40));
    const auto frame = fixture.addFileFrame(source, "orders");
    struct Case {
        QString name;
        ExportFormatOptions format;
    };
    // A delimiter other than the comma shows in the written header that the chosen options reach
    // the engine.
    CSVExportOptions semicolons;
    semicolons.delimiter = CSVDelimiterOption::semicolon;
    for (const Case& c : {Case{"orders.parquet", ParquetExportOptions{}}, Case{"orders.csv", semicolons},
             Case{"orders.jsonl", JsonExportOptions{}}, Case{"orders.xlsx", ExcelExportOptions{}},
             Case{"orders.arrow", ArrowIPCExportOptions{}}}) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = out.filePath(c.name);
        const auto task = exportTo(frame, path, c.format);
        ASSERT_EQ(task->status(), ActivityTask::Status::completed);
        EXPECT_FALSE(fixture.document->sheetsManager()->openRequest<SheetErrorItem>());
        ASSERT_TRUE(QFile::exists(path));
        // Forty rows and the header make 41 line breaks, so the last row must end with one as
        // well.
        if (c.name.endsWith(".csv")) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            EXPECT_TRUE(text.startsWith("id;name;flag;day;amount\n")) << text.left(80).toStdString();
            EXPECT_EQ(text.count('\n'), 41);
        }
        // Parquet, CSV and JSON Lines files are opened again as frames; for the other two the
        // check ends with the file's existence.
        if (!c.name.endsWith(".xlsx") && !c.name.endsWith(".arrow")) {
            const auto back = readBack(path);
            ASSERT_TRUE(back->state()->shape);
            EXPECT_EQ(back->state()->shape->nRows, 40u);
            ASSERT_TRUE(back->state()->schema);
            EXPECT_EQ(back->state()->schema->columns.size(), 5u);
        }
    }
    EXPECT_TRUE(processEventsUntil([&] { return fixture.activities().tasks().empty(); }))
        << "finished exports leave the activity centre";
}

TEST_F(FrameExport, AFailureShowsTheErrorSheetWithRetryAndKeepsTheExistingFile)
{
    // The query raises its error only when it runs, so the export starts normally and fails while
    // it reads its rows.
    const auto frame = fixture.addQueryFrame("SELECT error('the source broke') AS x", "broken");
    const QString path = out.filePath("kept.csv");
    {
        // The block closes the file, and so writes its content out, before the export starts.
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me\n");
    }
    const auto task = exportTo(frame, path, CSVExportOptions{});
    EXPECT_EQ(task->status(), ActivityTask::Status::failed);
    const auto error = fixture.document->sheetsManager()->openRequest<SheetErrorItem>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->source, ErrorSource::exportToFile);
    EXPECT_EQ(error->dataFrameId, frame->id());
    EXPECT_NE(error->error.message.find("the source broke"), std::string::npos) << error->error.message;
    ASSERT_TRUE(error->retry);
    const auto& captured = fixture.environment.capturedMessages;
    // Only messages that begin as export failures and carry the query's own error are counted, so
    // other captured messages do not disturb the result. Exactly one must remain.
    EXPECT_EQ(std::count_if(captured.begin(), captured.end(),
                  [](const QString& message) {
                      return message.startsWith(QStringLiteral("Export failed: ")) && message.contains(QStringLiteral("the source broke"));
                  }),
        1)
        << "the failure goes to crash reporting too";

    // The target must be neither emptied nor removed by an export that fails part way.
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me\n");
    EXPECT_EQ(leftovers(), QStringList{"kept.csv"}) << "no partial file beside it";

    // Retry runs the same export again as a new task.
    fixture.document->sheetsManager()->dismiss(error->id);
    // The first sheet was dismissed before this call; otherwise the wait below would find it at
    // once and prove nothing. The item is held by a shared pointer, so its retry can still be
    // called after the dismissal.
    error->retry();
    EXPECT_TRUE(processEventsUntil([&] { return bool(fixture.document->sheetsManager()->openRequest<SheetErrorItem>()); }, 30000));
}

TEST_F(FrameExport, OnlyASuccessfulExportAsksForTheCachedListingsToBeRefreshed)
{
    // Atomic, so that the count is right whichever thread runs the callback.
    std::atomic<int> refreshes = 0;
    // The callback is set for the whole program and refers to a local variable, so it has to be
    // cleared before the test returns. The checks in between are EXPECTs, which do not leave the
    // test early.
    setAfterSuccessfulExport([&] { ++refreshes; });
    const auto good = fixture.addQueryFrame("SELECT 1 AS x", "good");
    EXPECT_EQ(exportTo(good, out.filePath("good.csv"), CSVExportOptions{})->status(), ActivityTask::Status::completed);
    EXPECT_TRUE(processEventsUntil([&] { return refreshes == 1; }));
    const auto broken = fixture.addQueryFrame("SELECT error('no') AS x", "broken");
    EXPECT_EQ(exportTo(broken, out.filePath("broken.csv"), CSVExportOptions{})->status(), ActivityTask::Status::failed);
    // Gives a refresh wrongly asked for by the failed export time to arrive before the count is
    // read again.
    test::processEventsFor(100);
    EXPECT_EQ(refreshes, 1);
    setAfterSuccessfulExport({});
}

TEST_F(FrameExport, ACancelledExportLeavesNoFileAndNoErrorSheet)
{
    // Fifty million rows keep the export busy long enough for the cancel to reach it while it is
    // still running.
    const auto frame = fixture.addQueryFrame("SELECT range AS n FROM range(50000000)", "big");
    const QString path = out.filePath("big.csv");
    // Started directly because exportTo would wait for the task to end, leaving nothing to cancel.
    auto task = startFrameExport(frame->flowDataFrame(),
        std::make_shared<const LocalExportConfig>(FileUrl(path.toStdString()), CSVExportOptions{}), *fixture.document);
    ASSERT_TRUE(task);
    test::processEventsFor(100);
    task->progress()->cancel();
    // The export's own work ends at once; the frame's computations over its
    // fifty million rows run on in the same pool and are not waited for.
    EXPECT_TRUE(processEventsUntil(
        [&] { return task->status() == ActivityTask::Status::cancelled && leftovers().isEmpty(); }, 30000))
        << leftovers().join(", ").toStdString();
    // After this further pause the checks are made again, so a late change of status, a late error
    // sheet or a file that comes back would be seen.
    test::processEventsFor(50);
    EXPECT_EQ(task->status(), ActivityTask::Status::cancelled);
    EXPECT_FALSE(fixture.document->sheetsManager()->openRequest<SheetErrorItem>());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();

    // What the frame itself was computing ends with the test. Its analyses
    // over fifty million rows finish their current pass before they see the
    // cancel, which on a loaded machine takes longer than the export did.
    coreEngineManager(*fixture.document)->cancelAllTasks();
    // Waits up to two minutes for the pool to empty, so that no worker is still busy with the
    // frame when the fixture is destroyed.
    EXPECT_TRUE(backgroundPool().waitForDone(120000));
    test::processEventsFor(50);
}

TEST_F(FrameExport, AFileTheFrameReadsIsRecognisedAlsoThroughALink)
{
    const QString source = fixture.writeFile("orders.csv", test::generatedCsv(3));
    const auto frame = fixture.addFileFrame(source, "orders");
    EXPECT_TRUE(exportWouldReplaceSource(*frame->flowDataFrame(), source));
    const QString link = out.filePath("link.csv");
    // QFile::link takes the existing file first and the name of the link second. Writing to that
    // link would replace the source itself, so the paths have to be compared after links are
    // resolved.
    ASSERT_TRUE(QFile::link(source, link));
    EXPECT_TRUE(exportWouldReplaceSource(*frame->flowDataFrame(), link));
    EXPECT_FALSE(exportWouldReplaceSource(*frame->flowDataFrame(), out.filePath("other.csv")));
    // The frame reports the path it was given and nothing for the link, which it never reads.
    EXPECT_EQ(localFilesRead(*frame->flowDataFrame()), std::vector<QString>{source});
}

} // namespace
} // namespace vorn

// Import of an import-tables sheet over real workbooks and the document's
// engine: the frames' places, stacking and names, one undo for all of them,
// a workbook that vanished or lost a sheet since the sheet opened (a clear
// error, nothing added), edited options reaching the frame, and the preview
// of a highlighted sheet read off the main thread.

#include "ItemsManagerTestSupport.h"
#include "PipelineTestSupport.h"
#include "ImportTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Import/ImportTablePreview.h"
#include "VornTrevani/Import/ImportTablesSheetModel.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorn;
using namespace vorn::test;

namespace {

// Drives the import sheet's model against workbooks written to a temporary folder and a document
// with a working pipeline. A test builds a request, loads the sheet, changes checks or options,
// imports, and reads the frames back from the document. Loading and importing both finish through
// the event loop, so the helpers wait up to thirty seconds for each. The load comes first, since
// it fills the groups whose checked tables are imported. The preview test leaves the model aside
// and hands its loader tables straight from loadImportGroups.
class ImportTablesImport : public ::testing::Test {
protected:
    QString workbook(const QString& name, const std::vector<std::pair<std::string, int>>& sheets)
    {
        return writeWorkbook(fixture.folder, name, sheets);
    }
    // Books keep the order given here, which becomes the order of the groups. With no location the
    // request leaves the place to the import.
    ImportTablesItem request(const std::vector<std::pair<QString, std::vector<std::string>>>& books,
        std::optional<QPointF> location = std::nullopt)
    {
        ImportTablesItem item;
        item.location = location;
        for (const auto& [path, sheets] : books)
            item.excelItems.push_back({path, sheets});
        return item;
    }
    // Imports and waits for the outcome; the error, or empty.
    QString import(ImportTablesSheetModel& sheet)
    {
        // Both recorders are connected before the import starts, so an outcome signalled within
        // the call itself is counted too.
        SignalRecorder<ImportTablesOutcome> finished(&sheet, &ImportTablesSheetModel::importFinished);
        SignalRecorder<QString> failed(&sheet, &ImportTablesSheetModel::importFailed);
        sheet.importTables();
        // Waiting on the sum of both signals lets a failure end the wait at once instead of
        // running into the limit.
        EXPECT_TRUE(processEventsUntil([&] { return finished.count() + failed.count() > 0; }, 30000));
        return failed.count() ? std::get<0>(failed.last()) : QString();
    }
    // Loads the sheet's groups and waits for the workbooks to be read.
    static void load(ImportTablesSheetModel& sheet)
    {
        sheet.loadGroups();
        EXPECT_TRUE(sheet.isLoading()) << "the workbooks are read off the main thread";
        EXPECT_TRUE(processEventsUntil([&] { return !sheet.isLoading(); }, 30000));
    }
    std::vector<std::shared_ptr<DataFrame>> framesByZOrder() const
    {
        // Sorts a local list by stacking order. An import stacks its frames in sheet order, so
        // index i here is the i-th imported sheet.
        auto frames = fixture.document->frames();
        std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
        return frames;
    }

    PipelineDocument fixture;
    // Members are destroyed in reverse order, so the canvas goes before the fixture's document. A
    // test that hands it to the document therefore takes it back with setCanvas(nullptr) at its
    // end.
    RecordingCanvas canvas;
    std::vector<std::vector<std::shared_ptr<DataFrame>>> opened;
    // Keeps one entry per call, so a test can tell one batch of three frames from three batches of
    // one.
    ImportTablesSheetModel::OpenInTabs openInTabs = [this](Document&, const auto& frames) { opened.push_back(frames); };
};

} // namespace

TEST_F(ImportTablesImport, CheckedSheetsBecomeFramesSteppingFromTheLocationAndOneUndoRemovesThem)
{
    fixture.document->setCanvas(&canvas);
    canvas.visible = QRectF(0, 0, 1400, 900);
    const QString book = workbook(QStringLiteral("sales.xlsx"), {{"Q1", 3}, {"Q2", 4}, {"Q3", 5}});
    ImportTablesSheetModel sheet(*fixture.document, request({{book, {"Q1", "Q2", "Q3"}}}, QPointF(100, 200)), openInTabs);
    load(sheet);
    // The flag is not the wanted state: false checks all tables of the group, true would clear
    // them. Loading had checked just the first sheet.
    sheet.setAllSelected(0, false);
    ASSERT_EQ(import(sheet), QString());

    const auto frames = framesByZOrder();
    ASSERT_EQ(frames.size(), 3u);
    // Each frame lies 50 to the right of and 50 below the one before: (100, 200), (150, 250),
    // (200, 300). All take the size of the canvas's visible area, 1400 by 900.
    const std::vector<QPointF> origins{{100, 200}, {150, 250}, {200, 300}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i]->rect(), QRectF(origins[i], QSizeF(1400, 900)));
        // The title is the workbook's display name, "Sales" for sales.xlsx, then " - " and the
        // sheet's name.
        EXPECT_EQ(frames[i]->name(), "Sales - Q" + std::to_string(i + 1));
        const auto* source = frames[i]->flowDataFrame()->source().as<LocalFlowSource>();
        // Each link may be null or empty, so the chain is asserted before the next line reads
        // through it.
        ASSERT_TRUE(source && source->sourceOption() && source->sourceOption()->excelOption());
        EXPECT_EQ(source->sourceOption()->excelOption()->sheet, "Q" + std::to_string(i + 1));
    }
    // Stacked above everything there was, one above another.
    EXPECT_DOUBLE_EQ(frames[0]->zOrder(), 1);
    EXPECT_DOUBLE_EQ(frames[1]->zOrder(), 2);
    EXPECT_DOUBLE_EQ(frames[2]->zOrder(), 3);
    EXPECT_EQ(fixture.document->sourcesManager()->usedSources().size(), 3u);
    // The three frames are handed over for opening in a single call.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].size(), 3u);

    fixture.document->observableUndoManager()->undo();
    EXPECT_TRUE(fixture.document->frames().empty()) << "one undo removes every frame of the import";
    fixture.document->setCanvas(nullptr);
}

TEST_F(ImportTablesImport, WithoutALocationTheFirstFrameTakesTheCanvasPlacementAndNamesStayUnique)
{
    fixture.document->setCanvas(&canvas);
    const QString sales = workbook(QStringLiteral("sales.xlsx"), {{"Q1", 2}});
    // The second workbook needs a folder of its own to have the same file name, and so the same
    // title, as the first.
    QDir().mkpath(fixture.folder.filePath(QStringLiteral("other")));
    const QString again = workbook(QStringLiteral("other/sales.xlsx"), {{"Q1", 2}});
    // Takes the plain name before the import. The names must then be unique against the document,
    // giving "_1", and against each other within the import, giving "_2".
    fixture.addFileFrame(fixture.writeFile(QStringLiteral("x.csv"), "a\n1\n"), "Sales - Q1");
    ImportTablesSheetModel sheet(*fixture.document, request({{sales, {"Q1"}}, {again, {"Q1"}}}), openInTabs);
    load(sheet);
    ASSERT_EQ(import(sheet), QString());
    auto frames = framesByZOrder();
    // Imported frames are stacked above what was there, so the older frame is the first in the
    // sorted list.
    frames.erase(frames.begin()); // the frame that was there
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->rect().topLeft(), canvas.visible.topLeft());
    EXPECT_EQ(frames[0]->name(), "Sales - Q1_1");
    EXPECT_EQ(frames[1]->name(), "Sales - Q1_2") << "two sheets of one import with one title";
    fixture.document->setCanvas(nullptr);
}

TEST_F(ImportTablesImport, AWorkbookThatVanishedOrLostASheetIsAnErrorAndAddsNothing)
{
    const QString book = workbook(QStringLiteral("book.xlsx"), {{"Keep", 2}, {"Gone", 2}});
    {
        // The block ends this sheet before the workbook is written again; the second sheet then
        // loads the new file afresh.
        ImportTablesSheetModel sheet(*fixture.document, request({{book, {"Keep", "Gone"}}}), openInTabs);
        load(sheet); // the workbook's fingerprint is taken
        sheet.setAllSelected(0, false);
        ASSERT_TRUE(QFile::remove(book));
        // The message names the file alone, not its folder.
        EXPECT_EQ(import(sheet), QStringLiteral("\u201Cbook.xlsx\u201D is no longer there."));
        EXPECT_TRUE(fixture.document->frames().empty());
        // A failed import must leave no trace: no unsaved change, and the importing state is reset
        // so the sheet can be used again.
        EXPECT_FALSE(fixture.document->isEdited());
        EXPECT_FALSE(sheet.isImporting());
    }
    workbook(QStringLiteral("book.xlsx"), {{"Keep", 2}, {"Gone", 2}});
    ImportTablesSheetModel sheet(*fixture.document, request({{book, {"Keep", "Gone"}}}), openInTabs);
    load(sheet);
    sheet.setAllSelected(0, false);
    // Written again, a second later, without the sheet "Gone".
    QThread::msleep(1100);
    // The pause of 1.1 seconds gives the new file a later modification time even where file times
    // are kept in whole seconds.
    workbook(QStringLiteral("book.xlsx"), {{"Keep", 2}});
    EXPECT_EQ(import(sheet), QStringLiteral("\u201Cbook.xlsx\u201D changed and no longer has the sheet \u201CGone\u201D."));
    EXPECT_TRUE(fixture.document->frames().empty());
    // Only the sheet that is still there: imported.
    sheet.setTableChecked(sheet.groups()[0].tables[1].id, false);
    // The same sheet imports after its failure. A changed workbook is no error in itself; it was
    // the checked sheet "Gone" that could not be found.
    EXPECT_EQ(import(sheet), QString());
    EXPECT_EQ(fixture.document->frames().size(), 1u);
}

TEST_F(ImportTablesImport, EditedOptionsReachTheFrameAndTheEmptyChoiceAddsNothing)
{
    const QString book = workbook(QStringLiteral("opts.xlsx"), {{"S", 3}});
    ImportTablesSheetModel sheet(*fixture.document, request({{book, {"S"}}}), openInTabs);
    load(sheet);
    const Uuid table = sheet.groups()[0].tables[0].id;
    sheet.setTableChecked(table, false);
    // With the workbook's one table unchecked, nothing is chosen. That counts as a finished
    // import, not a failed one.
    ASSERT_EQ(import(sheet), QString());
    EXPECT_TRUE(fixture.document->frames().empty());
    EXPECT_FALSE(fixture.document->isEdited()) << "no empty undo step";

    // The first flag after the sheet's name is the header.
    const AnySourceOption header(ExcelSourceOption("S", true, false, true, false, true, false));
    sheet.applyTableOptions(table, header);
    sheet.setTableChecked(table, true);
    ASSERT_EQ(import(sheet), QString());
    ASSERT_EQ(fixture.document->frames().size(), 1u);
    const auto frame = fixture.document->frames().front();
    EXPECT_EQ(frame->flowDataFrame()->source().as<LocalFlowSource>()->sourceOption(), header);
    // The frame exists before its data does: the schema can be read once the computation has
    // ended.
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(frame->state()->schema);
    EXPECT_EQ(frame->state()->schema->columns.front().name, "id") << "the first row named the columns";
}

// A workbook's header row is its columns' names, not a row: each sheet
// starts with the header option its first row calls for (a row of names
// over numbers is one; a row of numbers like the rest is not), and imports
// so.
TEST_F(ImportTablesImport, EachSheetStartsWithTheHeaderItsFirstRowCallsFor)
{
    const QString book = fixture.folder.filePath(QStringLiteral("targets.xlsx"));
    // Built from raw parts because "Numbers" needs a first row that holds a number like the row
    // beneath it.
    ASSERT_TRUE(cvorn::testing::writeZip(book.toStdString(),
        cvorn::testing::workbookParts({{"Named", sheetXml(32)},
            {"Numbers", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c></row>"}})));
    ImportTablesSheetModel sheet(*fixture.document, request({{book, {"Named", "Numbers"}}}), openInTabs);
    load(sheet);
    const std::vector<TableToImport>& tables = sheet.groups()[0].tables;
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_TRUE(tables[0].sourceOptions->excelOption()->header);
    EXPECT_FALSE(tables[1].sourceOptions->excelOption()->header);

    // Makes sure that "Named" alone is imported, whatever the load left checked.
    sheet.setTableChecked(tables[1].id, false);
    ASSERT_EQ(import(sheet), QString());
    ASSERT_EQ(fixture.document->frames().size(), 1u);
    const auto frame = fixture.document->frames().front();
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(frame->state()->schema && frame->state()->shape);
    EXPECT_EQ(frame->state()->schema->columns.front().name, "id");
    EXPECT_EQ(frame->state()->shape->nRows, 32u) << "32 rows under the header, not 33";
}

TEST_F(ImportTablesImport, ThePreviewOfASheetIsReadOffTheMainThreadNewestFirst)
{
    // The footer groups digits by the default locale, which is process-wide. It is fixed here and
    // set to the C locale on the last line for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString book = workbook(QStringLiteral("big.xlsx"), {{"Many", 1500}, {"Few", 2}, {"Header", 0}});
    ImportTablePreviewLoader loader(*fixture.document);
    SignalRecorder<TablePreview> loaded(&loader, &ImportTablePreviewLoader::loaded);
    // The tables come from the request without a look at the sheets: "Missing" gets one though the
    // workbook lacks it, and no header is detected for "Many".
    const LoadedGroups groups = loadImportGroups(request({{book, {"Many", "Few", "Header", "Missing"}}}));
    const std::vector<TableToImport>& tables = groups.groups[0].tables;

    // Two loads at once: only the newest is published.
    loader.load(tables[1]);
    // Starts before the event loop has run, so the load of "Few" is still pending and is replaced
    // by this one.
    loader.load(tables[0]);
    EXPECT_TRUE(loader.isLoading());
    ASSERT_TRUE(processEventsUntil([&] { return !loader.isLoading(); }, 30000));
    // Gives a late result of the replaced load time to arrive, so that the count of one below
    // means something.
    processEventsFor(200);
    ASSERT_EQ(loaded.count(), 1);
    const TablePreview& many = std::get<0>(loaded.last());
    ASSERT_TRUE(many.shape && many.preview);
    // 1500 data rows and the row of names make 1501.
    EXPECT_EQ(many.shape->nRows, 1501u) << "no header: the header row is a row";
    // The preview stops at 1000 rows, while the shape and the footer count the whole sheet.
    EXPECT_EQ(many.preview->nRows(), 1000);
    EXPECT_EQ(importPreviewRowsShown(many), 1000);
    EXPECT_EQ(importPreviewFooterText(many), QStringLiteral("1,501 rows, 2 columns"));
    // The counts group as the frame's footer groups them, in the POSIX
    // locale (which has no grouping of its own) too.
    for (const auto& [locale, footer] : {std::pair{QLocale::c(), "1,501 rows, 2 columns"},
             std::pair{QLocale(QLocale::German, QLocale::Germany), "1.501 rows, 2 columns"}}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(importPreviewFooterText(many), QString::fromUtf8(footer)) << locale.name().toStdString();
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // No overlay text when there are rows to show.
    EXPECT_FALSE(importPreviewOverlayText(many, false));

    // A copy with the header switched on. "Header" holds just its row of names, so as a header it
    // leaves 2 columns and 0 rows.
    TableToImport header = tables[2];
    header.sourceOptions = AnySourceOption(ExcelSourceOption("Header", true, false, true, false, true, false));
    loader.load(header);
    ASSERT_TRUE(processEventsUntil([&] { return !loader.isLoading(); }, 30000));
    EXPECT_EQ(loader.preview().shape->nRows, 0u);
    EXPECT_EQ(importPreviewOverlayText(loader.preview(), false), QStringLiteral("Sheet has no rows, only columns"));
    EXPECT_EQ(importPreviewFooterText(loader.preview()), QStringLiteral("0 rows, 2 columns"));

    loader.load(tables[3]);
    ASSERT_TRUE(processEventsUntil([&] { return !loader.isLoading(); }, 30000));
    // A sheet that cannot be found ends its load with neither shape nor preview, and both texts
    // must cope with that.
    EXPECT_FALSE(loader.preview().shape);
    EXPECT_FALSE(loader.preview().preview);
    EXPECT_EQ(importPreviewFooterText(loader.preview()), QStringLiteral("Sheet is empty, or no data could be read..."));
    EXPECT_EQ(importPreviewOverlayText(loader.preview(), false), QStringLiteral("Sheet is empty"));
    // While loading, the overlay says so even when the last result was empty.
    EXPECT_EQ(importPreviewOverlayText(loader.preview(), true), QStringLiteral("Loading..."));
    QLocale::setDefault(QLocale::c());
}

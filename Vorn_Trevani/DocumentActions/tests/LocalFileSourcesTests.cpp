// Dropped and opened files becoming frames: a cascade on the canvas, one
// import sheet for the workbooks of a drop, one alert for the files that
// cannot be added, and nothing that is not a readable regular file reaching
// the engine.

#include "DocumentActionsTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/DocumentActions/LocalFileCheck.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QDir>

#include <sys/stat.h>

#include <algorithm>
#include <set>

using namespace vorn;
using namespace vorn::test;

namespace {

// The file checks run on pool threads and their outcomes come back through the main loop, so a
// test has to process events before it looks at the document.
class LocalFileSourcesTest : public DocumentActionsTest {
protected:
    // Adds the files and runs the main loop until the batch has finished:
    // until `frames` frames exist and, when asked, a sheet was requested.
    void add(const QStringList& paths, std::optional<QPointF> location, size_t frames, bool expectsSheet = false,
        FrameAdded onFrameAdded = {})
    {
        // Connected before the call, so that no request made while the batch runs is missed.
        SignalRecorder<SheetRequestPtr> requests(document->sheetsManager(), &DocumentSheetsManager::sheetRequested);
        addLocalFileSources(*document, paths, location, std::move(onFrameAdded));
        // The sheet is requested only after every file is done, so waiting for it covers files
        // that make no frame. With zero frames and no sheet expected the condition holds at once,
        // and the pause below is what gives the batch time to run.
        ASSERT_TRUE(processEventsUntil(
            [&] { return document->frames().size() == frames && (!expectsSheet || requests.count() > 0); }));
        processEventsFor(50); // a batch that is done requests nothing more
    }
    // The top left corner as whole numbers, such as "150,250", so that a failed comparison prints
    // readably.
    static std::string origin(const DocumentItemPtr& item)
    {
        return std::to_string(int(item->rect().x())) + "," + std::to_string(int(item->rect().y()));
    }
};

} // namespace

TEST_F(LocalFileSourcesTest, FilesDroppedOnTheCanvasCascadeFromTheDropPointAndStackUpward)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    // Passing a point does two things: it moves the first frame's corner there and marks the batch
    // as placed on the canvas, which matters for the tabs below.
    add({file("a.csv"), file("b.csv"), file("c.csv")}, QPointF(100, 200), 3);

    // The checks run side by side, but the frames come in the files' order.
    std::vector<std::string> names;
    for (const auto& frame : document->frames())
        names.push_back(frame->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    std::vector<std::shared_ptr<DataFrame>> frames = document->frames();
    EXPECT_EQ(frames[0]->name(), "A") << "the first file given is placed first";
    // Sorted from back to front, so the positions below also prove that later files lie above
    // earlier ones.
    std::sort(frames.begin(), frames.end(), [](const auto& x, const auto& y) { return x->zOrder() < y->zOrder(); });
    // The first frame takes the drop point itself. Each later one wants to go 50 right and down of
    // the one before, so 100,200 leads to 150,250 and then 200,300; the canvas finds these places
    // clear and leaves them as they are.
    EXPECT_EQ(origin(frames[0]), "100,200");
    EXPECT_EQ(origin(frames[1]), "150,250");
    EXPECT_EQ(origin(frames[2]), "200,300");
    // Each lands in front of everything there is: the largest z-order plus
    // one, not a clock that restarts when the computer does.
    EXPECT_EQ(frames[0]->zOrder(), 1);
    EXPECT_EQ(frames[1]->zOrder(), 2);
    EXPECT_EQ(frames[2]->zOrder(), 3);
    for (const auto& frame : frames) {
        EXPECT_FALSE(frame->isHidden());
        // The place starts as the canvas's visible rectangle and only its corner is moved, so each
        // frame keeps the visible size.
        EXPECT_EQ(frame->rect().size(), canvas.visible.size());
        EXPECT_TRUE(canvas.elements.count(frame->id())) << "shown on the canvas";
    }
    EXPECT_EQ(document->sourcesManager()->usedSources().size(), 3u) << "each file is a used source";
    // A drop at a point would open no tab over a showing canvas; the empty tab page outweighs
    // that.
    EXPECT_EQ(tabNames().size(), 3) << "the empty tab page was showing, so each frame opens in a tab";
    EXPECT_TRUE(document->sheetsManager()->openRequests().empty());

    // Files are added one by one, each as its own undo step, so it takes three undos to empty the
    // document.
    for (int i = 0; i < 3; ++i)
        document->observableUndoManager()->undo();
    EXPECT_TRUE(document->frames().empty()) << "each frame was added with undo";
}

TEST_F(LocalFileSourcesTest, WithoutACanvasFramesStartAtTheOriginAndTheirNamesAreUnique)
{
    // The conditional creates the subfolder before the second file is written into it. Both files
    // have the same base name, which forces the names to be made unique.
    add({file("orders.csv"), QDir(folder.path()).mkpath("again") ? file("again/orders.csv") : QString()}, std::nullopt, 2);
    std::vector<std::string> names;
    for (const auto& frame : document->frames())
        names.push_back(frame->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Orders", "Orders_1"}));
    std::vector<std::string> origins;
    for (const auto& frame : document->frames())
        origins.push_back(origin(frame));
    std::sort(origins.begin(), origins.end());
    // Without a canvas the place starts as an empty rectangle at 0,0, and the 50 point step is
    // used as it is, with no search for a clear spot.
    EXPECT_EQ(origins, (std::vector<std::string>{"0,0", "50,50"}));
}

TEST_F(LocalFileSourcesTest, AnEmptyListChangesNothing)
{
    // No file means no frame, no workbook and no refusal, so the end of the batch has neither a
    // sheet nor an alert to request.
    add({}, std::nullopt, 0);
    EXPECT_TRUE(document->items().empty());
    EXPECT_FALSE(document->sheetsManager()->isPresentingSheet());
    EXPECT_FALSE(document->isEdited());
}

TEST_F(LocalFileSourcesTest, WorkbooksOfOneDropShareOneImportSheetPlacedAfterTheFrames)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    // The types listed here are those the window can present. Without `ImportTablesItem` among
    // them the workbooks would be refused instead, as the next test shows.
    document->sheetsManager()->setPresentableTypes({typeid(ImportTablesItem), typeid(SheetAlertItem)});
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("first.xlsx"));
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("second.xlsx"));
    // The data file stands between the workbooks to show that both are collected and handed over
    // once, after the last file.
    add({folder.filePath("first.xlsx"), file("orders.csv"), folder.filePath("second.xlsx")}, QPointF(10, 20), 1, true);

    const std::shared_ptr<const ImportTablesItem> request = document->sheetsManager()->openRequest<ImportTablesItem>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->source, ImportTablesItemSource::Excel);
    ASSERT_TRUE(request->location);
    // Workbooks do not advance the place: orders.csv takes 10,20 although it comes second, and the
    // next place is 10 + 50, 20 + 50.
    EXPECT_EQ(*request->location, QPointF(60, 70)) << "where the next frame would have gone";
    ASSERT_EQ(request->excelItems.size(), 2u);
    QStringList workbooks;
    for (const auto& workbook : request->excelItems) {
        workbooks.append(QFileInfo(workbook.path).fileName());
        EXPECT_EQ(workbook.sheets, std::vector<std::string>{"S"});
    }
    workbooks.sort();
    EXPECT_EQ(workbooks, (QStringList{"first.xlsx", "second.xlsx"}));
    EXPECT_EQ(document->frames().size(), 1u) << "a workbook becomes no frame until the user imports its sheets";
    EXPECT_EQ(document->sheetsManager()->openRequests().size(), 1u) << "and no alert";
}

TEST_F(LocalFileSourcesTest, AWindowWithoutATableImportSheetRefusesWorkbooksInTheOneAlert)
{
    // With the table-import type left out, the workbook passes its own check and is refused only
    // when the batch finishes.
    document->sheetsManager()->setPresentableTypes({typeid(SheetAlertItem)});
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("book.xlsx"));
    add({folder.filePath("book.xlsx"), file("orders.csv"), file("notes.txt")}, std::nullopt, 1, true);

    EXPECT_FALSE(document->sheetsManager()->openRequest<ImportTablesItem>());
    const std::shared_ptr<const SheetAlertItem> alert = document->sheetsManager()->openRequest<SheetAlertItem>();
    ASSERT_TRUE(alert);
    // The count joins both kinds of refusal: notes.txt from its check and book.xlsx from the
    // missing import sheet.
    EXPECT_EQ(alert->title, "2 files could not be added.");
    // A missing message becomes an empty string, so the comparison fails with a readable
    // difference instead of reading an empty optional.
    QStringList lines = QString::fromStdString(alert->message.value_or("")).split(u'\n');
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"book.xlsx: Workbooks cannot be imported in this version.",
                         "notes.txt: Vorn Trevani cannot open files of this kind."}));
}

// A workbook with nothing to import (damaged, or holding only chart
// sheets) is said so in the alert, beside a macro-enabled one that opens.
TEST_F(LocalFileSourcesTest, AWorkbookWithoutAReadableSheetIsSaidSoAMacroEnabledOneOpens)
{
    document->sheetsManager()->setPresentableTypes({typeid(ImportTablesItem), typeid(SheetAlertItem)});
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("macros.xlsm"));
    // The expected alert needs the engine to return an empty sheet list for this file. An error
    // thrown by the engine would be captured by the services and would not show in the alert.
    const QString broken = file("broken.xlsx", "PK\x03\x04 not a workbook");
    add({folder.filePath("macros.xlsm"), broken}, std::nullopt, 0, true);
    // `add` is content with one request, but this batch makes two: the import sheet for the good
    // workbook first, then the alert for the broken one.
    ASSERT_TRUE(processEventsUntil([&] { return document->sheetsManager()->openRequests().size() == 2; }));

    const std::shared_ptr<const ImportTablesItem> request = document->sheetsManager()->openRequest<ImportTablesItem>();
    ASSERT_TRUE(request);
    ASSERT_EQ(request->excelItems.size(), 1u);
    EXPECT_EQ(QFileInfo(request->excelItems[0].path).fileName(), QStringLiteral("macros.xlsm"));
    EXPECT_EQ(request->excelItems[0].sheets, std::vector<std::string>{"S"});
    const std::shared_ptr<const SheetAlertItem> alert = document->sheetsManager()->openRequest<SheetAlertItem>();
    ASSERT_TRUE(alert);
    // A single line proves that the macro-enabled workbook was not refused beside the broken one.
    EXPECT_EQ(alert->message.value_or(""), "broken.xlsx: The workbook has no sheet that can be read.");
}

// A workbook is one whatever the letter case of its name: REPORT.XLSX
// opens the table-import sheet with its sheets as report.xlsx does, rather
// than becoming a frame its reader refuses.
TEST_F(LocalFileSourcesTest, WorkbooksNamedInCapitalsOpenTheTableImportSheetToo)
{
    document->sheetsManager()->setPresentableTypes({typeid(ImportTablesItem), typeid(SheetAlertItem)});
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("REPORT.XLSX"));
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("Macros.Xlsm"));
    // No frame is expected: a file wrongly taken for plain data would add one and fail the frame
    // count.
    add({folder.filePath("REPORT.XLSX"), folder.filePath("Macros.Xlsm")}, std::nullopt, 0, true);

    const std::shared_ptr<const ImportTablesItem> request = document->sheetsManager()->openRequest<ImportTablesItem>();
    ASSERT_TRUE(request);
    QStringList workbooks;
    for (const auto& workbook : request->excelItems) {
        workbooks.append(QFileInfo(workbook.path).fileName());
        EXPECT_EQ(workbook.sheets, std::vector<std::string>{"S"});
    }
    workbooks.sort();
    EXPECT_EQ(workbooks, (QStringList{"Macros.Xlsm", "REPORT.XLSX"}));
    // A workbook the check did not recognise could also end up in the alert, so its absence
    // matters as much as the request above.
    EXPECT_FALSE(document->sheetsManager()->openRequest<SheetAlertItem>()) << "nothing refused";
    EXPECT_TRUE(document->frames().empty());
}

// What an import counts: each frame made, once, with the path it came from;
// never a refused file, a workbook handed on or a skipped project.
TEST_F(LocalFileSourcesTest, EachFrameMadeIsReportedOnceAndNothingElse)
{
    // Both types are presentable, so book.xlsx is handed on to the import sheet and does not count
    // as refused.
    document->sheetsManager()->setPresentableTypes({typeid(ImportTablesItem), typeid(SheetAlertItem)});
    QFile::copy(QStringLiteral(VORN_WORKBOOK_FIXTURE), folder.filePath("book.xlsx"));
    std::vector<std::pair<QString, Uuid>> reported;
    // Six paths with four kinds of outcome: two frames, two refusals (notes.txt and missing.csv),
    // one workbook and one project that is passed over.
    add({file("good.csv"), file("notes.txt"), folder.filePath("missing.csv"), folder.filePath("book.xlsx"),
            file("project.vornproj", "{}"), file("other.csv")},
        std::nullopt, 2, true, [&](Document& owner, const std::shared_ptr<DataFrame>& frame, const QString& path) {
            EXPECT_EQ(&owner, document.get());
            // The callback runs on the main thread after the item was added, so the frame can be
            // looked up by id and the list needs no lock.
            EXPECT_TRUE(owner.item(frame->id())) << "reported once it is in the document";
            reported.emplace_back(QFileInfo(path).fileName(), frame->id());
        });
    ASSERT_TRUE(processEventsUntil([&] { return document->sheetsManager()->openRequests().size() == 2; }));

    std::sort(reported.begin(), reported.end());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].first, QStringLiteral("good.csv"));
    EXPECT_EQ(reported[1].first, QStringLiteral("other.csv"));
    std::set<Uuid> frames;
    for (const auto& frame : document->frames())
        frames.insert(frame->id());
    // Comparing ids rather than names ties each report to a frame that is really in the document;
    // two equal ids would shrink the set and fail.
    EXPECT_EQ(frames, (std::set<Uuid>{reported[0].second, reported[1].second}));
}

TEST_F(LocalFileSourcesTest, OnlyReadableRegularFilesAndFoldersReachTheEngineTheOthersAreListedInOneAlert)
{
    // The pipe is named like a data file, so its extension passes and only its file type can
    // refuse it. Opening a pipe for reading normally waits for a writer, so a reader given this
    // one could hang.
    const QString pipe = folder.filePath("stream.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("partitioned.parquet"));
    const QString unreadable = file("secret.csv");
    // Leaves the owner without the right to read. Where the process can read the file all the
    // same, the test expects a frame instead of a refusal.
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool canReadAnyway = QFileInfo(unreadable).isReadable(); // root reads everything
    const QString link = folder.filePath("link.csv");
    ASSERT_TRUE(QFile::link(file("target.csv"), link));

    // Of eight paths, good.csv, the folder and the link become frames, the project is passed over,
    // the pipe, the missing file and notes.txt are refused, and secret.csv goes either way.
    QStringList paths{file("good.csv"), pipe, folder.filePath("partitioned.parquet"), folder.filePath("missing.csv"),
        file("notes.txt"), file("project.vornproj", "{}"), link, unreadable};
    add(paths, std::nullopt, canReadAnyway ? 4 : 3, true);

    QStringList added;
    for (const auto& frame : document->frames())
        added.append(QString::fromStdString(frame->name()));
    added.sort();
    // Frames are named after the path that was given: the link appears as "Link", not after
    // target.csv.
    EXPECT_EQ(added, canReadAnyway ? QStringList({"Good", "Link", "Partitioned", "Secret"}) : QStringList({"Good", "Link", "Partitioned"}))
        << "a link to a regular file is that file; a folder is a data set; a project file is skipped without a word";

    const std::shared_ptr<const SheetAlertItem> alert = document->sheetsManager()->openRequest<SheetAlertItem>();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->message);
    QStringList lines = QString::fromStdString(*alert->message).split(u'\n');
    lines.sort();
    QStringList expected{"missing.csv: The file does not exist.", "notes.txt: Vorn Trevani cannot open files of this kind.",
        "stream.csv: It is not a regular file."};
    if (!canReadAnyway)
        expected.append("secret.csv: The file cannot be read.");
    expected.sort();
    EXPECT_EQ(lines, expected);
    // Three refusals, or four when secret.csv cannot be read; the title has to agree with the
    // number of lines.
    EXPECT_EQ(alert->title, std::to_string(expected.size()) + " files could not be added.");
}

TEST(LocalFileCheck, ClassifiesByNameAndRefusesWhatIsNotAReadableRegularFile)
{
    QTemporaryDir folder;
    // `EXPECT_TRUE` is needed here because the fatal `ASSERT_` macros cannot be used in a function
    // that returns a value.
    const auto write = [&](const QString& name) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return out.fileName();
    };
    // Kind and acceptance are separate answers. absent.tsv is a data file by name and still
    // refused, and a folder counts as data without any extension. A project is accepted here,
    // although adding files later skips it by its kind.
    const struct {
        QString path;
        OpenableFileKind kind;
        bool accepted;
    } cases[] = {
        {write("Data.CSV"), OpenableFileKind::dataFile, true},
        {write("Book.xlsx"), OpenableFileKind::excel, true},
        {write("Report.VORNPROJ"), OpenableFileKind::project, true},
        {write("readme.md"), OpenableFileKind::unsupported, false},
        {folder.filePath("absent.tsv"), OpenableFileKind::dataFile, false},
        {QStringLiteral("/dev/null"), OpenableFileKind::unsupported, false},
        {folder.path(), OpenableFileKind::dataFile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const LocalFileCheck check = checkLocalFile(c.path);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.isAccepted(), c.accepted);
    }
    // A single refused file is named in the title, without its folder and in curly quotes; the
    // alerts for several files give their number instead.
    EXPECT_EQ(refusedFilesMessage({{"/a/x.txt", "Why."}}).title, QStringLiteral("\u201Cx.txt\u201D could not be added."));
}

// One path and the expected answer; `name` becomes part of the test's name and so must be unique
// among the cases.
struct SupportedFileCase {
    const char* name;
    const char* path;
    bool supported;
};

class SupportedDataFileTest : public ::testing::TestWithParam<SupportedFileCase> {};

TEST_P(SupportedDataFileTest, TheExtensionDecidesLowerCased)
{
    // Only the text of the path counts, so none of these files has to exist. "x.Feather" gives the
    // suffix "Feather", looked up as "feather", while "/tmp/csv" has no dot and so an empty
    // suffix.
    EXPECT_EQ(vorn::isSupportedDataFile(QString::fromUtf8(GetParam().path)), GetParam().supported);
}

// The last argument names each case in the test output. GoogleTest accepts only letters, digits
// and underscores there, so a case name cannot hold a dot or a space.
INSTANTIATE_TEST_SUITE_P(Extensions, SupportedDataFileTest,
    ::testing::Values(SupportedFileCase { "UpperCaseCsv", "/tmp/DATA.CSV", true },
        SupportedFileCase { "ArrowsStream", "/tmp/x.arrows", true },
        SupportedFileCase { "Feather", "/tmp/x.Feather", true },
        SupportedFileCase { "Text", "/tmp/notes.txt", false },
        SupportedFileCase { "Pdf", "/tmp/report.pdf", false },
        SupportedFileCase { "NoExtension", "/tmp/csv", false },
        SupportedFileCase { "ProjectIsNotData", "/tmp/a.vornproj", false }),
    [](const ::testing::TestParamInfo<SupportedFileCase>& caseInfo) { return std::string(caseInfo.param.name); });
